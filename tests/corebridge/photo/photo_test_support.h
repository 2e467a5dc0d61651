// Fixtures for the Photo controller's tests: the real picture component,
// slide-show renderer (seen through a recording wrapper), media player and
// image acquisition in a core object of their own; a recording Photo page
// whose display window is a headless window; generated pictures; and a
// started UI-system object with a fake frame.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "corebridge/core/config.h"
#include "corebridge/core/photo_config.h"
#include "corebridge/core/record_config.h"
#include "corebridge/core/ui_system_object.h"
#include "corebridge/modules/photo/photo_controller.h"
#include "engines/picture/imagefx/image_fx.h"
#include "platform/picture/picture_file.h"
#include "engines/picture/slidedraw/slide_draw.h"
#include "engines/playback/wmhost/engine/wm_player.h"
#include "interfaces/slidedraw.h"
#include "outside/imageacquire/image_acquire.h"
#include "platform/win/message.h"
#include "platform/win/window.h"
#include "tests/corebridge/bridge/bridge_test_support.h"
#include "tests/support/controller_test.h"
#include "tests/support/test_volumes.h"
#include "tests/support/served_components.h"

namespace photo_test {

using namespace plat;
namespace fs = std::filesystem;
using namespace std::chrono_literals;

// The renderer, with the calls the controller makes written down.
class RecordingSlideDraw : public ISlideDraw {
 public:
  using Interfaces = plat::InterfaceList<ISlideDraw>;
  // Wraps a real CSlideDraw and forwards every call to it. Only the calls the tests check are
  // logged or stored.
  RecordingSlideDraw() : inner_(MakeComObject<CSlideDraw>()) {}

  HRESULT BuildGraph() override { return Log("BuildGraph", inner_->BuildGraph()); }
  HRESULT TearDown() override { return Log("TearDown", inner_->TearDown()); }
  HRESULT SetOption(std::int32_t o) override { return inner_->SetOption(o); }
  HRESULT SetOwnerWindow(HWND w) override { return inner_->SetOwnerWindow(w); }
  HRESULT SetParentWindow(HWND w) override { return inner_->SetParentWindow(w); }
  HRESULT FitToWindow() override { return Log("FitToWindow", inner_->FitToWindow()); }
  HRESULT SetForeground(std::int32_t f) override { return inner_->SetForeground(f); }
  HRESULT SetWindowFlag(std::int32_t f) override { return inner_->SetWindowFlag(f); }
  // The argument is logged as well, so tests can tell ShowVideo 0 from other values.
  HRESULT ShowVideo(std::int32_t s) override { return Log("ShowVideo " + std::to_string(s), inner_->ShowVideo(s)); }
  HRESULT Run() override { return Log("Run", inner_->Run()); }
  HRESULT Stop() override { return Log("Stop", inner_->Stop()); }
  HRESULT Pause() override { return Log("Pause", inner_->Pause()); }
  HRESULT FastForward(float r) override { return Log("FastForward", inner_->FastForward(r)); }
  HRESULT Rewind(float r) override { return Log("Rewind", inner_->Rewind(r)); }
  HRESULT GetRate(float* r) override { return inner_->GetRate(r); }
  // The last duration passed is kept in the renderer's units, which is 10,000,000 per second in
  // the tests' checks.
  HRESULT SetSlideDuration(std::int64_t d) override {
    slideDuration = d;
    return inner_->SetSlideDuration(d);
  }
  HRESULT SetTransitionDuration(std::int64_t d) override {
    transitionDuration = d;
    return inner_->SetTransitionDuration(d);
  }
  HRESULT GetDuration(std::int64_t* d) override { return inner_->GetDuration(d); }
  HRESULT GetCurrentPosition(std::int64_t* p) override { return inner_->GetCurrentPosition(p); }
  // The position is logged in whole seconds with the remainder dropped: 30,000,000 is logged as
  // "SetCurrentPosition 3".
  HRESULT SetCurrentPosition(std::int64_t p) override {
    return Log("SetCurrentPosition " + std::to_string(p / 10'000'000), inner_->SetCurrentPosition(p));
  }
  HRESULT SeekAndShow(std::int64_t p) override { return inner_->SeekAndShow(p); }
  HRESULT SetSourceValue(std::int32_t v) override { return inner_->SetSourceValue(v); }
  HRESULT SetAspectFactor(float f) override { return inner_->SetAspectFactor(f); }
  HRESULT InsertSlide(std::int32_t i, const char* p) override { return inner_->InsertSlide(i, p); }
  // Only slides that the renderer accepted are recorded, so slides matches what it holds.
  HRESULT AddSlide(const char* p) override {
    const HRESULT hr = inner_->AddSlide(p);
    if (SUCCEEDED(hr)) slides.push_back(p);
    return hr;
  }
  HRESULT RemoveSlide(std::int32_t i) override { return inner_->RemoveSlide(i); }
  // Slides and effects are emptied together, so the next show's lists hold only its own entries.
  HRESULT ClearSlides() override {
    slides.clear();
    effects.clear();
    return inner_->ClearSlides();
  }
  // Effects are appended in call order; the slide index is not stored.
  HRESULT SetSlideTransition(std::int32_t i, std::int32_t e) override {
    effects.push_back(e);
    return inner_->SetSlideTransition(i, e);
  }
  HRESULT Halt() override { return inner_->Halt(); }
  HRESULT HandleGraphEvent() override { return inner_->HandleGraphEvent(); }
  HRESULT SetNotifyTarget(ISlideShowEventSink* s) override { return inner_->SetNotifyTarget(s); }
  HRESULT IsGraphBuilt(std::int32_t* b) override { return inner_->IsGraphBuilt(b); }

  // The inner result is passed back unchanged, so logging never alters what the controller sees.
  HRESULT Log(const std::string& call, HRESULT hr) {
    calls.push_back(call);
    return hr;
  }
  // The whole string must match exactly, argument included.
  bool Called(const std::string& call) const { return std::find(calls.begin(), calls.end(), call) != calls.end(); }

  std::vector<std::string> calls;
  std::vector<std::string> slides;
  std::vector<int> effects;
  std::int64_t slideDuration = 0;
  std::int64_t transitionDuration = 0;

 private:
  ComPtr<ComObject<CSlideDraw>> inner_;
};

// A core object with the real engines the Photo module uses.
class PhotoCoreObject : public test_support::PlayerCoreObject {
 public:
  // Serves the renderer, picture and image-acquisition interfaces from this object's members. Any
  // other interface goes to the player core object.
  HRESULT FallbackQueryInterface(const IID& iid, void** out) {
    if (iid == IID_ISlideDraw) return test_support::ServeMade(show, iid, out);
    if (iid == IID_IImageFx || iid == IID_IImageFxProps) return test_support::ServeMade(pictures, iid, out);
    if (iid == IID_IImageAcquire || iid == IID_IImageAcquireSession) return test_support::ServeMade(acquire, iid, out);
    return test_support::PlayerCoreObject::FallbackQueryInterface(iid, out);
  }
  // Kept as the recording type so that tests reach its logs and fields directly.
  ComPtr<ComObject<RecordingSlideDraw>> show;
  ComPtr<ComObject<CImageFx>> pictures;
  ComPtr<ComObject<CImageAcquire>> acquire;
};

// The Photo page: every call written down; the display window is a
// headless window; files are listed from the disc.
class RecordingPhotoPage final : public IPhotoPageEvents, public test_support::RecordingPage {
 public:
  RecordingPhotoPage() : RecordingPage("PhotoTestDisplay", true) {}

  int ShowPage(const char* path) override { return Log(std::string("ShowPage ") + (path ? path : "")); }
  int ReloadPage() override { return Log("ReloadPage"); }
  int PopHistory(int n) override { return Log("PopHistory " + std::to_string(n)); }
  int ClearHistory() override { return Log("ClearHistory"); }
  // A null path is logged as "null", and the entry test checks for exactly that.
  int EnterModule(const char* path) override { return Log(std::string("EnterModule ") + (path ? path : "null")); }
  int NoOperation() override { return Log("NoOperation"); }
  int Redraw(int flag) override { return Log("Redraw " + std::to_string(flag)); }
  int OpenPhotoFolder(const char* folder, const char* root) override {
    return Log(std::string("OpenPhotoFolder ") + folder + " " + root);
  }
  int OpenMusicFolder(const char* folder) override { return Log(std::string("OpenMusicFolder ") + folder); }
  int ResetAcquireBrowser() override { return Log("ResetAcquireBrowser"); }
  int LoadPhotoFileList(const std::vector<std::string>& files) override {
    return Log("LoadPhotoFileList " + std::to_string(files.size()));
  }
  int OpenFolderSelectFolder(const char* folder, const char* root) override {
    return Log(std::string("OpenFolderSelectFolder ") + folder + " " + root);
  }
  int RefreshBrowserList(int source, int reset) override {
    return Log("RefreshBrowserList " + std::to_string(source) + " " + std::to_string(reset));
  }
  int AddBrowserFile(const char* path, int source) override {
    added.emplace_back(path, source);
    return Log("AddBrowserFile " + std::to_string(source));
  }
  // Leaves folder unchanged and returns 0 when no folder was chosen; otherwise it hands over
  // chosenFolder and returns 1.
  int GetBrowserFolder(std::string& folder, int source, int) override {
    Log("GetBrowserFolder " + std::to_string(source));
    if (chosenFolder.empty()) return 0;
    folder = chosenFolder;
    return 1;
  }
  // Walks the folder recursively. The error_code form makes an unreadable or missing folder yield
  // no entries instead of throwing.
  int CollectFiles(const char* folder, const char* filter, std::vector<std::string>& files, int) override {
    std::error_code ec;
    for (const auto& entry : fs::recursive_directory_iterator(folder, ec)) {
      const std::string extension = entry.path().extension().string();
      // The filter lists extensions between pipes, with the dot included: "|.jpg|.png|" matches
      // ".jpg" by finding "|.jpg|". The match is case-sensitive.
      if (!extension.empty() && std::string(filter).find("|" + extension + "|") != std::string::npos) {
        files.push_back(entry.path().string());
      }
    }
    // The whole vector is sorted, including entries it held before the call, so the order does not
    // depend on how the disk lists files.
    std::sort(files.begin(), files.end());
    // Always reports success, even when nothing was found.
    return 1;
  }
  int ShowAcquireProgress(int percent) override { return Log("ShowAcquireProgress " + std::to_string(percent)); }
  HWND GetDisplayWindow() override { return window; }

  std::vector<std::pair<std::string, int>> added;
};

using test_support::PumpUntil;

// Writes `pixels` as a JPEG.
inline std::string WriteJpeg(const std::string& path, const plat::Surface& pixels) {
  // Encodes through the picture component's JPEG encoder and writes the bytes as they are. The
  // path is returned so that calls can be nested.
  picture::SaveOptions options;
  options.format = picture::kFormatJpeg;
  const auto bytes = picture::EncodePicture(pixels, options);
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return path;
}

// Writes a JPEG of one colour.
inline std::string WriteJpeg(const std::string& path, std::uint32_t colour, int width = 64, int height = 48) {
  return WriteJpeg(path, plat::Surface(width, height, colour));
}

// Writes a JPEG whose colours change across it, so any turn changes it.
inline std::string WriteGradientJpeg(const std::string& path, int width = 64, int height = 48) {
  // Red rises with x and green with y, while blue stays at 0x40 and alpha is opaque. At a width of
  // 64, x = 32 gives red 32 × 255 / 64 = 127. No two positions share a colour, so any turn changes
  // the image.
  plat::Surface pixels(width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      pixels.set_pixel(x, y, 0xFF000000u | static_cast<std::uint32_t>(x * 255 / width) << 16 |
                                 static_cast<std::uint32_t>(y * 255 / height) << 8 | 0x40u);
    }
  }
  return WriteJpeg(path, pixels);
}

// The name is the path's file name, and the photo is checked unless the caller says otherwise.
inline PhotoRecord Record(const std::string& path, int checked = 1) {
  PhotoRecord r;
  r.strPath = path;
  r.strName = fs::path(path).filename().string();
  r.bChecked = checked;
  return r;
}

// A started UI-system object over the Photo core object, with the recording
// page and a remote-control window; vendor 1 so mode notices are sent.
class PhotoTest : public test_support::ControllerTest<PhotoCoreObject> {
 protected:
  // The base setup runs first. Vendor 1 is set before the system is made, so mode notices are
  // sent. The page callback is set before Start, so the page is in place when the system starts.
  void SetUp() override {
    bridge_test::BridgeTest::SetUp();
    dir_ = MadeFolder("photos");
    frame_.vendor = 1;
    frame_.flags = 0x40;
    MakeSystem();
    system_->SetPhotoPageCallback(&page_);
    Start();
  }

  CPhotoConfig& Photo() { return *Config().m_pPhoto; }
  // The remote window's mode notices (wParam) since the last call.
  std::vector<WPARAM> Modes() {
    bridge_test::Pump();
    std::vector<WPARAM> modes;
    for (const auto& m : remote_.messages) {
      if (m.msg == WM_REMOTE_MODE && m.lParam == 8) modes.push_back(m.wParam);
    }
    remote_.messages.clear();
    return modes;
  }
  // Drains the entry's own mode notice, so a test's first Modes() call shows only what the test
  // itself caused.
  void Enter() {
    ASSERT_EQ(Act("Photo Entry"), S_OK);
    Modes();
  }
  // `n` photos in the list, all checked, of alternating colours.
  void FillPhotos(int n) {
    // Appends to the list, alternating colours between even and odd indices, with files p0.jpg,
    // p1.jpg and so on in dir_.
    for (int i = 0; i < n; ++i) {
      const std::string path = dir_ + "/p" + std::to_string(i) + ".jpg";
      WriteJpeg(path, i % 2 ? 0xFF0000FFu : 0xFFFF0000u);
      Photo().m_vecPhotos.push_back(Record(path));
    }
  }
  // On the page with `photos` photos and a show of `seconds` a slide, its
  // background music on or off; the show is not started.
  void PrepareShow(int photos, int seconds, int music) {
    // A failed Enter stops this helper, and callers wrap PrepareShow the same way to stop the
    // test.
    ASSERT_NO_FATAL_FAILURE(Enter());
    FillPhotos(photos);
    Photo().m_nSlideDuration = seconds;
    Photo().m_bPlayBgMusic = music;
  }
  RecordingSlideDraw& Show() {
    // The query goes first, so show is served before it is dereferenced; the interface pointer it
    // returns is dropped.
    ComPtr<ISlideDraw> touch;
    moduleCore_->QueryInterface(IID_ISlideDraw, reinterpret_cast<void**>(&touch));
    return *moduleCore_->show.Get();
  }

  bridge_test::RemoteWindow remote_;
  RecordingPhotoPage page_;
  std::string dir_;
};

}  // namespace photo_test
