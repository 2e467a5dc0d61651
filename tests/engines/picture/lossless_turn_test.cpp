// Lossless turning against the reference transform of the JPEG library:
// for each sampling layout, progressive coding, every orientation and angle,
// the turned file must decode to exactly the pixels the reference's result
// decodes to; a turn that would move partial blocks is refused with the
// file untouched, as the reference refuses it.
#include <gtest/gtest.h>

#include <turbojpeg.h>

#include <cstdint>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "engines/picture/imagefx/lossless_rotate.h"
#include "engines/picture/picture_core/picture_info.h"
#include "engines/picture/picture_core/picture_metadata.h"
#include "engines/picture/picture_core/pixel_ops.h"
#include "picture_fixtures.h"

namespace lossless_turn_test {

struct TjHandle {
  explicit TjHandle(tjhandle h) : handle(h) {}
  ~TjHandle() { tjDestroy(handle); }
  TjHandle(const TjHandle&) = delete;
  TjHandle& operator=(const TjHandle&) = delete;
  tjhandle handle;
};

// A noisy picture (so every coefficient of every block matters) coded with
// the given sampling, optionally progressive.
std::vector<std::uint8_t> MakeJpeg(int width, int height, int sampling, bool progressive) {
  std::vector<std::uint8_t> rgb(static_cast<std::size_t>(width) * height * 3);
  std::mt19937 random(7);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      std::uint8_t* p = &rgb[(static_cast<std::size_t>(y) * width + x) * 3];
      // A gradient that differs per corner, plus noise.
      p[0] = static_cast<std::uint8_t>((x * 255 / width + random() % 40) & 0xFF);
      p[1] = static_cast<std::uint8_t>((y * 255 / height + random() % 40) & 0xFF);
      p[2] = static_cast<std::uint8_t>(((x + y) * 127 / (width + height) + random() % 90) & 0xFF);
    }
  TjHandle tj(tjInitCompress());
  unsigned char* out = nullptr;
  unsigned long size = 0;
  const int flags = progressive ? TJFLAG_PROGRESSIVE : 0;
  EXPECT_EQ(tjCompress2(tj.handle, rgb.data(), width, 0, height, TJPF_RGB, &out, &size, sampling, 85, flags), 0);
  std::vector<std::uint8_t> jpeg(out, out + size);
  tjFree(out);
  return jpeg;
}

// Puts an Exif block holding only the orientation right after the start.
std::vector<std::uint8_t> WithOrientation(std::vector<std::uint8_t> jpeg, int orientation) {
  const std::vector<std::uint8_t> exif = {
      'E', 'x', 'i', 'f', 0, 0, 'I', 'I', 42, 0, 8, 0, 0, 0,  // TIFF header, directory at 8
      1, 0,                                                   // one entry
      0x12, 0x01, 3, 0, 1, 0, 0, 0, static_cast<std::uint8_t>(orientation), 0, 0, 0,
      0, 0, 0, 0};  // no next directory
  std::vector<std::uint8_t> segment = {0xFF, 0xE1, 0, static_cast<std::uint8_t>(exif.size() + 2)};
  segment.insert(segment.end(), exif.begin(), exif.end());
  jpeg.insert(jpeg.begin() + 2, segment.begin(), segment.end());
  return jpeg;
}

int ReferenceOp(picture::Turn turn) {
  switch (turn) {
    case picture::Turn::None: return TJXOP_NONE;
    case picture::Turn::FlipHorizontal: return TJXOP_HFLIP;
    case picture::Turn::FlipVertical: return TJXOP_VFLIP;
    case picture::Turn::Transpose: return TJXOP_TRANSPOSE;
    case picture::Turn::Transverse: return TJXOP_TRANSVERSE;
    case picture::Turn::Rotate90: return TJXOP_ROT90;
    case picture::Turn::Rotate180: return TJXOP_ROT180;
    case picture::Turn::Rotate270: return TJXOP_ROT270;
  }
  return TJXOP_NONE;
}

// The reference's perfect transform, or an empty result when it refuses.
std::vector<std::uint8_t> ReferenceTurn(std::vector<std::uint8_t> jpeg, picture::Turn turn) {
  TjHandle tj(tjInitTransform());
  tjtransform transform{};
  transform.op = ReferenceOp(turn);
  transform.options = TJXOPT_PERFECT;
  unsigned char* out = nullptr;
  unsigned long size = 0;
  if (tjTransform(tj.handle, jpeg.data(), jpeg.size(), 1, &out, &size, &transform, 0) != 0) {
    tjFree(out);
    return {};
  }
  std::vector<std::uint8_t> result(out, out + size);
  tjFree(out);
  return result;
}

struct Pixels {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgb;
};

Pixels Decode(std::vector<std::uint8_t> jpeg) {
  TjHandle tj(tjInitDecompress());
  Pixels pixels;
  int sampling = 0, colourspace = 0;
  if (tjDecompressHeader3(tj.handle, jpeg.data(), jpeg.size(), &pixels.width, &pixels.height, &sampling,
                          &colourspace) != 0)
    return {};
  pixels.rgb.resize(static_cast<std::size_t>(pixels.width) * pixels.height * 3);
  if (tjDecompress2(tj.handle, jpeg.data(), jpeg.size(), pixels.rgb.data(), pixels.width, 0, pixels.height, TJPF_RGB,
                    0) != 0)
    return {};
  return pixels;
}

const char* SamplingName(int sampling) {
  switch (sampling) {
    case TJSAMP_420: return "4:2:0";
    case TJSAMP_444: return "4:4:4";
    case TJSAMP_422: return "4:2:2";
    case TJSAMP_440: return "4:4:0";
    case TJSAMP_GRAY: return "grey";
  }
  return "?";
}

TEST(LosslessTurnTest, DecodesAsTheReferenceTransformForEveryLayoutAndTurn) {
  const std::string dir = picture_test::ScratchDir("LosslessTurnMatchesReference");
  struct Case {
    int sampling;
    bool progressive;
    int width, height;
    int orientation;
    int angle;
  };
  std::vector<Case> cases;
  // Every layout, each quarter turn, on a picture of whole MCUs.
  for (const int sampling : {TJSAMP_420, TJSAMP_444, TJSAMP_422, TJSAMP_440, TJSAMP_GRAY})
    for (const bool progressive : {false, true})
      for (const int angle : {90, 180, 270, -90}) cases.push_back({sampling, progressive, 96, 64, 1, angle});
  // Every orientation, so mirrors, transposes and transverses come up too.
  for (const int sampling : {TJSAMP_420, TJSAMP_422})
    for (int orientation = 2; orientation <= 8; ++orientation)
      for (const int angle : {90, 180}) cases.push_back({sampling, false, 64, 48, orientation, angle});
  // Partial blocks on a side that is not mirrored are kept as they are.
  cases.push_back({TJSAMP_420, false, 100, 64, 1, 90});
  cases.push_back({TJSAMP_422, true, 64, 70, 1, 270});
  // Partial blocks on a mirrored side: refused (past a full turn as well).
  cases.push_back({TJSAMP_GRAY, false, 60, 41, 1, 360 + 90});
  cases.push_back({TJSAMP_420, false, 100, 64, 1, 270});
  cases.push_back({TJSAMP_420, false, 96, 70, 1, 90});
  cases.push_back({TJSAMP_444, false, 100, 70, 1, 180});
  cases.push_back({TJSAMP_420, false, 100, 64, 5, 90});  // transpose is always whole

  int index = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << SamplingName(c.sampling) << (c.progressive ? " progressive " : " ") << c.width
                                    << "x" << c.height << " orientation " << c.orientation << " angle " << c.angle);
    std::vector<std::uint8_t> source = MakeJpeg(c.width, c.height, c.sampling, c.progressive);
    if (c.orientation != 1) source = WithOrientation(source, c.orientation);
    const picture::Turn turn =
        picture::Combine(picture::TurnForOrientation(c.orientation), picture::TurnForAngle(c.angle));
    const std::vector<std::uint8_t> reference = ReferenceTurn(source, turn);

    const std::string path = dir + "/turn" + std::to_string(index++) + ".jpg";
    picture_test::WriteBytes(path, source);
    std::string why;
    const bool turned = imagefx::RotateJpegLosslessly(path, c.angle, imagefx::FileWriter{}, &why);
    ASSERT_EQ(turned, !reference.empty()) << why;
    if (!turned) {
      EXPECT_EQ(picture_test::ReadBytes(path), source);
      continue;
    }
    const std::vector<std::uint8_t> ours = picture_test::ReadBytes(path);
    const auto info = picture::ProbePicture(ours);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->orientation, 1);
    const Pixels expected = Decode(reference);
    const Pixels got = Decode(ours);
    ASSERT_FALSE(expected.rgb.empty());
    EXPECT_EQ(got.width, expected.width);
    EXPECT_EQ(got.height, expected.height);
    EXPECT_TRUE(got.rgb == expected.rgb);
  }
}

TEST(LosslessTurnTest, TheExifBlockDescribesTheTurnedPicture) {
  const std::string dir = picture_test::ScratchDir("LosslessTurnExif");
  // Orientation 3 (upside down) and the pixel size 96 x 64 in the Exif
  // directory, as a camera writes them; a thumbnail directory follows.
  const std::vector<std::uint8_t> exif = {
      'E', 'x', 'i', 'f', 0, 0, 'M', 'M', 0, 42, 0, 0, 0, 8,        // big-endian TIFF, directory at 8
      0, 2,                                                          // two entries
      0x01, 0x12, 0, 3, 0, 0, 0, 1, 0, 3, 0, 0,                      // orientation 3
      0x87, 0x69, 0, 4, 0, 0, 0, 1, 0, 0, 0, 38,                     // Exif directory at 38
      0, 0, 0, 68,                                                   // thumbnail directory at 68
      0, 2,                                                          // Exif directory: two entries
      0xA0, 0x02, 0, 3, 0, 0, 0, 1, 0, 96, 0, 0,                     // width 96 (SHORT)
      0xA0, 0x03, 0, 4, 0, 0, 0, 1, 0, 0, 0, 64,                     // height 64 (LONG)
      0, 0, 0, 0,                                                    // no further directory
      0, 0, 0, 0, 0, 0,                                              // thumbnail directory: none
  };
  std::vector<std::uint8_t> jpeg = MakeJpeg(96, 64, TJSAMP_420, false);
  std::vector<std::uint8_t> segment = {0xFF, 0xE1, 0, static_cast<std::uint8_t>(exif.size() + 2)};
  segment.insert(segment.end(), exif.begin(), exif.end());
  jpeg.insert(jpeg.begin() + 2, segment.begin(), segment.end());
  const std::string path = dir + "/camera.jpg";
  picture_test::WriteBytes(path, jpeg);
  std::string why;
  ASSERT_TRUE(imagefx::RotateJpegLosslessly(path, 90, imagefx::FileWriter{}, &why)) << why;
  const auto info = picture::ProbePicture(picture_test::ReadBytes(path));
  ASSERT_TRUE(info);
  EXPECT_EQ(info->width, 64);
  EXPECT_EQ(info->height, 96);
  EXPECT_EQ(info->orientation, 1);
  EXPECT_EQ(picture_test::ExifTextOfFile(path, EXIF_TAG_PIXEL_X_DIMENSION), "64");
  EXPECT_EQ(picture_test::ExifTextOfFile(path, EXIF_TAG_PIXEL_Y_DIMENSION), "96");
  const auto meta = picture::ReadJpegMetadata(picture_test::ReadBytes(path));
  ASSERT_GE(meta.exif.size(), 64u);
  EXPECT_EQ(std::vector<std::uint8_t>(meta.exif.begin() + 34, meta.exif.begin() + 38),
            (std::vector<std::uint8_t>{0, 0, 0, 0}));  // the thumbnail link is cut
}

TEST(LosslessTurnTest, AWriterGivenTheContentGetsTheSameResult) {
  const std::string dir = picture_test::ScratchDir("LosslessTurnThroughWriter");
  const std::vector<std::uint8_t> source = MakeJpeg(64, 48, TJSAMP_420, false);
  const std::string streamed = dir + "/streamed.jpg";
  picture_test::WriteBytes(streamed, source);
  ASSERT_TRUE(imagefx::RotateJpegLosslessly(streamed, 90, imagefx::FileWriter{}, nullptr));
  std::string received;
  const std::string whole = dir + "/whole.jpg";
  picture_test::WriteBytes(whole, source);
  ASSERT_TRUE(imagefx::RotateJpegLosslessly(
      whole, 90,
      [&](const std::string&, std::string_view content, std::string*) {
        received.assign(content);
        return true;
      },
      nullptr));
  EXPECT_EQ(std::vector<std::uint8_t>(received.begin(), received.end()), picture_test::ReadBytes(streamed));
  EXPECT_EQ(picture_test::ReadBytes(whole), source);  // the writer was told, the file left to it
}

TEST(LosslessTurnTest, UnreadableFilesAreRefusedAndLeftAlone) {
  const std::string dir = picture_test::ScratchDir("LosslessTurnUnreadable");
  std::vector<std::uint8_t> cut = MakeJpeg(64, 48, TJSAMP_420, false);
  cut.resize(cut.size() * 2 / 3);  // the headers survive, the last rows do not
  const struct {
    const char* name;
    std::vector<std::uint8_t> bytes;
  } files[] = {{"empty.jpg", {}}, {"text.jpg", {'h', 'e', 'l', 'l', 'o'}}, {"header.jpg", {0xFF, 0xD8, 0xFF}}};
  for (const auto& f : files) {
    const std::string path = dir + "/" + f.name;
    picture_test::WriteBytes(path, f.bytes);
    std::string why;
    EXPECT_FALSE(imagefx::RotateJpegLosslessly(path, 90, imagefx::FileWriter{}, &why)) << f.name;
    EXPECT_FALSE(why.empty()) << f.name;
    EXPECT_EQ(picture_test::ReadBytes(path), f.bytes) << f.name;
  }
  std::string why;
  EXPECT_FALSE(imagefx::RotateJpegLosslessly(dir + "/missing.jpg", 90, imagefx::FileWriter{}, &why));
  // A cut file turns like the reference's reading of it: missing blocks flat.
  const std::string path = dir + "/cut.jpg";
  picture_test::WriteBytes(path, cut);
  ASSERT_TRUE(imagefx::RotateJpegLosslessly(path, 90, imagefx::FileWriter{}, &why)) << why;
  EXPECT_EQ(Decode(picture_test::ReadBytes(path)).width, 48);
}

}  // namespace lossless_turn_test
