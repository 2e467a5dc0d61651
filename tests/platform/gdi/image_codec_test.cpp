#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "platform/gdi/bitmap.h"
#include "platform/gdi/bmp_codec.h"
#include "platform/gdi/codec_libraries.h"
#include "platform/gdi/image_loader.h"
#include "platform/gdi/jpeg_codec.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/png_codec.h"
#include "platform/gdi/smooth_rows.h"
#include "platform/gdi/gdi.h"
#include "platform/sys/system_library.h"
#include "tests/platform/gdi/gdi_test_util.h"

namespace plat::gdi {
namespace {

Surface Gradient(int w, int h) {
  Surface s(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      s.set_pixel(x, y, 0xFF000000u | ((x * 255 / w) << 16) | ((y * 255 / h) << 8) | ((x + y) * 255 / (w + h)));
  return s;
}

int MaxChannelError(const Surface& a, const Surface& b) {
  int worst = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x)
      for (int ch = 0; ch < 24; ch += 8)
        worst = std::max(worst, std::abs(static_cast<int>((a.pixel(x, y) >> ch) & 0xFF) -
                                         static_cast<int>((b.pixel(x, y) >> ch) & 0xFF)));
  return worst;
}

// Noise hardly compresses: the writer needs more room than the usual
// compressed size, and the picture must still come back whole. The fast pass
// for caches writes a larger file of the same pixels.
TEST(PngCodec, NoiseAndTheFastPassRoundTripExactly) {
  Surface noise(211, 97);
  std::uint32_t seed = 12345;
  for (int y = 0; y < noise.height(); ++y)
    for (int x = 0; x < noise.width(); ++x) {
      seed = seed * 1664525u + 1013904223u;
      noise.set_pixel(x, y, seed);
    }
  Surface gradient = Gradient(320, 240);
  for (const Surface* s : {&noise, &gradient})
    for (PngEffort effort : {PngEffort::Smallest, PngEffort::Fastest}) {
      std::string error;
      const auto bytes = EncodePng(*s, true, &error, {}, effort);
      ASSERT_FALSE(bytes.empty()) << error;
      const auto back = DecodePng(bytes);
      ASSERT_TRUE(back);
      ASSERT_EQ(back->width(), s->width());
      ASSERT_EQ(back->height(), s->height());
      for (int y = 0; y < s->height(); ++y)
        for (int x = 0; x < s->width(); ++x) ASSERT_EQ(back->pixel(x, y), s->pixel(x, y)) << x << "," << y;
    }
}

TEST(PngCodec, RoundTripsWithAndWithoutAlpha) {
  Surface s = Gradient(33, 17);
  s.set_pixel(3, 4, 0x40102030u);
  auto bytes = EncodePng(s);
  ASSERT_FALSE(bytes.empty());
  auto back = DecodePng(bytes);
  ASSERT_TRUE(back);
  ASSERT_EQ(back->width(), 33);
  for (int y = 0; y < 17; ++y)
    for (int x = 0; x < 33; ++x) ASSERT_EQ(back->pixel(x, y), s.pixel(x, y)) << x << "," << y;
  auto opaque = DecodePng(EncodePng(s, false));
  ASSERT_TRUE(opaque);
  EXPECT_EQ(opaque->pixel(3, 4), 0xFF102030u);
  // A bottom-up surface is written the right way up.
  Surface flipped(2, 2, 0xFF000000u, /*bottom_up=*/true);
  flipped.set_pixel(1, 0, 0xFFABCDEFu);
  auto upright = DecodePng(EncodePng(flipped));
  ASSERT_TRUE(upright);
  EXPECT_EQ(upright->pixel(1, 0), 0xFFABCDEFu);
  // Truncated and corrupted data are refused.
  std::string error;
  EXPECT_FALSE(DecodePng(std::span(bytes.data(), bytes.size() / 2), &error));
  EXPECT_FALSE(error.empty());
  bytes[bytes.size() / 2] ^= 0xFF;
  EXPECT_FALSE(DecodePng(bytes));
}

TEST(JpegCodec, RoundTripsWithinToleranceAndScalesInTheDct) {
  const Surface s = Gradient(64, 48);
  auto bytes = EncodeJpeg(s, {95, 1, 300, 300});
  ASSERT_FALSE(bytes.empty());
  // JFIF density as asked: unit 1, 300 x 300.
  ASSERT_GT(bytes.size(), 18u);
  EXPECT_EQ(bytes[13], 1);
  EXPECT_EQ((bytes[14] << 8) | bytes[15], 300);
  auto back = DecodeJpeg(bytes);
  ASSERT_TRUE(back);
  ASSERT_EQ(back->width(), 64);
  ASSERT_EQ(back->height(), 48);
  EXPECT_LE(MaxChannelError(s, *back), 12);

  struct Case {
    int denominator, w, h;
  };
  const Case cases[] = {{2, 32, 24}, {4, 16, 12}, {8, 8, 6}};
  for (const Case& c : cases) {
    auto scaled = DecodeJpeg(bytes, {c.denominator});
    ASSERT_TRUE(scaled) << c.denominator;
    EXPECT_EQ(scaled->width(), c.w);
    EXPECT_EQ(scaled->height(), c.h);
  }
  // Odd sizes round up.
  auto odd = EncodeJpeg(Gradient(101, 7));
  auto odd8 = DecodeJpeg(odd, {8});
  ASSERT_TRUE(odd8);
  EXPECT_EQ(odd8->width(), 13);
  EXPECT_EQ(odd8->height(), 1);
  EXPECT_EQ(JpegDimensions(odd), (std::pair<int, int>(101, 7)));
  EXPECT_FALSE(DecodeJpeg(bytes, {3}));
}

TEST(JpegCodec, RefusesBrokenData) {
  auto bytes = EncodeJpeg(Gradient(16, 16));
  std::string error;
  EXPECT_FALSE(DecodeJpeg(std::span(bytes.data(), 20), {}, &error));
  EXPECT_FALSE(error.empty());
  std::vector<std::uint8_t> junk = {0xFF, 0xD8, 0xFF, 0xE0, 0, 2, 0xFF, 0xD9};
  EXPECT_FALSE(DecodeJpeg(junk));
  EXPECT_FALSE(DecodeJpeg(std::vector<std::uint8_t>{1, 2, 3}));
  // A truncated scan still decodes (libjpeg fills the rest) or is refused;
  // either way nothing is read out of range.
  (void)DecodeJpeg(std::span(bytes.data(), bytes.size() - 40));
}

// The decoder's surface starts unset, so every pixel it returns must have
// been written: opaque, even where a cut-off scan left nothing to decode.
// (Small enough that the sanitizer's allocator marks the unset bytes.)
TEST(JpegCodec, WritesEveryPixelItReturns) {
  const auto bytes = EncodeJpeg(Gradient(32, 32), {90});
  ASSERT_GT(bytes.size(), 400u);
  struct Case {
    std::size_t keep;
    int denominator;
  };
  std::size_t scan = 0;  // where the entropy-coded data begins
  for (std::size_t i = 0; i + 1 < bytes.size() && !scan; ++i)
    if (bytes[i] == 0xFF && bytes[i + 1] == 0xDA) scan = i;
  ASSERT_GT(scan, 0u);
  const std::size_t half_scan = scan + (bytes.size() - scan) / 2;
  const Case cases[] = {{bytes.size(), 1}, {bytes.size(), 8}, {bytes.size() - 40, 1}, {half_scan, 1}, {half_scan, 2}};
  for (const Case& c : cases) {
    const auto decoded = DecodeJpeg(std::span(bytes.data(), c.keep), {c.denominator});
    ASSERT_TRUE(decoded) << c.keep << "/" << c.denominator;
    for (int y = 0; y < decoded->height(); ++y)
      for (int x = 0; x < decoded->width(); ++x)
        ASSERT_EQ(decoded->pixel(x, y) >> 24, 0xFFu) << c.keep << "/" << c.denominator << " " << x << "," << y;
  }
}

// A JPEG drawn from its rows as they are decoded gives the pixels a smooth
// StretchBlt of the decoded picture gives, at every DCT scale and every way a
// rectangle can lie: shrunk, enlarged, the same size, partly off the canvas,
// clipped; a cut-off scan draws as the decoder fills it.
TEST(JpegRows, DrawWhatASmoothStretchOfTheDecodedPictureDraws) {
  const auto whole = EncodeJpeg(Gradient(203, 151), {85});
  const std::vector<std::uint8_t> cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(whole.size() * 2 / 3));
  struct Rect {
    int x, y, w, h;
    bool clip;
  };
  const Rect rects[] = {{0, 0, 64, 48, false},  {3, 2, 41, 29, false}, {-20, -9, 90, 70, false},
                        {30, 25, 203, 151, false}, {1, 1, 13, 7, false},  {0, 0, 64, 48, true},
                        {50, 40, 5, 3, false},  {-5, 5, 26, 19, true}};
  for (const auto* bytes : {&whole, &cut}) {
    for (const int denominator : {1, 2, 4, 8}) {
      const std::optional<Surface> decoded = DecodeJpeg(*bytes, {denominator});
      ASSERT_TRUE(decoded);
      for (const Rect& r : rects) {
        SCOPED_TRACE(::testing::Message() << (bytes == &cut ? "cut " : "whole ") << "1/" << denominator << " into "
                                          << r.x << "," << r.y << " " << r.w << "x" << r.h
                                          << (r.clip ? " clipped" : ""));
        test::MemoryCanvas want(64, 48, 0xFF123456u), got(64, 48, 0xFF123456u);
        if (r.clip) {
          for (HDC dc : {want.dc(), got.dc()}) {
            HRGN region = CreateRectRgn(5, 6, 30, 20);
            SelectClipRgn(dc, region);
            DeleteObject(region);
          }
        }
        test::MemoryCanvas source(decoded->width(), decoded->height());
        source.surface() = *decoded;
        SetStretchBltMode(want.dc(), HALFTONE);
        StretchBlt(want.dc(), r.x, r.y, r.w, r.h, source.dc(), 0, 0, decoded->width(), decoded->height(), SRCCOPY);
        std::string error;
        std::optional<JpegRowReader> rows = JpegRowReader::Open(*bytes, {denominator}, &error);
        ASSERT_TRUE(rows) << error;
        EXPECT_EQ(rows->width(), decoded->width());
        EXPECT_EQ(rows->height(), decoded->height());
        ASSERT_TRUE(SmoothStretchRows(got.dc(), r.x, r.y, r.w, r.h, *rows, &error)) << error;
        int differences = 0;
        for (int y = 0; y < 48; ++y)
          for (int x = 0; x < 64; ++x) differences += want.at(x, y) != got.at(x, y);
        EXPECT_EQ(differences, 0);
      }
    }
  }
}

// Rows are handed out top to bottom only; a mirrored drawing, which would
// need them the other way, and broken data are refused with a reason.
TEST(JpegRows, RefuseRowsOutOfOrderMirroringAndBrokenData) {
  const auto bytes = EncodeJpeg(Gradient(40, 30));
  std::string error;
  std::optional<JpegRowReader> rows = JpegRowReader::Open(bytes, {2}, &error);
  ASSERT_TRUE(rows) << error;
  ASSERT_NE(rows->Row(3), nullptr);
  ASSERT_NE(rows->Row(3), nullptr);
  EXPECT_EQ(rows->Row(2), nullptr);
  EXPECT_FALSE(rows->Failure().empty());
  EXPECT_EQ(rows->Row(5), nullptr);  // a reader that failed stays failed

  std::optional<JpegRowReader> fresh = JpegRowReader::Open(bytes, {}, &error);
  ASSERT_TRUE(fresh) << error;
  test::MemoryCanvas canvas(16, 16, 0xFF123456u);
  EXPECT_FALSE(SmoothStretchRows(canvas.dc(), 15, 0, -16, 16, *fresh, &error));
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(canvas.at(0, 0), 0xFF123456u);

  EXPECT_FALSE(JpegRowReader::Open(std::span(bytes.data(), 20)));
  EXPECT_FALSE(JpegRowReader::Open(std::vector<std::uint8_t>{0xFF, 0xD8, 0xFF, 0xE0, 0, 2, 0xFF, 0xD9}));
  EXPECT_FALSE(JpegRowReader::Open(bytes, {3}, &error));
}

// The codec libraries are opened by name on first use: a library that is not
// there, or lacks a function, gives a reason naming it and no table.
TEST(CodecLibraries, OpenByNameAndNameWhatIsMissing) {
  std::string error;
  void* slot = nullptr;
  EXPECT_EQ(plat::OpenSystemLibrary("libmarivel-no-such-library.so.1", {{"anything", &slot}}, &error), nullptr);
  EXPECT_NE(error.find("libmarivel-no-such-library.so.1"), std::string::npos) << error;
  error.clear();
  EXPECT_EQ(plat::OpenSystemLibrary("libz.so.1", {{"crc32", &slot}, {"marivel_no_such_function", &slot}}, &error),
            nullptr);
  EXPECT_NE(error.find("marivel_no_such_function"), std::string::npos) << error;
  void* crc = nullptr;
  EXPECT_NE(plat::OpenSystemLibrary("libz.so.1", {{"crc32", &crc}}, &error), nullptr);
  EXPECT_NE(crc, nullptr);
  for (const bool loaded : {LoadPngLibrary(&error) != nullptr, LoadGifLibrary(&error) != nullptr,
                            LoadZlibLibrary(&error) != nullptr})
    EXPECT_TRUE(loaded) << error;
}

class ImageFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() / ("gdi_images_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::string Write(const std::string& name, const std::vector<std::uint8_t>& bytes) {
    const auto path = dir_ / name;
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
    return path.string();
  }
  std::filesystem::path dir_;
};

TEST_F(ImageFiles, LoaderPicksTheDecoderByContent) {
  const Surface s = Gradient(12, 10);
  // Names lie about the content on purpose.
  const std::string bmp = Write("a.jpg", EncodeBmp(s));
  const std::string png = Write("b.bmp", EncodePng(s));
  const std::string jpg = Write("c.png", EncodeJpeg(s));
  for (const std::string& path : {bmp, png, jpg}) {
    HBITMAP h = LoadImageBitmap(path, 0, 0, LR_LOADFROMFILE | LR_CREATEDIBSECTION);
    ASSERT_NE(h, nullptr) << path;
    BITMAP bm;
    GetObject(h, sizeof bm, &bm);
    EXPECT_EQ(bm.bmWidth, 12);
    EXPECT_EQ(bm.bmHeight, 10);
    EXPECT_NE(bm.bmBits, nullptr);
    DeleteObject(h);
  }
  HBITMAP scaled = reinterpret_cast<HBITMAP>(LoadImage(nullptr, png.c_str(), IMAGE_BITMAP, 6, 5, LR_LOADFROMFILE));
  ASSERT_NE(scaled, nullptr);
  EXPECT_EQ(GetBitmapSurface(scaled)->width(), 6);
  EXPECT_EQ(GetBitmapSurface(scaled)->pixel(1, 1), s.pixel(2, 2));
  DeleteObject(scaled);

  EXPECT_EQ(LoadImageBitmap((dir_ / "missing.bmp").string(), 0, 0, LR_LOADFROMFILE), nullptr);
  EXPECT_EQ(LoadImageBitmap(Write("text.bmp", {'h', 'e', 'l', 'l', 'o'}), 0, 0, LR_LOADFROMFILE), nullptr);
  EXPECT_EQ(LoadImageBitmap(bmp, 0, 0, 0), nullptr);  // only from files
}

}  // namespace
}  // namespace plat::gdi

namespace plat::gdi {
namespace {

std::uint32_t Crc32(const std::uint8_t* p, std::size_t n) {
  std::uint32_t c = 0xFFFFFFFFu;
  for (std::size_t i = 0; i < n; ++i) {
    c ^= p[i];
    for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1)));
  }
  return ~c;
}

// Headers that promise enormous pictures on a few bytes of data are refused
// before anything that size is allocated.
TEST(ImageLimits, HugeHeadersOnTinyDataAreRefused) {
  {
    auto png = EncodePng(Surface(1, 1));
    // IHDR data starts at byte 16: width, height; its CRC follows the 13 bytes.
    auto put32be = [&](std::size_t at, std::uint32_t v) {
      for (int i = 0; i < 4; ++i) png[at + i] = static_cast<std::uint8_t>(v >> (24 - 8 * i));
    };
    put32be(16, 60000);
    put32be(20, 60000);
    put32be(29, Crc32(png.data() + 12, 17));
    std::string error;
    EXPECT_FALSE(DecodePng(png, &error));
    EXPECT_NE(error.find("dimensions"), std::string::npos) << error;
  }
  {
    auto jpg = EncodeJpeg(Surface(8, 8));
    // Find the frame header (FF C0) and set its height and width to 65000.
    std::size_t sof = 0;
    for (std::size_t i = 2; i + 9 < jpg.size(); ++i)
      if (jpg[i] == 0xFF && jpg[i + 1] == 0xC0) { sof = i; break; }
    ASSERT_NE(sof, 0u);
    for (std::size_t at : {sof + 5, sof + 7}) { jpg[at] = 0xFD; jpg[at + 1] = 0xE8; }
    std::string error;
    EXPECT_FALSE(DecodeJpeg(jpg, {8}, &error));
    EXPECT_FALSE(error.empty());
  }
  {
    // An RLE bitmap header of 30000 x 30000 over four bytes of data.
    std::vector<std::uint8_t> bmp(14 + 40 + 8 + 4, 0);
    auto put32 = [&](std::size_t at, std::uint32_t v) {
      for (int i = 0; i < 4; ++i) bmp[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
    };
    bmp[0] = 'B';
    bmp[1] = 'M';
    put32(10, 14 + 40 + 8);
    put32(14, 40);
    put32(18, 30000);
    put32(22, 30000);
    bmp[26] = 1;
    bmp[28] = 4;
    put32(30, BI_RLE4);
    put32(46, 2);
    bmp[bmp.size() - 1] = 1;  // end of bitmap
    std::string error;
    EXPECT_FALSE(DecodeBmp(bmp, &error));
    EXPECT_NE(error.find("too large"), std::string::npos) << error;
  }
}

}  // namespace
}  // namespace plat::gdi
