// Editing through the controller on the real picture component: rotation
// steps, adjustments and the modified mark, working copies of photos on a
// removable drive, and lossless turning when only the rotation changed.
#include "tests/corebridge/photo/photo_test_support.h"

#include <cerrno>

#include "platform/sys/atomic_file.h"

namespace photo_test {
namespace {

std::string Bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

struct JpegLayout {
  std::vector<int> markers;          // up to the start of scan
  std::vector<std::string> tables;   // DQT payloads
  int width = 0, height = 0;
};

JpegLayout ReadLayout(const std::string& bytes) {
  JpegLayout layout;
  std::size_t at = 2;  // after SOI
  while (at + 4 <= bytes.size() && static_cast<unsigned char>(bytes[at]) == 0xFF) {
    const int marker = static_cast<unsigned char>(bytes[at + 1]);
    const std::size_t length =
        (static_cast<unsigned char>(bytes[at + 2]) << 8) | static_cast<unsigned char>(bytes[at + 3]);
    layout.markers.push_back(marker);
    const std::string payload = bytes.substr(at + 4, length - 2);
    if (marker == 0xDB) layout.tables.push_back(payload);
    if (marker == 0xC0 || marker == 0xC2) {
      layout.height = (static_cast<unsigned char>(payload[1]) << 8) | static_cast<unsigned char>(payload[2]);
      layout.width = (static_cast<unsigned char>(payload[3]) << 8) | static_cast<unsigned char>(payload[4]);
    }
    if (marker == 0xDA) break;
    at += 2 + length;
  }
  return layout;
}

std::vector<std::string> FilesIn(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

TEST_F(PhotoTest, RotationStepsWrapAndAdjustmentsMarkThePhoto) {
  Enter();
  FillPhotos(1);
  Photo().m_nCurrentPhoto = 0;
  PhotoRecord& r = Photo().m_vecPhotos[0];
  ASSERT_EQ(Act("Photo Rotate Left"), S_OK);
  EXPECT_EQ(r.nRotation, 270);
  ASSERT_EQ(Act("Photo Rotate Right"), S_OK);
  ASSERT_EQ(Act("Photo Rotate Right"), S_OK);
  EXPECT_EQ(r.nRotation, 90);
  EXPECT_EQ(Modes(), (std::vector<WPARAM>{10, 11, 11}));
  EXPECT_EQ(r.bModified, 0) << "a rotation alone is no adjustment";

  ASSERT_EQ(Act("Photo Contrast Right"), S_OK);
  EXPECT_EQ(r.nContrast, 60);
  EXPECT_EQ(r.bModified, 1) << "the contrast alone marks the photo";
  ASSERT_EQ(Act("Photo Contrast Left"), S_OK);
  EXPECT_EQ(r.bModified, 0) << "back to neutral";
  // The limits: a step is refused only once the value lies past them.
  r.nSharpness = 90;
  EXPECT_EQ(Act("Photo Sharpness Right"), S_OK);
  EXPECT_EQ(r.nSharpness, 100);
  EXPECT_EQ(Act("Photo Sharpness Right"), E_FAIL);
  r.nHue = 5;
  EXPECT_EQ(Act("Photo Hue Left"), E_FAIL);
  Photo().m_nCurrentPhoto = 4;
  EXPECT_EQ(Act("Photo Rotate Left"), E_FAIL);
}

TEST_F(PhotoTest, EditsOfARemovableDrivesPhotoGoToOneWorkingCopy) {
  const std::string card = MadeFolder("card");
  volumes_->volumes.push_back(test_support::MountedVolume('E', DRIVE_REMOVABLE, card));
  const std::string original = WriteGradientJpeg(card + "/photo.jpg");
  const std::string before = Bytes(original);
  const std::string settings = Config().m_strSettingsFolder;
  ASSERT_FALSE(settings.empty());
  const auto settingsBefore = FilesIn(settings);

  Enter();
  Photo().m_vecPhotos = {Record(original)};
  Photo().m_nCurrentPhoto = 0;
  Photo().m_nPhotoState = 0;
  ASSERT_EQ(Act("Photo Edit View"), S_OK);
  // Half a turn: a lossless turn keeps the quantisation tables as they are
  // (a quarter turn would transpose them).
  ASSERT_EQ(Act("Photo Rotate Right"), S_OK);
  ASSERT_EQ(Act("Photo Rotate Right"), S_OK);
  ASSERT_EQ(Act("Photo Back"), S_OK) << "the edit view applies the pending edit";

  ASSERT_EQ(Photo().m_mapEditedCopies.count(original), 1u);
  const std::string copy = Photo().m_mapEditedCopies[original];
  EXPECT_EQ(fs::path(copy).parent_path(), fs::path(settings));
  EXPECT_EQ(fs::path(copy).filename(), "photo1.jpg");
  EXPECT_EQ(Bytes(original), before) << "the card's photo is untouched";
  EXPECT_EQ(fs::status(copy).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);
  // Turned without decoding: same tables and markers.
  const JpegLayout from = ReadLayout(before);
  const JpegLayout turned = ReadLayout(Bytes(copy));
  EXPECT_NE(Bytes(copy), before);
  EXPECT_EQ(turned.markers, from.markers);
  EXPECT_EQ(turned.tables, from.tables);
  EXPECT_EQ(turned.width, from.width);
  EXPECT_EQ(turned.height, from.height);
  const PhotoRecord& r = Photo().m_vecPhotos[0];
  EXPECT_EQ(r.nRotation, 0);
  EXPECT_EQ(r.bModified, 0);

  // A second edit goes to the same copy.
  const std::string firstCopy = Bytes(copy);
  Photo().m_nPhotoState = 4;
  Photo().m_vecViewHistory = {0};
  ASSERT_EQ(Act("Photo Brightness Right"), S_OK);
  ASSERT_EQ(Act("Photo Brightness Right"), S_OK);
  ASSERT_EQ(Act("Photo Back"), S_OK);
  EXPECT_EQ(Photo().m_mapEditedCopies[original], copy);
  EXPECT_NE(Bytes(copy), firstCopy) << "the adjustment was saved";
  EXPECT_EQ(Bytes(original), before);
  auto expected = settingsBefore;
  expected.push_back("photo1.jpg");
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(FilesIn(settings), expected) << "one copy, however often it is edited";
}

TEST_F(PhotoTest, AWorkingCopyNeverOverwritesAFileOfTheSameName) {
  const std::string card = MadeFolder("card");
  volumes_->volumes.push_back(test_support::MountedVolume('E', DRIVE_REMOVABLE, card));
  // A name with format characters is copied as it is.
  const std::string original = WriteJpeg(card + "/100%s%n.jpg", 0xFF808080u);
  const std::string settings = Config().m_strSettingsFolder;
  test_support::WriteFile(settings + "/100%s%n1.jpg", "someone else's");
  Enter();
  const std::string copy = system_->Photo().MakeEditableCopy(original);
  EXPECT_EQ(fs::path(copy).filename(), "100%s%n2.jpg");
  EXPECT_EQ(test_support::ReadFile(settings + "/100%s%n1.jpg"), "someone else's");
  EXPECT_EQ(Bytes(copy), Bytes(original));
  EXPECT_EQ(system_->Photo().MakeEditableCopy(original), copy);
  // A photo on a fixed, writable drive is edited in place.
  const std::string local = WriteJpeg(dir_ + "/local.jpg", 0xFF808080u);
  EXPECT_EQ(system_->Photo().MakeEditableCopy(local), local);
  // One marked read-only is copied, even for the super-user, whom the
  // permission check lets through.
  const std::string readOnly = WriteJpeg(dir_ + "/kept.jpg", 0xFF808080u);
  fs::permissions(readOnly, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  const std::string keptCopy = system_->Photo().MakeEditableCopy(readOnly);
  EXPECT_NE(keptCopy, readOnly);
  EXPECT_EQ(fs::path(keptCopy).parent_path(), fs::path(settings));
}

TEST_F(PhotoTest, AnEditThatCannotBeWrittenSaysWhy) {
  // The picture component's file writer fails as the disk would.
  const struct {
    const char* action;
    int error;
    std::string shown;
  } cases[] = {
      {"Photo Rotate Right", EROFS, "Rotation failed: the disk is read-only"},
      {"Photo Rotate Left", EACCES, "Rotation failed: permission denied"},
      {"Photo Brightness Right", ENOSPC, "Saving the picture failed: no space left on the disk"},
  };
  ComPtr<IImageFx> made;
  moduleCore_->QueryInterface(IID_IImageFx, reinterpret_cast<void**>(&made));
  ASSERT_TRUE(moduleCore_->pictures);
  int failure = 0;
  moduleCore_->pictures->SetEngineFactory([&failure] {
    auto engine = std::make_unique<imagefx::CImageEngine>();
    engine->SetFileWriter([&failure](const std::string&, std::string_view, std::string* why) {
      *why = plat::WriteFailureCause(failure);
      return false;
    });
    return engine;
  });
  Enter();
  const std::string photo = WriteGradientJpeg(dir_ + "/kept.jpg");
  const std::string before = Bytes(photo);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.action);
    failure = c.error;
    Photo().m_vecPhotos = {Record(photo)};
    Photo().m_nCurrentPhoto = 0;
    Photo().m_nPhotoState = 0;
    Photo().m_vecViewHistory.clear();
    ASSERT_EQ(Act("Photo Edit View"), S_OK);
    ASSERT_EQ(Act(c.action), S_OK);
    frame_.calls.clear();
    ASSERT_EQ(Act("Photo Back"), S_OK);
    std::vector<std::string> shown;
    for (const std::string& call : frame_.calls)
      if (call.rfind("ShowOsdText ", 0) == 0) shown.push_back(call.substr(0, call.rfind(" @")));
    EXPECT_EQ(shown, std::vector<std::string>{"ShowOsdText " + c.shown});
    EXPECT_EQ(Bytes(photo), before) << "the photo keeps its old look";
  }
}

TEST_F(PhotoTest, ATurnThatCouldNotBeSavedIsRefusedAndTheUserToldWhy) {
  // A photo marked read-only, one in a folder the user may not change (the
  // saved picture replaces the file there), and one on a disc.
  const std::string open = MadeFolder("open");
  const std::string markedPhoto = WriteGradientJpeg(open + "/marked.jpg");
  fs::permissions(markedPhoto, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  const std::string locked = MadeFolder("locked");
  const std::string lockedPhoto = WriteGradientJpeg(locked + "/kept.jpg");
  const std::string disc = MadeFolder("disc");
  const std::string discPhoto = WriteGradientJpeg(disc + "/on_disc.jpg");
  volumes_->volumes.push_back(test_support::MountedVolume('D', DRIVE_CDROM, disc));
  fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                              fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
  const struct {
    std::string photo;
    const char* why;
  } cases[] = {
      {markedPhoto, "PHOTO_TURN_FILE_READONLY"},
      {lockedPhoto, "PHOTO_TURN_FOLDER_READONLY"},
      {discPhoto, "PHOTO_TURN_DISK_READONLY"},
  };
  const std::string settings = Config().m_strSettingsFolder;
  const auto settingsBefore = FilesIn(settings);
  // The message the frame was asked to show, whatever its display time.
  const auto told = [&](const char* why) {
    const std::string shown = std::string("ShowOsdStringId ") + why + " @";
    return std::any_of(frame_.calls.begin(), frame_.calls.end(),
                       [&](const std::string& call) { return call.rfind(shown, 0) == 0; });
  };
  Enter();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.photo);
    const std::string before = Bytes(c.photo);
    Photo().m_vecPhotos = {Record(c.photo)};
    Photo().m_nCurrentPhoto = 0;
    Photo().m_nPhotoState = 0;
    Photo().m_vecViewHistory.clear();
    ASSERT_EQ(Act("Photo Fullscreen"), S_OK);
    frame_.calls.clear();
    // R: the photo is not turned on the screen, and the user hears why.
    EXPECT_EQ(Act("Photo Rotate Right"), E_FAIL);
    EXPECT_EQ(Act("Photo Rotate Left"), E_FAIL);
    EXPECT_EQ(Photo().m_vecPhotos[0].nRotation, 0);
    EXPECT_TRUE(told(c.why));
    // A turn made before the photo could no longer be saved is not kept in
    // a copy either: it is dropped, with the same word.
    Photo().m_vecPhotos[0].nRotation = 90;
    frame_.calls.clear();
    ASSERT_EQ(Act("Photo Back"), S_OK);
    EXPECT_TRUE(told(c.why));
    EXPECT_EQ(Photo().m_vecPhotos[0].nRotation, 0);
    EXPECT_EQ(Bytes(c.photo), before);
    EXPECT_TRUE(Photo().m_mapEditedCopies.empty());
  }
  EXPECT_EQ(FilesIn(settings), settingsBefore) << "no copy was made";
  fs::permissions(locked, fs::perms::owner_write, fs::perm_options::add);
}

}  // namespace
}  // namespace photo_test
