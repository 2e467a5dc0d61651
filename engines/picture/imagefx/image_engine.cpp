/*
 * Holds one picture at a time and lets callers load, paint, edit and save it. Loading goes through
 * the picture library and keeps the upright pixels as a shared surface, with the source's format
 * info, metadata and orientation flag. Edits either change that surface in place (channel scaling,
 * red-eye, effects) or replace it (turns, resizes). Painting copies a surface into a temporary
 * bitmap and stretches it onto the target device context. Saving encodes the surface and writes it
 * through a FileWriter, atomic by default. Each entry point returns 1 or 0, and a failure leaves
 * its reason in error_.
 */
#include "engines/picture/imagefx/image_engine.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

#include "engines/picture/imagefx/lossless_rotate.h"
#include "platform/picture/exif_block.h"
#include "platform/picture/fit.h"
#include "platform/picture/picture_file.h"
#include "platform/picture/pixel_ops.h"
#include "platform/gdi/bitmap.h"
#include "platform/gdi/blit.h"
#include "platform/gdi/gif_codec.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/smooth_rows.h"
#include "platform/sys/atomic_file.h"

namespace imagefx {

namespace {

constexpr int kRed = 2, kGreen = 1, kBlue = 0;  // bytes of a BGRA pixel

// Each char goes to tolower as unsigned char, because a negative char value would be undefined
// there. Only single-byte case folding is done.
std::string Lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// A dot counts only after the last slash, so "dir.v2/file" gives an empty extension. The result
// keeps its dot and is lower-cased: "a/B.JPG" gives ".jpg".
std::string ExtensionOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  const std::size_t dot = path.find_last_of('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
  return Lower(path.substr(dot));
}

// Values in between are truncated, not rounded: 127.9 becomes 127, and anything at or below 0
// becomes 0.
std::uint8_t ClampByte(float v) { return v <= 0.0f ? 0 : (v >= 255.0f ? 255 : static_cast<std::uint8_t>(v)); }

}  // namespace

// A failed write is logged to stderr with the step and file from the result's text. Only the short
// cause goes back through `error`, and `error` may be null.
FileWriter AtomicFileWriter() {
  return [](const std::string& path, std::string_view content, std::string* error) {
    const plat::AtomicWriteResult result = plat::WriteFileAtomically(path, content);
    if (!result) {
      // The log names the step and the file; the caller gets the cause.
      std::fprintf(stderr, "picture: %s\n", result.what.c_str());
      if (error) *error = plat::WriteFailureCause(result.error);
    }
    return static_cast<bool>(result);
  };
}

// Any number of leading dots is dropped and the match ignores case, so "..JPG", ".jpg" and "jpeg"
// all give the same code. An unknown extension gives nullopt rather than a code.
std::optional<int> FormatCodeForExtension(std::string_view extension) {
  while (!extension.empty() && extension.front() == '.') extension.remove_prefix(1);
  static const std::pair<const char*, int> kTable[] = {
      {"bmp", 6},  {"jpg", 98}, {"jpeg", 98}, {"tif", 3},  {"png", 75},  {"cmp", 5},  {"ras", 55},
      {"tga", 4},  {"iff", 111}, {"psd", 76}, {"pcx", 1},  {"fpx", 83},  {"eps", 16}, {"wmf", 15},
      {"emf", 116}, {"cut", 108}, {"wpg", 54}, {"gif", 2}};
  const std::string lower = Lower(extension);
  for (const auto& [name, code] : kTable)
    if (lower == name) return code;
  return std::nullopt;
}

// ExtensionOf keeps the dot, so these entries carry one too. This list is narrower than the format
// table and decides what is offered for loading.
bool HasSupportedExtension(const std::string& path) {
  static const char* const kExtensions[] = {".bmp", ".jpg", ".png", ".jpeg", ".gif"};
  const std::string ext = ExtensionOf(path);
  return std::any_of(std::begin(kExtensions), std::end(kExtensions), [&](const char* e) { return ext == e; });
}

// Reads and probes the whole file, so a renamed file with a known extension but unknown content is
// rejected.
bool IsSupportedImage(const std::string& path) {
  if (!HasSupportedExtension(path)) return false;
  const auto bytes = picture::ReadPictureFile(path);
  if (!bytes) return false;
  const auto info = picture::ProbePicture(*bytes);
  // The product is taken in 64 bits so that two large int sides cannot overflow before the
  // comparison with the surface limit.
  return info && std::int64_t{info->width} * info->height <= plat::MaxSurfacePixels;
}

CImageEngine::CImageEngine() : writer_(AtomicFileWriter()) {}

CImageEngine::~CImageEngine() { Close(); }

int CImageEngine::Fail(std::string reason) {
  error_ = std::move(reason);
  return 0;
}

// Also serves Reset, Unload, the destructor and the start of each load. Resolution falls back to
// 96 dpi and both flags are cleared. error_ and writeFailure_ are left as they were.
int CImageEngine::Close() {
  path_.clear();
  pixels_.reset();
  info_ = {};
  metadata_ = {};
  x_dpi_ = y_dpi_ = 96;
  turned_ = false;
  reduced_ = false;
  return 1;
}

int CImageEngine::Reset() { return Close(); }
int CImageEngine::Unload() { return Close(); }

// Only a full load clears writeFailure_, so a reduced load keeps the cause of an earlier failed
// write.
int CImageEngine::Load(const std::string& path) {
  Close();
  writeFailure_.clear();
  std::string why;
  std::optional<picture::Picture> loaded = picture::LoadPictureFile(path, {}, &why);
  if (!loaded) return Fail(path + ": " + why);
  return Adopt(path, std::move(*loaded));
}

// Sizes below 1 are raised to 1 before they go to the loader as the smallest acceptable decode
// size.
int CImageEngine::LoadForSize(const std::string& path, int min_width, int min_height) {
  Close();
  picture::LoadOptions options;
  options.min_width = std::max(min_width, 1);
  options.min_height = std::max(min_height, 1);
  // Metadata only matters for saving, which a reduced picture never does.
  options.metadata = false;
  std::string why;
  std::optional<picture::Picture> loaded = picture::LoadPictureFile(path, options, &why);
  if (!loaded) return Fail(path + ": " + why);
  // The loaded pixels are upright, so when the orientation swaps sides the stored width is now the
  // surface's height. Example: a 4000x3000 file turned a quarter and decoded at a quarter gives
  // 750x1000 pixels; the stored width is 1000, below 4000, so the picture counts as reduced.
  const bool swap = picture::SwapsSides(picture::TurnForOrientation(loaded->info.orientation));
  const int stored_width = swap ? loaded->pixels.height() : loaded->pixels.width();
  const bool reduced = stored_width < loaded->info.width;
  // `reduced` is computed before this call because `loaded` is moved from here. It is set after
  // Adopt so that the flag survives.
  Adopt(path, std::move(*loaded));
  reduced_ = reduced;
  return 1;
}

// Any orientation other than 1 means the loader turned the pixels, and saving must then rewrite
// the Exif orientation.
int CImageEngine::Adopt(const std::string& path, picture::Picture loaded) {
  path_ = path;
  info_ = loaded.info;
  metadata_ = std::move(loaded.metadata);
  pixels_ = std::make_shared<plat::Surface>(std::move(loaded.pixels));
  turned_ = info_.orientation != 1;
  return 1;
}

int CImageEngine::WritePicture(const std::string& path, int format, int quality) {
  picture::SaveOptions options;
  options.format = format;
  // The source's own quality when re-saving a JPEG, else the table's.
  options.jpeg_quality = info_.format == picture::kFormatJpeg && info_.jpeg_quality > 0 ? info_.jpeg_quality
                                                                                       : 100 - quality;
  // Values such as 102, which comes from a quality of -2, fall back to 90.
  if (options.jpeg_quality < 1 || options.jpeg_quality > 100) options.jpeg_quality = 90;
  if (info_.format == picture::kFormatJpeg) {
    options.h_sampling = info_.h_sampling;
    options.v_sampling = info_.v_sampling;
  }
  // Resolutions below 96 dpi are raised to 96 in the file.
  options.x_dpi = std::max(x_dpi_, 96);
  options.y_dpi = std::max(y_dpi_, 96);
  // A 32-bit BMP source keeps 32 bits; every other picture is written as 24-bit BMP.
  options.bmp_bits = info_.format == picture::kFormatBmp && info_.bits_per_pixel == 32 ? 32 : 24;
  // The alpha channel is kept only for PNG and GIF sources that hold at least one pixel not fully
  // opaque. The scan stops at the first such pixel: the inner break ends the row, and the outer
  // loop tests keep_alpha.
  if (info_.format == picture::kFormatPng || info_.format == picture::kFormatGif) {
    const plat::Surface& s = *pixels_;
    for (int y = 0; y < s.height() && !options.keep_alpha; ++y)
      for (int x = 0; x < s.width(); ++x)
        if ((s.row(y)[x] >> 24) != 0xFF) {
          options.keep_alpha = true;
          break;
        }
  }
  // The pixels are upright: the kept Exif block says so.
  picture::PictureMetadata kept = metadata_;
  // A copy is edited so that metadata_ keeps the source's block. An Exif block that cannot be
  // normalised is dropped rather than written with a wrong orientation.
  if (!kept.exif.empty() && !picture::NormaliseExif(kept.exif, turned_)) kept.exif.clear();
  options.metadata = &kept;
  std::string why;
  const std::vector<std::uint8_t> bytes = picture::EncodePicture(*pixels_, options, &why);
  if (bytes.empty()) return Fail("cannot encode " + path + ": " + why);
  if (!WriteFile(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), &why))
    return Fail("cannot write " + path + ": " + why);
  return 1;
}

int CImageEngine::SaveAs(const std::string& path) {
  if (!IsLoaded() || path_.empty()) return Fail("no picture loaded");
  // A reduced picture is smaller than its file, so writing it would lose pixels.
  if (reduced_) return Fail(path_ + ": loaded reduced for drawing, not for saving");
  const std::optional<int> format = FormatCodeForExtension(ExtensionOf(path));
  if (!format) return Fail(path + ": unknown picture extension");
  // The table knows more codes than can be encoded. Only these four get past this check.
  if (*format != picture::kFormatBmp && *format != picture::kFormatJpeg && *format != picture::kFormatPng &&
      *format != picture::kFormatGif)
    return Fail(path + ": only BMP, JPEG, PNG and GIF pictures can be written");
  std::int32_t quality = 0;
  // A format with no quality entry goes on with 0.
  if (!SaveQuality(*format, &quality)) quality = 0;
  return WritePicture(path, *format, quality);
}

int CImageEngine::Save() {
  if (!IsLoaded() || path_.empty()) return Fail("no picture loaded");
  if (reduced_) return Fail(path_ + ": loaded reduced for drawing, not for saving");
  // The metadata is re-read from the file on disk before it is overwritten. For formats other than
  // JPEG, PNG and GIF this empties metadata_. If the read fails, the loaded metadata stays.
  CopyComments(path_);
  std::int32_t quality = 0;
  if (!SaveQuality(info_.format, &quality)) quality = 0;
  return WritePicture(path_, info_.format, quality);
}

int CImageEngine::CanPaint() { return IsLoaded() && !pixels_->empty() ? 1 : 0; }

int CImageEngine::GetSize(std::int32_t* width, std::int32_t* height) {
  if (!IsLoaded() || !width || !height) return 0;
  *width = pixels_->width();
  *height = pixels_->height();
  return 1;
}

// The surface goes into a fresh bitmap and a memory DC each call, and HALFTONE mode gives smoothed
// scaling.
int CImageEngine::StretchInto(plat::HDC hdc, const plat::SurfacePtr& source, int x, int y, int width, int height,
                              int sx, int sy, int sw, int sh) {
  plat::HBITMAP bitmap = plat::CreateBitmapFromSurface(source);
  plat::HDC memory = plat::CreateCompatibleDC(nullptr);
  if (!bitmap || !memory) {
    if (memory) plat::DeleteDC(memory);
    if (bitmap) plat::DeleteObject(bitmap);
    return Fail("cannot paint");
  }
  plat::HGDIOBJ old = plat::SelectObject(memory, bitmap);
  const int old_mode = plat::SetStretchBltMode(hdc, plat::HALFTONE);
  const bool ok = plat::StretchBlt(hdc, x, y, width, height, memory, sx, sy, sw, sh, plat::SRCCOPY);
  // A return of 0 means the mode was not changed, so there is nothing to restore.
  if (old_mode) plat::SetStretchBltMode(hdc, old_mode);
  // The old object is selected back before deletion, since a bitmap still selected into a DC
  // cannot be deleted.
  plat::SelectObject(memory, old);
  plat::DeleteDC(memory);
  plat::DeleteObject(bitmap);
  return ok ? 1 : Fail("painting failed");
}

int CImageEngine::Paint(plat::HDC hdc, int x, int y, int width, int height) {
  if (!IsLoaded()) return Fail("no picture loaded");
  // The box shrinks to the picture's aspect ratio and is centred by FitRect. The whole picture is
  // drawn into it.
  if (!FitRect(&x, &y, &width, &height)) return Fail("nothing to paint into");
  return StretchInto(hdc, pixels_, x, y, width, height, 0, 0, pixels_->width(), pixels_->height());
}

int CImageEngine::PaintTurned(plat::HDC hdc, int x, int y, int width, int height, int angle) {
  if (!IsLoaded()) return Fail("no picture loaded");
  // This also covers -360 and 720. Other angles build a new turned surface on each call and leave
  // pixels_ as it is.
  if (angle % 360 == 0) return Paint(hdc, x, y, width, height);
  std::optional<plat::Surface> turned = picture::RotateBy(*pixels_, angle);
  if (!turned) return Fail("picture too large to turn");
  auto surface = std::make_shared<plat::Surface>(std::move(*turned));
  if (!picture::FitAspect(&x, &y, &width, &height, surface->width(), surface->height()))
    return Fail("nothing to paint into");
  return StretchInto(hdc, surface, x, y, width, height, 0, 0, surface->width(), surface->height());
}

int CImageEngine::PaintFromRect(plat::HDC hdc, int left, int top, int right, int bottom, int placedLeft,
                                int placedTop, int placedRight, int placedBottom) {
  if (!IsLoaded()) return Fail("no picture loaded");
  const std::int64_t pw = placedRight - placedLeft, ph = placedBottom - placedTop;
  if (pw <= 0 || ph <= 0 || right <= left || bottom <= top) return Fail("empty rectangle");
  const std::int64_t w = pixels_->width(), h = pixels_->height();
  // Maps the visible rectangle from placed coordinates to picture pixels. Example: placed 0..200
  // over a 1000-pixel-wide picture, with left 50 and right 150, gives sx = 250 and sw = 500. The
  // products are taken in 64 bits, and sizes below 1 become 1.
  const int sx = static_cast<int>((left - placedLeft) * w / pw), sy = static_cast<int>((top - placedTop) * h / ph);
  const int sw = static_cast<int>((std::int64_t{right} - left) * w / pw);
  const int sh = static_cast<int>((std::int64_t{bottom} - top) * h / ph);
  return StretchInto(hdc, pixels_, left, top, right - left, bottom - top, sx, sy, std::max(sw, 1), std::max(sh, 1));
}

int CImageEngine::PaintPart(plat::HDC hdc, int left, int top, int right, int bottom, int srcLeft, int srcTop,
                            int srcRight, int srcBottom) {
  if (!IsLoaded()) return Fail("no picture loaded");
  // The top-left corner must lie inside the picture. The far edges are then clipped to it.
  if (srcLeft < 0 || srcTop < 0 || srcLeft >= pixels_->width() || srcTop >= pixels_->height())
    return Fail("source rectangle outside the picture");
  srcRight = std::min(srcRight, pixels_->width());
  srcBottom = std::min(srcBottom, pixels_->height());
  if (srcRight <= srcLeft || srcBottom <= srcTop) return Fail("empty source rectangle");
  return StretchInto(hdc, pixels_, left, top, right - left, bottom - top, srcLeft, srcTop, srcRight - srcLeft,
                     srcBottom - srcTop);
}

// The effect number is ignored: this is a plain Paint.
int CImageEngine::PaintEffect(plat::HDC hdc, int x, int y, int width, int height, int) {
  return Paint(hdc, x, y, width, height);
}

int CImageEngine::DrawFile(const std::string& path, plat::HDC hdc, int x, int y, int width, int height) {
  struct stat st {};
  // Directories and other non-regular paths are rejected before reading.
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return Fail(path + ": no such file");
  const auto bytes = picture::ReadPictureFile(path, &error_);
  // ReadPictureFile has already put its reason in error_.
  if (!bytes) return 0;
  std::string why;
  const auto info = picture::ProbePicture(*bytes, &why);
  if (!info) return Fail(path + ": " + why);
  const bool swap = picture::SwapsSides(picture::TurnForOrientation(info->orientation));
  // The fit uses the upright sides, because the decoded pixels are turned by the orientation.
  const int upright_w = swap ? info->height : info->width, upright_h = swap ? info->width : info->height;
  int fx = x, fy = y, fw = width, fh = height;
  if (!picture::FitAspect(&fx, &fy, &fw, &fh, upright_w, upright_h)) return Fail("nothing to paint into");
  // Decoded no larger than needed: a JPEG at the smallest DCT scale that
  // still covers the fitted size.
  picture::LoadOptions options;
  options.min_width = fw;
  options.min_height = fh;
  options.metadata = false;
  // The row-streaming path is taken only for JPEGs that need no turn. All others are decoded whole
  // at the reduced size.
  if (info->format == picture::kFormatJpeg && picture::TurnForOrientation(info->orientation) == picture::Turn::None) {
    // An upright JPEG is scaled into place row by row as it is decoded: the
    // decoded picture is never held whole, which spares a fresh buffer and
    // its page faults (for a 12-megapixel photo most of the thumbnail's
    // memory).
    std::optional<plat::gdi::JpegRowReader> rows = picture::OpenUprightJpegRows(*bytes, *info, options, &why);
    if (!rows) return Fail(path + ": " + why);
    if (!plat::gdi::SmoothStretchRows(hdc, fx, fy, fw, fh, *rows, &why)) return Fail(path + ": " + why);
    return 1;
  }
  std::optional<picture::Picture> loaded = picture::DecodePicture(*bytes, options, &why);
  if (!loaded) return Fail(path + ": " + why);
  auto surface = std::make_shared<plat::Surface>(std::move(loaded->pixels));
  StretchInto(hdc, surface, fx, fy, fw, fh, 0, 0, surface->width(), surface->height());
  return 1;
}

int CImageEngine::FormatFromExtension(const std::string& extension, std::int32_t* format) {
  const std::optional<int> code = FormatCodeForExtension(extension);
  if (!code || !format) return 0;
  *format = *code;
  return 1;
}

int CImageEngine::ClearChannelsAt(int x, int y, int red, int green, int blue) {
  // A non-zero flag zeroes that channel and the others are scaled by 1. With no flag set there is
  // nothing to clear, and the result is 0.
  if (!red && !green && !blue) return 0;
  return ScaleChannelsAt(x, y, red ? 0.0f : 1.0f, green ? 0.0f : 1.0f, blue ? 0.0f : 1.0f);
}

int CImageEngine::ClearChannelsAtPoint(int x, int y, int red, int green, int blue) {
  return ClearChannelsAt(x, y, red, green, blue);
}

int CImageEngine::ClearChannelsInRect(int left, int top, int right, int bottom, int red, int green, int blue) {
  if (!red && !green && !blue) return 0;
  return ScaleChannelsInRect(left, top, right, bottom, red ? 0.0f : 1.0f, green ? 0.0f : 1.0f, blue ? 0.0f : 1.0f);
}

int CImageEngine::ScaleChannelsAt(int x, int y, float red, float green, float blue) {
  if (!IsLoaded() || !pixels_->contains(x, y)) return 0;
  if (red == 1.0f && green == 1.0f && blue == 1.0f) return 0;
  auto* px = reinterpret_cast<std::uint8_t*>(pixels_->row(y) + x);
  // Red is always written, even at factor 1, where it keeps its value. Green and blue are written
  // only when their factor changes them.
  px[kRed] = ClampByte(px[kRed] * red);
  if (green != 1.0f) px[kGreen] = ClampByte(px[kGreen] * green);
  if (blue != 1.0f) px[kBlue] = ClampByte(px[kBlue] * blue);
  return 1;
}

int CImageEngine::ScaleChannelsAtPoint(int x, int y, float red, float green, float blue) {
  return ScaleChannelsAt(x, y, red, green, blue);
}

int CImageEngine::ScaleChannelsInRect(int left, int top, int right, int bottom, float red, float green, float blue) {
  if (!IsLoaded()) return 0;
  if (red == 1.0f && green == 1.0f && blue == 1.0f) return 0;
  if (left > right) std::swap(left, right);
  if (top > bottom) std::swap(top, bottom);
  if (left == right || top == bottom) return 0;
  // After ordering the corners, both must lie in the picture. The loops include right and bottom:
  // left 2 and right 4 cover columns 2, 3 and 4.
  if (!pixels_->contains(left, top) || !pixels_->contains(right, bottom)) return 0;
  for (int y = top; y <= bottom; ++y)
    for (int x = left; x <= right; ++x) ScaleChannelsAt(x, y, red, green, blue);
  return 1;
}

int CImageEngine::ReduceRedEye(int left, int top, int right, int bottom, float strength) {
  // A strength of 1 would change nothing. Negative values and NaN fail the >= test and are
  // refused.
  if (!IsLoaded() || strength == 1.0f || !(strength >= 0.0f)) return 0;
  if (left > right) std::swap(left, right);
  if (top > bottom) std::swap(top, bottom);
  if (left < 0 || top < 0 || right > pixels_->width() || bottom > pixels_->height()) return 0;
  // Example: a strength of 0.25 gives ratio 0.75 and factor 0.5.
  const float ratio = 1.0f - strength, factor = std::sqrt(strength);
  // Only pixels inside the ellipse inscribed in the rectangle are changed. The row and column
  // limits keep right == width and bottom == height inside the surface.
  for (int y = top; y <= bottom && y < pixels_->height(); ++y)
    for (int x = left; x <= right && x < pixels_->width(); ++x)
      if (InEllipse(left, top, right, bottom, x, y)) ReduceRedAt(x, y, ratio, factor);
  return 1;
}

int CImageEngine::ApplyAdjustment(const EffectParams& params) {
  if (!IsLoaded()) return Fail("no picture loaded");
  if (!params.Active()) return 1;
  // A scratch buffer for ApplyEffects. The effects write straight into the shared surface.
  std::vector<std::uint8_t> work;
  ApplyEffects(reinterpret_cast<std::uint8_t*>(pixels_->data()), pixels_->width(), pixels_->height(), params,
               nullptr, work);
  return 1;
}

int CImageEngine::AdjustBrightness(int value) {
  if (value < -1000 || value > 1000) return Fail("brightness out of range");
  EffectParams p;
  // Maps -1000..1000 to -256..256: 500 gives 128.
  p.brightness = value * 256 / 1000;
  return ApplyAdjustment(p);
}

int CImageEngine::AdjustHue(int degrees) {
  if (degrees < -180 || degrees > 180) return Fail("hue out of range");
  EffectParams p;
  // Maps -180..180 degrees to -1..1: 90 gives 0.5.
  p.hue = static_cast<float>(degrees) / 180.0f;
  return ApplyAdjustment(p);
}

int CImageEngine::AdjustSaturation(int value) {
  if (value < -1000 || value > 1000) return Fail("saturation out of range");
  EffectParams p;
  // -1000 gives 0, 0 gives 1 and 1000 gives 2. AdjustContrast uses the same scale.
  p.saturation = 1.0f + static_cast<float>(value) / 1000.0f;
  return ApplyAdjustment(p);
}

int CImageEngine::AdjustContrast(int value) {
  if (value < -1000 || value > 1000) return Fail("contrast out of range");
  EffectParams p;
  p.contrast = 1.0f + static_cast<float>(value) / 1000.0f;
  return ApplyAdjustment(p);
}

int CImageEngine::Sharpen(int value) {
  if (value < -1000 || value > 1000) return Fail("sharpness out of range");
  EffectParams p;
  p.sharpness = static_cast<float>(value) / 1000.0f;
  return ApplyAdjustment(p);
}

// A failure with no reason from the writer still leaves a generic cause in writeFailure_.
bool CImageEngine::WriteFile(const std::string& path, std::string_view content, std::string* why) {
  writeFailure_.clear();
  if (writer_(path, content, why)) return true;
  writeFailure_ = why && !why->empty() ? *why : "the file could not be written";
  return false;
}

int CImageEngine::RotateJpegFile(const std::string& path, int angle) {
  std::string why;
  // A writer set by the caller is wrapped in WriteFile so that its failures land in writeFailure_.
  if (custom_writer_) {
    const FileWriter write = [this](const std::string& to, std::string_view content, std::string* error) {
      return WriteFile(to, content, error);
    };
    if (!RotateJpegLosslessly(path, angle, write, &why)) return Fail(why);
    return 1;
  }
  // The result streams into the file; a failed write leaves its cause.
  writeFailure_.clear();
  // An empty FileWriter tells the rotation to stream into the file itself. It reports a failed
  // write's cause through the last argument.
  if (!RotateJpegLosslessly(path, angle, FileWriter{}, &why, &writeFailure_)) return Fail(why);
  return 1;
}

int CImageEngine::Rotate(int angle) {
  if (angle % 360 == 0) return 1;
  if (!IsLoaded()) return Fail("no picture loaded");
  std::optional<plat::Surface> turned = picture::RotateBy(*pixels_, angle);
  if (!turned) return Fail("picture too large to turn");
  pixels_ = std::make_shared<plat::Surface>(std::move(*turned));
  // Marks the pixels as turned, so that a save rewrites the Exif orientation.
  turned_ = true;
  return 1;
}

int CImageEngine::ScalePercent(int percent) {
  if (percent < 0) return Fail("negative scale");
  if (percent == 100) return 1;
  if (!IsLoaded()) return Fail("no picture loaded");
  // Sizes are computed in 64 bits and rounded down: 50% of 3000x2000 gives 1500x1000, and 33% of
  // 100 gives 33.
  return Resize(static_cast<int>(std::int64_t{pixels_->width()} * percent / 100),
                static_cast<int>(std::int64_t{pixels_->height()} * percent / 100), 1);
}

int CImageEngine::Resize(int width, int height, int resample) {
  if (!IsLoaded()) return Fail("no picture loaded");
  std::optional<plat::Surface> resized = picture::Resize(*pixels_, width, height, resample != 0);
  if (!resized) return Fail("size out of range");
  pixels_ = std::make_shared<plat::Surface>(std::move(*resized));
  return 1;
}

int CImageEngine::ResizeToFit(int width, int height, int resample) {
  int x = 0, y = 0;
  // Fitting at the origin shrinks width and height to the picture's aspect ratio. The fitted
  // position is not used.
  if (!FitRect(&x, &y, &width, &height)) return Fail("nothing to fit into");
  return Resize(width, height, resample);
}

// A value of 0 or below leaves that axis unchanged. WritePicture still raises it to at least 96.
int CImageEngine::SetResolution(int x, int y) {
  if (x > 0) x_dpi_ = x;
  if (y > 0) y_dpi_ = y;
  return 1;
}

int CImageEngine::ScaleBy(float fx, float fy, int resample) {
  if (fx < 0 || fy < 0) return Fail("negative scale");
  if (fx == 1.0f && fy == 1.0f) return 1;
  if (!IsLoaded()) return Fail("no picture loaded");
  const double w = static_cast<double>(pixels_->width()) * fx, h = static_cast<double>(pixels_->height()) * fy;
  // The size is checked in doubles before the cast to int, which truncates: 3 pixels times 1.5
  // gives 4.
  if (w < 1 || h < 1 || w * h > static_cast<double>(plat::MaxSurfacePixels)) return Fail("size out of range");
  return Resize(static_cast<int>(w), static_cast<int>(h), resample);
}

int CImageEngine::ScreenToImage(plat::POINT* point, int x, int y, int width, int height) {
  if (!IsLoaded() || !point) return 0;
  // The point must lie in the given box. After the fit, a point in the letterbox margin maps
  // outside the picture and is clamped to its nearest edge.
  if (point->x < x || point->y < y || point->x >= x + width || point->y >= y + height) return 0;
  if (!FitRect(&x, &y, &width, &height)) return 0;
  // Example: a 200x100 picture fitted into a box at (0,0) 400 wide: a point at x 100 gives 100 *
  // 200 / 400 = 50.
  const std::int64_t px = (std::int64_t{point->x} - x) * pixels_->width() / width;
  const std::int64_t py = (std::int64_t{point->y} - y) * pixels_->height() / height;
  point->x = static_cast<plat::LONG>(std::clamp<std::int64_t>(px, 0, pixels_->width() - 1));
  point->y = static_cast<plat::LONG>(std::clamp<std::int64_t>(py, 0, pixels_->height() - 1));
  return 1;
}

int CImageEngine::FitRect(int* x, int* y, int* width, int* height) {
  if (!IsLoaded()) return 0;
  return FitAspect(x, y, width, height, pixels_->width(), pixels_->height());
}

int CImageEngine::FitAspect(int* x, int* y, int* width, int* height, int imageWidth, int imageHeight) {
  return picture::FitAspect(x, y, width, height, imageWidth, imageHeight) ? 1 : 0;
}

int CImageEngine::FitRatio(int* x, int* y, int* width, int* height, float ratio) {
  return picture::FitRatio(x, y, width, height, ratio) ? 1 : 0;
}

int CImageEngine::FitWithMinimum(plat::RECT* area, plat::RECT* out, float minimum) {
  if (!IsLoaded() || !area || !out) return 0;
  // GIF pictures are passed on with their own flag to the fit.
  return picture::FitWithMinimum(area, out, pixels_->width(), pixels_->height(), minimum,
                                 info_.format == picture::kFormatGif)
             ? 1
             : 0;
}

int CImageEngine::SaveQuality(int format, std::int32_t* quality) {
  if (!quality) return 0;
  // Known codes give a fixed quality value. Any other code returns 0, and callers then use 0.
  if (format == 5 || format == 83) *quality = -2;
  else if (format == 10 || format == 11) *quality = 0;
  else if (format >= 21 && format <= 24) *quality = 2;
  else if (format == picture::kFormatJpeg) *quality = 10;
  else return 0;
  return 1;
}

int CImageEngine::CopyComments(const std::string& path) {
  const auto bytes = picture::ReadPictureFile(path);
  if (!bytes) return 0;
  const auto info = picture::ProbePicture(*bytes);
  if (!info) return 0;
  picture::PictureMetadata read;
  if (info->format == picture::kFormatJpeg) read = picture::ReadJpegMetadata(*bytes);
  else if (info->format == picture::kFormatPng) read = picture::ReadPngMetadata(*bytes);
  else if (info->format == picture::kFormatGif) plat::gdi::DecodeGif(*bytes, nullptr, &read.comments);
  // Formats other than JPEG, PNG and GIF replace the metadata with an empty set.
  metadata_ = std::move(read);
  return 1;
}

int CImageEngine::ReduceRedAt(int x, int y, float ratio, float factor) {
  if (!IsLoaded() || !pixels_->contains(x, y)) return 0;
  auto* px = reinterpret_cast<std::uint8_t*>(pixels_->row(y) + x);
  const float r = px[kRed], g = px[kGreen], b = px[kBlue];
  if (r == 0) return 1;  // no red to reduce, and the ratios below would divide by zero
  float out = r;
  // With ratio 0.75 and factor 0.5, a pixel (r 200, g 100, b 180) gives g/r = 0.5: red is halved
  // to 100. b/r = 0.9 leaves it there. Because 0.5 < 0.75, red then becomes min(g, b) = 100.
  if (g / r <= ratio) out *= factor;
  if (b / r <= ratio) out *= factor;
  if (g / r < ratio || b / r < ratio) out = std::min(g, b);
  px[kRed] = ClampByte(out);
  return 1;
}

int CImageEngine::InEllipse(int left, int top, int right, int bottom, int x, int y) {
  // Centre and radii use integer halves: left 0 and right 10 give cx 5 and rx 5. A span under 2
  // pixels gives a zero radius and no pixel inside.
  const std::int64_t cx = (std::int64_t{left} + right) / 2, cy = (std::int64_t{top} + bottom) / 2;
  const std::int64_t rx = (std::int64_t{right} - left) / 2, ry = (std::int64_t{bottom} - top) / 2;
  if (rx == 0 || ry == 0) return 0;
  const double dx = static_cast<double>(x - cx), dy = static_cast<double>(y - cy);
  return dx * dx / static_cast<double>(rx * rx) + dy * dy / static_cast<double>(ry * ry) <= 1.0 ? 1 : 0;
}

}  // namespace imagefx
