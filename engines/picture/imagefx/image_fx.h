// CImageFx: the picture component's object. IImageFxProps keeps the five
// colour adjustments and runs the effect worker; IImageFx drives one image
// engine. Each interface has its own readiness flag.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engines/picture/imagefx/effect_worker.h"
#include "engines/picture/imagefx/image_engine.h"
#include "interfaces/imagefx.h"
#include "interfaces/last_failure.h"
#include "platform/com/object.h"

// Both interfaces have an Uninitialize in slot 4 with different work; these
// two steps give each its own name in the object.
class ImageFxPropsSlots : public IImageFxProps {
 public:
  // final keeps CImageFx from overriding the shared slot name, so slot 4 of this interface always
  // reaches UninitializeAdjustments.
  plat::HRESULT Uninitialize() final { return UninitializeAdjustments(); }
  virtual plat::HRESULT UninitializeAdjustments() = 0;

 protected:
  // A protected, non-virtual destructor means the object is never deleted through this base.
  ~ImageFxPropsSlots() = default;
};

class ImageFxSlots : public IImageFx {
 public:
  // final keeps this interface's slot 4 tied to UninitializeEngine, separate from the adjustment
  // half's Uninitialize.
  plat::HRESULT Uninitialize() final { return UninitializeEngine(); }
  virtual plat::HRESULT UninitializeEngine() = 0;

 protected:
  ~ImageFxSlots() = default;
};

// One object implements all five interfaces; the two slot classes route the two Uninitialize calls
// to different work.
class CImageFx : public IImageFxBase,
                 public ImageFxPropsSlots,
                 public ImageFxSlots,
                 public IImageFxSizedLoad,
                 public ILastFailure {
 public:
  using Interfaces = plat::InterfaceList<IImageFxBase, IImageFxProps, IImageFx, IImageFxSizedLoad, ILastFailure>;
  using EngineFactory = std::function<std::unique_ptr<imagefx::CImageEngine>()>;

  CImageFx();
  ~CImageFx();
  // Not copyable, because the engine and worker are held through unique_ptr.
  CImageFx(const CImageFx&) = delete;
  CImageFx& operator=(const CImageFx&) = delete;

  // IImageFxProps
  plat::HRESULT ResetAdjustments() override;
  // Clears only the adjustment half; the engine and its picture are unaffected.
  plat::HRESULT UninitializeAdjustments() override;
  plat::HRESULT SetBrightnessRange(std::int32_t min, std::int32_t max) override;
  plat::HRESULT GetBrightnessRange(std::int32_t* min, std::int32_t* max) override;
  plat::HRESULT SetHueRange(std::int32_t min, std::int32_t max) override;
  plat::HRESULT GetHueRange(std::int32_t* min, std::int32_t* max) override;
  plat::HRESULT SetSaturationRange(std::int32_t min, std::int32_t max) override;
  plat::HRESULT GetSaturationRange(std::int32_t* min, std::int32_t* max) override;
  plat::HRESULT SetContrastRange(std::int32_t min, std::int32_t max) override;
  plat::HRESULT GetContrastRange(std::int32_t* min, std::int32_t* max) override;
  plat::HRESULT SetSharpnessRange(std::int32_t min, std::int32_t max) override;
  plat::HRESULT GetSharpnessRange(std::int32_t* min, std::int32_t* max) override;
  plat::HRESULT SetBrightness(std::int32_t value) override;
  plat::HRESULT SetHue(std::int32_t value) override;
  plat::HRESULT SetSaturation(std::int32_t value) override;
  plat::HRESULT SetContrast(std::int32_t value) override;
  plat::HRESULT SetSharpness(std::int32_t value) override;
  plat::HRESULT SetAdjustments(std::int32_t* brightness, std::int32_t* hue, std::int32_t* saturation,
                               std::int32_t* contrast, std::int32_t* sharpness) override;
  plat::HRESULT GetAdjustments(std::int32_t* values) override;
  plat::HRESULT ResetValues() override;
  // Returns E_FAIL before ResetAdjustments.
  plat::HRESULT ApplyToPixels(unsigned char* pixels, std::int32_t columns, std::int32_t rows) override;
  plat::HRESULT ApplyToImage() override;

  // IImageFx
  plat::HRESULT Initialize() override;
  // Clears only the engine half; adjustment records and the worker remain.
  plat::HRESULT UninitializeEngine() override;
  plat::HRESULT SetOption(std::int32_t option) override;
  plat::HRESULT SetViewParams(std::int32_t a, std::int32_t b, std::int32_t angle) override;
  plat::HRESULT GetViewParams(std::int32_t* values) override;
  plat::HRESULT SetRotation(std::int32_t angle) override;
  plat::HRESULT EnableEffects(std::int32_t on) override;
  plat::HRESULT LoadImage(const char* path) override;
  // IImageFxSizedLoad
  plat::HRESULT LoadImageForSize(const char* path, std::int32_t minWidth, std::int32_t minHeight) override;
  // ILastFailure: why the last save or file rotation could not write.
  plat::HRESULT GetLastFailure(char* text, std::int32_t size) override;
  plat::HRESULT CloseImage() override;
  plat::HRESULT GetImageSize(std::int32_t* width, std::int32_t* height) override;
  // out receives two values, width then height, in picture pixels.
  plat::HRESULT FitImage(plat::RECT* area, float zoom, std::int32_t* out) override;
  plat::HRESULT Save() override;
  plat::HRESULT SaveAs(const char* path) override;
  plat::HRESULT ResizeAndSave(std::int32_t width, std::int32_t height) override;
  plat::HRESULT ResizeAndSaveAs(const char* path, std::int32_t width, std::int32_t height) override;
  plat::HRESULT MakeBitmapInfo(plat::BITMAPINFOHEADER* out, std::int32_t width, std::int32_t height,
                               std::int32_t bits) override;
  // On S_OK the caller owns the returned bitmap.
  plat::HRESULT RenderToDib(plat::HBITMAP* out, plat::BITMAPINFO* info, std::int32_t width,
                            std::int32_t height) override;
  plat::HRESULT Paint(plat::HDC hdc, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height) override;
  plat::HRESULT PaintFromRect(plat::HDC hdc, std::int32_t left, std::int32_t top, std::int32_t right,
                              std::int32_t bottom, std::int32_t placedLeft, std::int32_t placedTop,
                              std::int32_t placedRight, std::int32_t placedBottom) override;
  plat::HRESULT PaintPart(plat::HDC hdc, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                          std::int32_t srcLeft, std::int32_t srcTop, std::int32_t srcRight,
                          std::int32_t srcBottom) override;
  plat::HRESULT DrawFile(const char* path, plat::HDC hdc, std::int32_t x, std::int32_t y, std::int32_t width,
                         std::int32_t height) override;
  // Needs no readiness, unlike IsSupportedImage.
  plat::HRESULT FileExists(const char* path) override;
  plat::HRESULT FolderExists(const char* path) override;
  plat::HRESULT IsSupportedImage(const char* path) override;
  plat::HRESULT RotateFile(const char* path, std::int32_t angle) override;
  plat::HRESULT Rotate(std::int32_t angle) override;
  plat::HRESULT ScalePercent(std::int32_t percent) override;
  plat::HRESULT ResizeToFit(std::int32_t width, std::int32_t height, std::int32_t resample) override;
  plat::HRESULT SetResolution(std::int32_t x, std::int32_t y) override;
  plat::HRESULT ScaleBy(float fx, float fy, std::int32_t resample) override;
  plat::HRESULT ScaleChannelsAt(std::int32_t x, std::int32_t y, float red, float green, float blue) override;
  plat::HRESULT ScaleChannelsInRect(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom,
                                    float red, float green, float blue) override;
  plat::HRESULT ReduceRedEye(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom,
                             float strength) override;
  plat::HRESULT ScreenToImage(plat::POINT* point, std::int32_t x, std::int32_t y, std::int32_t width,
                              std::int32_t height) override;
  plat::HRESULT CanPaint() override;
  plat::HRESULT FitWithMinimum(plat::RECT* area, plat::RECT* out, float minimum) override;

  // Tests put a recording or failing engine in place of the real one; it
  // takes effect at the next Initialize.
  void SetEngineFactory(EngineFactory factory) { m_engineFactory = std::move(factory); }
  // Null before Initialize, after UninitializeEngine, or when the factory returned null. The
  // pointer stays owned here and is replaced by the next Initialize.
  imagefx::CImageEngine* Engine() { return m_pEngine.get(); }
  // Empty until a load succeeds; cleared again by Initialize, CloseImage and UninitializeEngine.
  const std::string& ImagePath() const { return m_imagePath; }

 private:
  plat::HRESULT SetRange(EffectValue& record, std::int32_t min, std::int32_t max);
  plat::HRESULT GetRange(const EffectValue& record, std::int32_t* min, std::int32_t* max);
  plat::HRESULT SetValue(EffectValue& record, std::int32_t value);
  // Gates Save, the painting calls, the size queries and the resize-and-save calls.
  bool HasImage() const { return m_bEngineReady && m_pEngine && m_pEngine->IsLoaded(); }
  // Any nonzero engine result counts as success.
  plat::HRESULT EngineResult(int result) const { return result ? plat::S_OK : plat::E_FAIL; }

  // Set by ResetAdjustments and cleared by UninitializeAdjustments.
  bool m_bAdjustmentsReady = false;
  std::unique_ptr<imagefx::CEffectWorker> m_pWorker;
  // Values here are internal 0..255, not the caller's units.
  EffectValue m_adjustments[5];  // brightness, hue, saturation, contrast, sharpness
  std::unique_ptr<imagefx::CImageEngine> m_pEngine;
  // Set only by a successful load; Save writes back here.
  std::string m_imagePath;
  // Set by Initialize, cleared by UninitializeEngine, and left unchanged if the factory fails.
  bool m_bEngineReady = false;
  // Reset to false by each Initialize.
  bool m_bOption = false;
  // Starts at 1; only SetViewParams and GetViewParams touch these two.
  std::int32_t m_nViewA = 1;
  std::int32_t m_nViewB = 1;
  // Kept in 0..359 and used to turn the picture in RenderToDib.
  std::int32_t m_nRotation = 0;
  // Any nonzero value enables the worker pass, which runs only while the adjustment half is ready.
  std::int32_t m_nEffectsOn = 0;
  // Called by Initialize, so a replacement takes effect at the next Initialize.
  EngineFactory m_engineFactory;
};
