// Loading pictures: every generated format and depth, bad input refused
// before anything large is allocated, Exif orientation applied, and the
// metadata read from and written to each format.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <gif_lib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <future>
#include <optional>

#include "platform/picture/exif_block.h"
#include "platform/picture/picture_file.h"
#include "picture_fixtures.h"
#include "platform/gdi/gif_codec.h"

namespace {

using namespace picture;
using picture_test::Fixture;
using picture_test::Quadrants;

// Each row holds a fixture, the format and bit depth it must be detected as, and the quadrant
// colours Quadrants must report. An empty quadrants string sends the row to the grey check
// instead.
struct LoadCase {
  const char* file;
  int format;
  int bits;
  const char* quadrants;  // empty: not a colour picture
};

// Every fixture is 64 x 48, so the size check shared by all rows also shows that no decoder
// swapped or scaled the dimensions.
TEST(PictureLoad, EveryGeneratedFormatAndDepthLoadsUpright) {
  const LoadCase cases[] = {
      {"quad.png", kFormatPng, 24, "RGBW"},          {"quad_rgba.png", kFormatPng, 32, "RGBW"},
      {"quad_gray16.png", kFormatPng, 16, ""},       {"quad_bgr24.bmp", kFormatBmp, 24, "RGBW"},
      {"quad_bgra.bmp", kFormatBmp, 32, "RGBW"},     {"quad_pal8.bmp", kFormatBmp, 8, "RGBW"},
      {"quad_monob.bmp", kFormatBmp, 1, ""},         {"quad.gif", kFormatGif, 8, "RGBW"},
      {"quad.jpg", kFormatJpeg, 24, "RGBW"},         {"quad_progressive.jpg", kFormatJpeg, 24, "RGBW"},
  };
  for (const LoadCase& c : cases) {
    SCOPED_TRACE(c.file);
    std::string error;
    const auto loaded = LoadPictureFile(Fixture(c.file), {}, &error);
    ASSERT_TRUE(loaded) << error;
    EXPECT_EQ(loaded->info.format, c.format);
    EXPECT_EQ(loaded->info.bits_per_pixel, c.bits);
    EXPECT_EQ(loaded->pixels.width(), 64);
    EXPECT_EQ(loaded->pixels.height(), 48);
    // This tests the first character, so the branch is taken only for a non-empty string.
    if (*c.quadrants) {
      EXPECT_EQ(Quadrants(loaded->pixels), c.quadrants);
    } else {
      // Grey and black-and-white pictures stay grey.
      const auto p = picture_test::At(loaded->pixels, 3 * 64 / 4, 3 * 48 / 4);
      EXPECT_EQ(p.r, p.g);
      EXPECT_EQ(p.g, p.b);
      EXPECT_GT(p.r, 200);  // the white quadrant
    }
  }
}

TEST(PictureLoad, JpegInformationCarriesSamplingAndQuality) {
  const auto info = ProbePicture(picture_test::ReadBytes(Fixture("photo_1024x768.jpg")));
  ASSERT_TRUE(info);
  EXPECT_EQ(info->width, 1024);
  EXPECT_EQ(info->height, 768);
  // Sampling factors of 2 in both directions mean the chroma is halved each way, which is 4:2:0.
  EXPECT_EQ(info->h_sampling, 2);
  EXPECT_EQ(info->v_sampling, 2);
  EXPECT_GT(info->jpeg_quality, 50);
  const auto progressive = ProbePicture(picture_test::ReadBytes(Fixture("quad_progressive.jpg")));
  ASSERT_TRUE(progressive);
  EXPECT_EQ(progressive->h_sampling, 1);  // 4:4:4
}

TEST(PictureLoad, QualityEstimateMatchesTheEncoderSetting) {
  // The estimate must give back the exact quality passed to EncodeJpeg at four settings, from low
  // to near the maximum, on a flat grey 32 x 32 surface.
  for (int quality : {30, 75, 90, 97}) {
    plat::Surface s(32, 32, 0xFF808080u);
    const auto bytes = plat::gdi::EncodeJpeg(s, {quality, 1, 72, 72});
    const auto info = ProbePicture(bytes);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->jpeg_quality, quality);
  }
}

TEST(PictureLoad, BadInputIsRefusedWithAReason) {
  const std::string dir = picture_test::ScratchDir("bad");
  const auto photo = picture_test::ReadBytes(Fixture("photo_1024x768.jpg"));
  // A bitmap header declaring 100000 x 100000 pixels over a few bytes.
  std::vector<std::uint8_t> huge(64, 0);
  huge[0] = 'B';
  huge[1] = 'M';
  // Each pair is a byte offset and a 32-bit value, copied in the machine's byte order. At 24 bits
  // per pixel, 100000 x 100000 would need 3 x 10^10 bytes of pixels, so the loader has to refuse
  // from the header alone.
  const std::uint32_t fields[][2] = {{14, 40}, {18, 100000}, {22, 100000}, {10, 54}};
  for (const auto& f : fields) std::memcpy(huge.data() + f[0], &f[1], 4);
  huge[26] = 1;
  huge[28] = 24;
  // A third of the photo keeps the headers but loses most of the compressed data.
  const std::vector<std::uint8_t> truncated(photo.begin(), photo.begin() + static_cast<std::ptrdiff_t>(photo.size() / 3));
  const std::string text = "this is not a picture";
  const struct {
    const char* name;
    std::vector<std::uint8_t> bytes;
  } cases[] = {
      {"empty.jpg", {}},
      {"truncated.jpg", truncated},
      {"huge.bmp", huge},
      {"text.jpg", {text.begin(), text.end()}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = dir + "/" + c.name;
    picture_test::WriteBytes(path, c.bytes);
    std::string error;
    EXPECT_FALSE(LoadPictureFile(path, {}, &error));
    // Every refusal must come with a non-empty reason.
    EXPECT_FALSE(error.empty());
  }
  std::string error;
  EXPECT_FALSE(LoadPictureFile(dir + "/missing.png", {}, &error));
  // When the file is missing, the reason must name it.
  EXPECT_NE(error.find("missing.png"), std::string::npos);
}

// Small files are read into the heap, large ones into pages mapped at once:
// either way every byte comes back, and a folder is refused.
TEST(PictureLoad, FilesAreReadWholeAtEverySize) {
  const std::string dir = picture_test::ScratchDir("sizes");
  // Sizes run from one byte to just over 3 MiB, with a pair one byte apart at 256 KiB.
  for (const std::size_t size : {std::size_t{1}, std::size_t{4096}, std::size_t{256 * 1024 - 1},
                                 std::size_t{256 * 1024}, std::size_t{3 * 1024 * 1024 + 7}}) {
    SCOPED_TRACE(size);
    std::vector<std::uint8_t> bytes(size);
    // The i >> 9 term shifts the pattern every 512 bytes, so a 512-byte block read back from the
    // wrong place compares unequal.
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<std::uint8_t>(i * 7 + (i >> 9));
    const std::string path = dir + "/bytes.bin";
    picture_test::WriteBytes(path, bytes);
    std::optional<PictureBytes> read = ReadPictureFile(path);
    ASSERT_TRUE(read);
    // The optional still holds a value after the move, so read-> is valid. It must hold an emptied
    // PictureBytes, while the moved-to value holds every byte.
    PictureBytes moved = std::move(*read);
    EXPECT_TRUE(read->empty());
    ASSERT_EQ(moved.size(), size);
    EXPECT_TRUE(std::equal(moved.begin(), moved.end(), bytes.begin()));
  }
  std::string error;
  // A directory passed as the path must fail and fill in the error.
  EXPECT_FALSE(ReadPictureFile(dir, &error));
  EXPECT_FALSE(error.empty());
}

TEST(PictureLoad, FormatComesFromTheContentNotTheName) {
  const std::string dir = picture_test::ScratchDir("named");
  // PNG bytes saved under a .jpg name, so detection has to go by the content.
  picture_test::WriteBytes(dir + "/really_png.jpg", picture_test::ReadBytes(Fixture("quad.png")));
  const auto loaded = LoadPictureFile(dir + "/really_png.jpg");
  ASSERT_TRUE(loaded);
  EXPECT_EQ(loaded->info.format, kFormatPng);
  EXPECT_EQ(Quadrants(loaded->pixels), "RGBW");
}

TEST(PictureLoad, EveryExifOrientationShowsTheSameUprightPicture) {
  // Each orient_N fixture must report orientation N and still load as the same upright 64 x 48
  // RGBW picture.
  for (int o = 1; o <= 8; ++o) {
    SCOPED_TRACE(o);
    const auto loaded = LoadPictureFile(Fixture("orient_" + std::to_string(o) + ".jpg"));
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->info.orientation, o);
    EXPECT_EQ(loaded->pixels.width(), 64);
    EXPECT_EQ(loaded->pixels.height(), 48);
    EXPECT_EQ(Quadrants(loaded->pixels), "RGBW");
  }
}

// The orientation is read from the main picture's directory, in either byte
// order; a malformed or out-of-range tag, one in the thumbnail's directory
// only, or a directory running past the block reads as upright.
TEST(ExifBlock, OrientationIsReadFromTheMainDirectoryOnly) {
  // A TIFF block: header, a first directory of `entries` entries, a link to a
  // second directory with one orientation entry of value 8.
  struct Entry {
    // One 12-byte directory entry. put_entry writes the 16-bit value followed by a zero 16-bit
    // word to fill the 4-byte value slot.
    std::uint16_t tag, type;
    std::uint32_t count;
    std::uint16_t value;
  };
  // Builds a TIFF stream in the chosen byte order. A non-zero cut drops that many bytes from the
  // end, truncating the stream.
  const auto block = [](bool little, std::vector<Entry> entries, std::size_t cut = 0) {
    std::vector<std::uint8_t> b;
    const auto put16 = [&](std::uint32_t v) {
      b.push_back(static_cast<std::uint8_t>(little ? v & 0xFF : v >> 8));
      b.push_back(static_cast<std::uint8_t>(little ? v >> 8 : v & 0xFF));
    };
    const auto put32 = [&](std::uint32_t v) {
      // A 32-bit value is written as two 16-bit halves, low half first when little-endian and high
      // half first otherwise.
      if (little) { put16(v & 0xFFFF); put16(v >> 16); } else { put16(v >> 16); put16(v & 0xFFFF); }
    };
    const auto put_entry = [&](const Entry& e) {
      put16(e.tag);
      put16(e.type);
      put32(e.count);
      put16(e.value);
      put16(0);
    };
    b.insert(b.end(), little ? std::initializer_list<std::uint8_t>{'I', 'I'} : std::initializer_list<std::uint8_t>{'M', 'M'});
    put16(42);
    // The first directory starts at offset 8, right after the 8-byte header.
    put32(8);
    put16(static_cast<std::uint32_t>(entries.size()));
    for (const Entry& e : entries) put_entry(e);
    // The link points just past its own 4 bytes. With one entry it is written at 8 + 2 + 12 = 22,
    // so the second directory starts at 26.
    put32(static_cast<std::uint32_t>(b.size() + 4));
    put16(1);
    // The second directory holds orientation 8, so a reader that followed the link would report 8
    // where 1 is expected.
    put_entry({0x0112, 3, 1, 8});
    put32(0);
    if (cut) b.resize(b.size() - cut);
    return b;
  };
  // This entry is not an orientation tag. It sits before or after the orientation entry, so the
  // reader has to scan the directory rather than read only its first entry.
  const Entry make{0x010F, 2, 4, 0};
  // In the "directory cut short" case the block is 56 bytes: 8 header, 2 count, 24 for two
  // entries, 4 link and 18 for the second directory. Removing 30 leaves 26 bytes, which ends
  // inside the orientation entry at bytes 22 to 33.
  const struct {
    const char* name;
    std::vector<std::uint8_t> tiff;
    int expected;
  } cases[] = {
      {"little-endian 6", block(true, {make, {0x0112, 3, 1, 6}}), 6},
      {"big-endian 3", block(false, {{0x0112, 3, 1, 3}, make}), 3},
      {"out of range", block(true, {{0x0112, 3, 1, 9}}), 1},
      {"not a SHORT", block(true, {{0x0112, 4, 1, 6}}), 1},
      {"no values", block(false, {{0x0112, 3, 0, 6}}), 1},
      {"only in the thumbnail's directory", block(true, {make}), 1},
      {"directory cut short", block(true, {make, {0x0112, 3, 1, 6}}, 30), 1},
      {"not TIFF", {'X', 'X', 0, 42, 0, 0, 0, 8, 0, 0}, 1},
  };
  for (const auto& c : cases) EXPECT_EQ(ReadExifOrientation(c.tiff), c.expected) << c.name;
}

TEST(PictureLoad, JpegScaleIsTheSmallestThatStillCoversTheWantedSize) {
  // 4032 / 8 = 504 and 3024 / 8 = 378 still cover 320 x 240, so the scale is 8. For 640 x 480, 504
  // falls short, so it is 4. For 1920 x 1080, 4032 / 4 = 1008 falls short, so it is 2. A wanted
  // size of 0 x 0 gives 1 (full size), not the largest reduction.
  EXPECT_EQ(JpegScaleFor(4032, 3024, 320, 240), 8);
  EXPECT_EQ(JpegScaleFor(4032, 3024, 640, 480), 4);
  EXPECT_EQ(JpegScaleFor(4032, 3024, 1920, 1080), 2);
  EXPECT_EQ(JpegScaleFor(4032, 3024, 4000, 1), 1);
  EXPECT_EQ(JpegScaleFor(4032, 3024, 0, 0), 1);
  LoadOptions options;
  options.min_width = 120;
  options.min_height = 90;
  const auto small = LoadPictureFile(Fixture("photo_1024x768.jpg"), options);
  ASSERT_TRUE(small);
  // 1024 / 8 = 128 and 768 / 8 = 96 cover 120 x 90, so the photo is decoded at one eighth.
  EXPECT_EQ(small->pixels.width(), 128);
  EXPECT_EQ(Quadrants(small->pixels), "RGBW");
}

TEST(PictureMetadataTest, JpegMetadataSurvivesEachTargetFormat) {
  const auto source = LoadPictureFile(Fixture("photo_o6.jpg"));
  ASSERT_TRUE(source);
  ASSERT_FALSE(source->metadata.exif.empty());
  EXPECT_EQ(picture_test::ExifText(source->metadata.exif, EXIF_TAG_MAKE), "Marivel");
  PictureMetadata kept = source->metadata;
  kept.xmp = {'<', 'x', '/', '>'};
  // A JPEG segment length is 16 bits, at most 65535, so 70000 bytes of ICC data must be split
  // across segments and joined again on reading.
  kept.icc = std::vector<std::uint8_t>(70000, 7);  // two APP2 parts
  // The loaded pixels are already upright, so the orientation kept with them must become 1, as
  // checked next, or a reader would turn them a second time.
  ASSERT_TRUE(NormaliseExif(kept.exif, true));
  EXPECT_EQ(ReadExifOrientation(kept.exif), 1);

  for (int format : {kFormatJpeg, kFormatPng}) {
    SCOPED_TRACE(format);
    SaveOptions options;
    options.format = format;
    options.metadata = &kept;
    const auto bytes = EncodePicture(source->pixels, options);
    ASSERT_FALSE(bytes.empty());
    const auto back = DecodePicture(bytes);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->info.orientation, 1);
    EXPECT_EQ(Quadrants(back->pixels), "BRWG");  // the upright picture, stored upright
    EXPECT_EQ(picture_test::ExifText(back->metadata.exif, EXIF_TAG_MAKE), "Marivel");
    EXPECT_EQ(picture_test::ExifText(back->metadata.exif, EXIF_TAG_DATE_TIME_ORIGINAL), "2021:06:07 08:09:10");
    EXPECT_EQ(back->metadata.xmp, kept.xmp);
    EXPECT_EQ(back->metadata.icc, kept.icc);
    EXPECT_EQ(back->metadata.comments, kept.comments);
  }
}

TEST(GifCodec, RoundTripKeepsColoursTransparencyAndComments) {
  // A red 40 x 30 surface with a fully transparent 10 x 10 top-left corner. The 600-character
  // comment is longer than GIF's 255-byte data sub-blocks, so it must be split on writing and
  // joined on reading.
  plat::Surface s(40, 30, 0xFFFF0000u);
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 10; ++x) s.set_pixel(x, y, 0x00000000u);
  const std::string long_comment(600, 'c');
  const auto bytes = plat::gdi::EncodeGif(s, {"first", long_comment});
  ASSERT_FALSE(bytes.empty());
  std::vector<std::string> comments;
  const auto back = plat::gdi::DecodeGif(bytes, nullptr, &comments);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->pixel(0, 0) >> 24, 0u);
  EXPECT_EQ(back->pixel(20, 20), 0xFFFF0000u);
  EXPECT_EQ(comments, (std::vector<std::string>{"first", long_comment}));
}

TEST(GifCodec, InterlacedRowsComeBackInOrder) {
  // Eight rows, row y coloured y * 30, written in the four interlace passes.
  std::vector<std::uint8_t> out;
  int code = 0;
  // The write callback appends each chunk to the vector passed as user data, so the whole file is
  // built in memory.
  GifFileType* gif = EGifOpen(&out, [](GifFileType* g, const GifByteType* d, int n) {
    auto* v = static_cast<std::vector<std::uint8_t>*>(g->UserData);
    v->insert(v->end(), d, d + n);
    return n;
  }, &code);
  ASSERT_TRUE(gif);
  GifColorType colours[8];
  for (int i = 0; i < 8; ++i) colours[i] = {static_cast<GifByteType>(i * 30), 0, 0};
  ColorMapObject* map = GifMakeMapObject(8, colours);
  EGifSetGifVersion(gif, true);
  ASSERT_EQ(EGifPutScreenDesc(gif, 4, 8, 8, 0, map), GIF_OK);
  ASSERT_EQ(EGifPutImageDesc(gif, 0, 0, 4, 8, true, nullptr), GIF_OK);
  // The four interlace passes take every 8th row from 0, every 8th from 4, every 4th from 2 and
  // every 2nd from 1. For eight rows that gives 0, 4, 2, 6, 1, 3, 5, 7.
  for (int row : {0, 4, 2, 6, 1, 3, 5, 7}) {
    GifPixelType line[4] = {static_cast<GifPixelType>(row), static_cast<GifPixelType>(row),
                            static_cast<GifPixelType>(row), static_cast<GifPixelType>(row)};
    ASSERT_EQ(EGifPutLine(gif, line, 4), GIF_OK);
  }
  EGifCloseFile(gif, &code);
  GifFreeMapObject(map);
  const auto back = plat::gdi::DecodeGif(out);
  ASSERT_TRUE(back);
  // Row y must come back with red y * 30, which proves the decoder put each pass's rows back in
  // place.
  for (int y = 0; y < 8; ++y) EXPECT_EQ(picture_test::At(*back, 2, y).r, y * 30) << y;
}

// Only regular files are pictures: a named pipe without a writer, endless
// /dev/zero and a folder are refused at once. A load that waited on the pipe
// anyway is released by opening its other end.
TEST(PictureLoad, NamedPipesDevicesAndFoldersAreRefusedWithoutWaiting) {
  // The process id in the name keeps test runs that share the temporary directory apart.
  const std::string folder = std::filesystem::temp_directory_path() / ("picture-fifo-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  const std::string pipe = folder + "/photo.jpg";
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  for (const std::string& path : {pipe, std::string("/dev/zero"), folder}) {
    SCOPED_TRACE(path);
    std::string error;
    // The load runs on another thread so that a blocking open or read cannot hang the test; it
    // gets 30 seconds.
    auto load = std::async(std::launch::async, [&] { return LoadPictureFile(path, {}, &error).has_value(); });
    const bool returned = load.wait_for(std::chrono::seconds(30)) == std::future_status::ready;
    if (!returned) {
      // Opening the FIFO read-write and non-blocking gives a stuck reader a writer. Closing it at
      // once then gives end-of-file, so load.get() below does not wait forever.
      const int release = ::open(pipe.c_str(), O_RDWR | O_NONBLOCK);
      if (release >= 0) ::close(release);
    }
    EXPECT_TRUE(returned);
    EXPECT_FALSE(load.get());
    EXPECT_FALSE(error.empty());
  }
  std::filesystem::remove_all(folder);
}

}  // namespace
