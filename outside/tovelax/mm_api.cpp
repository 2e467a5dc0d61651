/*
 * Routes the client's API calls to at most one open session: a DvdSession for DVD discs, folders,
 * images or a VIDEO_TS.IFO path, or a FileSession for video CD folders and single video files.
 * OpenSource classifies the path, clears the shared event queue and frame hub, and builds the
 * session; a non-null dvd_ or file_ always means a session opened successfully. Settings live in
 * settings_ and are handed to each new session; the DVD session keeps its own copy, so only
 * region, parental level and colour changes reach one already open. Window, caption and decoder
 * values are mostly just stored and read back.
 */
#include "outside/tovelax/mm_api.h"

#include <algorithm>
#include <cstring>
#include <filesystem>

#include "outside/tovelax/languages.h"
#include "outside/tovelax/media_kind.h"
#include "outside/tovelax/video_output.h"
#include "platform/sys/atomic_file.h"

namespace tovelax {
namespace fs = std::filesystem;

namespace {

// Any of these bits sends the path to DvdSession; OpenSource tests them before the video CD and
// file bits, so a path carrying several kinds is opened as a DVD.
constexpr std::uint32_t kDvdBits = kMediaDvdDisc | kMediaDvdFolder | kMediaDvdImage | kMediaDvdVideoTsIfo;
constexpr std::uint32_t kFileBits =
    kMediaVideoFileMpegPs | kMediaVideoFileMp4 | kMediaVideoFileMkv | kMediaVideoFileAvi | kMediaVideoFileOther;

// Copies the first sizeof(T) bytes with memcpy, so the client's buffer needs no alignment; a
// larger size is accepted and its extra bytes ignored, a smaller one or null fails.
template <typename T>
bool ReadValue(const void* value, std::uint32_t size, T* out) {
  if (!value || size < sizeof(T)) return false;
  std::memcpy(out, value, sizeof(T));
  return true;
}

// Size-query protocol: a null buffer only reports the size with kOk; a short buffer reports the
// size with kInvalidArg, e.g. an int32 with *size 2 gets *size 4; otherwise the value is copied
// and *size set.
template <typename T>
HRESULT WriteValue(const T& value, void* buffer, std::uint32_t* size) {
  if (!size) return kPointer;
  const std::uint32_t needed = sizeof(T);
  if (!buffer) {
    *size = needed;
    return kOk;
  }
  if (*size < needed) {
    *size = needed;
    return kInvalidArg;
  }
  std::memcpy(buffer, &value, sizeof(T));
  *size = needed;
  return kOk;
}

// Track files of a video CD folder, in order (MPEGAV/AVSEQnn.DAT or MPEG2/AVSEQnn.MPG).
std::vector<std::string> VideoCdTracks(const std::string& folder) {
  // Gathered from both sub-folders, then sorted as whole paths, since directory iteration order is
  // unspecified; two-digit track numbers make lexical order match track order.
  std::vector<std::string> tracks;
  for (const char* sub : {"MPEGAV", "MPEG2"}) {
    const std::string dir = FindChildNoCase(folder, sub);
    if (dir.empty()) continue;
    std::error_code ec;
    // The error_code overloads end the loop on an unreadable folder instead of throwing; entries
    // that are not regular files are skipped.
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
      if (it->is_regular_file()) tracks.push_back(it->path().string());
  }
  std::sort(tracks.begin(), tracks.end());
  return tracks;
}

// A VIDEO_TS.IFO path opens its containing folder, e.g. "/d/VIDEO_TS/VIDEO_TS.IFO" becomes
// "/d/VIDEO_TS"; every other DVD kind is opened as given.
std::string DvdRoot(const std::string& path, std::uint32_t bits) {
  if (bits & kMediaDvdVideoTsIfo) return fs::path(path).parent_path().string();
  return path;
}

}  // namespace

MMApi::MMApi() {
  // The new width and height are ignored; the client learns them afterwards through
  // GetNativeVideoSize.
  frames_.SetSizeListener([this](std::uint32_t, std::uint32_t) { events_.Push(kEvVideoSizeChange, 0, 0); });
}

// Close runs first so a DVD resume point is saved and the sessions are destroyed while the event
// queue and frame hub still exist.
MMApi::~MMApi() {
  Close();
  frames_.SetSizeListener(nullptr);
}

void MMApi::SetNotifyPoster(INotifyPoster* poster) {
  events_.SetPoster(poster);
  frames_.SetPoster(poster);
}

// ---------------------------------------------------------------------------
// Source.

HRESULT MMApi::Open(const char* path) { return OpenSource(path, false); }

// Flags of 0 open paused; any non-zero flags start playing, and plain Open never starts paused.
HRESULT MMApi::OpenEx(const char* path, std::uint32_t flags) { return OpenSource(path, flags == 0); }

HRESULT MMApi::OpenSource(const char* path, bool startPaused) {
  if (!path) return kPointer;
  // Closing first saves the previous DVD's resume point and ends its session before the queue and
  // frames are cleared, even if the new path then fails.
  Close();
  const auto bits = ClassifyMedia(path);
  if (!bits) return kFail;
  events_.Clear();
  frames_.Reset();
  mediaBits_ = *bits;
  // Stays kUnplayable when the path classifies but matches none of the three groups below.
  HRESULT hr = kUnplayable;
  if (*bits & kDvdBits) {
    dvd_ = std::make_unique<DvdSession>(events_, frames_, settings_);
    hr = dvd_->Open(DvdRoot(path, *bits), startPaused);
    // A failed session is dropped so that a non-null pointer always means an open source.
    if (Failed(hr)) dvd_.reset();
  } else if (*bits & (kMediaVcd | kMediaSvcd)) {
    auto tracks = VideoCdTracks(path);
    file_ = std::make_unique<FileSession>(events_, frames_, settings_);
    // A video CD folder without track files fails as kUnplayable without creating a playing
    // session.
    hr = tracks.empty() ? kUnplayable : file_->Open(std::move(tracks), startPaused);
    if (Failed(hr)) file_.reset();
  } else if (*bits & kFileBits) {
    file_ = std::make_unique<FileSession>(events_, frames_, settings_);
    hr = file_->Open({path}, startPaused);
    if (Failed(hr)) file_.reset();
  }
  // On failure no media kind is reported, matching the absent session.
  if (Failed(hr)) mediaBits_ = 0;
  return hr;
}

void MMApi::SaveResumePoint() {
  // Only DVD sessions are saved, and only when the client both turned saving on and named a
  // bookmark file.
  if (!dvd_ || !saveResumeAtClose_ || bookmarkPath_.empty()) return;
  const ResumeRecord record = dvd_->Position();
  // A position the session marks invalid is never written to the store.
  if (record.valid) BookmarkStore(bookmarkPath_).Put(ToBookmark(record));
}

HRESULT MMApi::Close() { return CloseWithRecord(nullptr); }

HRESULT MMApi::CloseWithRecord(ResumeRecord* resume) {
  // The position is read before the session is destroyed; with no DVD open the caller gets a
  // default record.
  if (resume) *resume = dvd_ ? dvd_->Position() : ResumeRecord{};
  const bool wasOpen = Opened();
  SaveResumePoint();
  dvd_.reset();
  file_.reset();
  saveResumeAtClose_ = false;
  mediaBits_ = 0;
  frames_.Reset();
  events_.Clear();  // what the client did not read is released now
  // kFalse tells the caller nothing was open; the teardown runs either way.
  return wasOpen ? kOk : kFalse;
}

HRESULT MMApi::SetProperty(std::uint32_t id, const void* value, std::uint32_t size) {
  std::int32_t number = 0;
  switch (id) {
    case kPropBookmarkFile: {
      if (!value || size == 0) return kPointer;
      const char* text = static_cast<const char*>(value);
      // strnlen bounds the read to size, so an unterminated buffer is not overrun; e.g. size 10
      // holding "a.dat" and a terminator gives "a.dat".
      bookmarkPath_.assign(text, strnlen(text, size));
      // The file is named once per session: clear what saves killed in an
      // earlier run left behind.
      plat::RemoveStaleTemporaryFiles(bookmarkPath_);
      return kOk;
    }
    case kPropSaveResumeAtClose:
      if (!ReadValue(value, size, &number)) return kInvalidArg;
      // Only exactly 1 turns saving on; 0, 2 or any other value turns it off.
      saveResumeAtClose_ = number == 1;
      return kOk;
    case kPropRegion: {
      RegionRecord region;
      if (!ReadValue(value, size, &region)) return kInvalidArg;
      // Regions 1 to 8 only; region 0, which means no check in PlayerSettings, cannot be set here.
      if (region.region < 1 || region.region > 8) return kInvalidArg;
      settings_.region = region;
      // The region is stored before the open disc is checked, so it is kept even when SetRegion
      // answers kWrongRegion.
      return dvd_ ? dvd_->SetRegion(region) : kOk;
    }
    case kPropParentalLevel:
      // Levels outside 1 to 8 are refused and leave the stored level unchanged.
      if (!ReadValue(value, size, &number) || number < 1 || number > 8) return kInvalidArg;
      settings_.parentalLevel = number;
      if (dvd_) dvd_->SetParentalLevel(number);
      return kOk;
    case kPropAutoPlay:
      if (!ReadValue(value, size, &number)) return kInvalidArg;
      settings_.autoPlay = number != 0;
      return kOk;
    case kPropHardwareDecoding:
      if (!ReadValue(value, size, &number)) return kInvalidArg;
      settings_.hardwareDecoding = number != 0;
      return kOk;
    case kPropAudioOutput:
      // 0 plays audio and 1 discards it; the DVD session already open keeps its own copy of the
      // old value.
      if (!ReadValue(value, size, &number) || number < 0 || number > 1) return kInvalidArg;
      settings_.discardAudio = number == 1;
      return kOk;
    default:
      return kInvalidArg;
  }
}

HRESULT MMApi::GetProperty(std::uint32_t id, void* buffer, std::uint32_t* size) {
  if (!size) return kPointer;
  switch (id) {
    case kPropFrameDib: {
      const auto frame = frames_.Latest();
      if (!frame) return kFail;
      const std::size_t needed = FrameDibSize(frame->width, frame->height);
      // Same size-query rule as WriteValue, except that with no decoded frame yet the call fails
      // with kFail before any size is reported.
      if (!buffer || *size < needed) {
        *size = static_cast<std::uint32_t>(needed);
        return buffer ? kInvalidArg : kOk;
      }
      // The picture is written at its native size, so needed matches what was checked above.
      if (!WriteDib24(*frame, frame->width, frame->height, buffer, *size)) return kFail;
      *size = static_cast<std::uint32_t>(needed);
      return kOk;
    }
    case kPropSaveResumeAtClose: return WriteValue<std::int32_t>(saveResumeAtClose_ ? 1 : 0, buffer, size);
    case kPropTitleCount:
      if (dvd_) return WriteValue<std::int32_t>(dvd_->TitleCount(), buffer, size);
      // File sessions report their tracks as titles, and 0 when nothing is open.
      return WriteValue<std::int32_t>(file_ ? static_cast<std::int32_t>(file_->TrackCount()) : 0, buffer, size);
    case kPropChapterCount:
      return WriteValue<std::int32_t>(dvd_ ? dvd_->ChapterCount() : 0, buffer, size);
    case kPropRegion: return WriteValue(settings_.region, buffer, size);
    case kPropParentalLevel: return WriteValue<std::int32_t>(settings_.parentalLevel, buffer, size);
    case kPropAutoPlay: return WriteValue<std::int32_t>(settings_.autoPlay ? 1 : 0, buffer, size);
    case kPropAudioOutput: return WriteValue<std::int32_t>(settings_.discardAudio ? 1 : 0, buffer, size);
    case kPropHardwareDecoding: return WriteValue<std::int32_t>(settings_.hardwareDecoding ? 1 : 0, buffer, size);
    case kPropDiscId:
      if (!dvd_) return kNotOpen;
      // Disc ids exist only for DVD sessions; file sessions answer kNotOpen.
      return WriteValue(dvd_->disc().id, buffer, size);
    default:
      return kInvalidArg;
  }
}

HRESULT MMApi::SetRegistryPath(const char* path) {
  if (!path) return kPointer;
  registryPath_ = path;
  return kOk;
}

HRESULT MMApi::GetMediaKind(const char* path, std::uint32_t* bits) {
  if (!path || !bits) return kPointer;
  const auto found = ClassifyMedia(path);
  if (!found) return kFail;
  *bits = *found;
  return kOk;
}

HRESULT MMApi::SetKeepDisplayAwake(std::int32_t on) {
  keepAwake_ = on;
  return kOk;
}

// ---------------------------------------------------------------------------
// Transport.

HRESULT MMApi::Play() { return OnOpened(&DvdSession::Play, &FileSession::Play); }
HRESULT MMApi::Pause() { return OnOpened(&DvdSession::Pause, &FileSession::Pause); }
HRESULT MMApi::Resume() { return OnOpened(&DvdSession::Resume, &FileSession::Resume); }
HRESULT MMApi::Stop() { return OnOpened(&DvdSession::Stop, &FileSession::Stop); }

HRESULT MMApi::NextChapter() {
  if (dvd_) return dvd_->NextChapter();
  if (file_) return file_->StepTrack(1);
  return kNotOpen;
}

HRESULT MMApi::PrevChapter() {
  if (dvd_) return dvd_->PrevChapter();
  if (file_) return file_->StepTrack(-1);
  return kNotOpen;
}

HRESULT MMApi::Scan(std::int32_t speed, bool backward) {
  return OnOpened(&DvdSession::Scan, &FileSession::Scan, speed, backward);
}

HRESULT MMApi::ForwardScan(std::int32_t speed) { return Scan(speed, false); }
HRESULT MMApi::BackwardScan(std::int32_t speed) { return Scan(speed, true); }

HRESULT MMApi::GetSpeed(std::int32_t* speed) {
  return ReadOpened(speed, [](auto& session) { return session.Speed(); });
}

HRESULT MMApi::PlayTitle(std::int32_t title) { return dvd_ ? dvd_->PlayTitle(title) : kNotOpen; }

HRESULT MMApi::PlayChapter(std::int32_t chapter) {
  if (dvd_) return dvd_->PlayChapter(chapter);
  // Chapters are 1-based and Track() is 0-based, so the step is the difference: with Track() 2 and
  // chapter 5 the session steps 5 - 1 - 2 = 2 tracks.
  if (file_) return file_->StepTrack(chapter - 1 - static_cast<int>(file_->Track()));
  return kNotOpen;
}

HRESULT MMApi::SelectByNumber(std::int32_t number) {
  if (dvd_) return dvd_->SelectByNumber(number);
  // Without a DVD the number is taken as a track through PlayChapter.
  return PlayChapter(number);
}

HRESULT MMApi::GetNumberRange(std::int32_t* lowest, std::int32_t* highest) {
  if (!lowest || !highest) return kPointer;
  if (dvd_) return dvd_->NumberRange(lowest, highest);
  if (!file_) return kNotOpen;
  *lowest = 1;
  *highest = static_cast<std::int32_t>(file_->TrackCount());
  return kOk;
}

// No number-entry state is kept; this only reports whether a source is open.
HRESULT MMApi::ClearNumberEntry() { return Opened() ? kOk : kNotOpen; }

HRESULT MMApi::ShowMenu(std::int32_t kind) { return dvd_ ? dvd_->ShowMenu(kind) : kNotOpen; }
HRESULT MMApi::SelectUpperButton() { return dvd_ ? dvd_->MoveButton(DvdSession::Move::kUp) : kNotOpen; }
HRESULT MMApi::SelectLowerButton() { return dvd_ ? dvd_->MoveButton(DvdSession::Move::kDown) : kNotOpen; }
HRESULT MMApi::SelectLeftButton() { return dvd_ ? dvd_->MoveButton(DvdSession::Move::kLeft) : kNotOpen; }
HRESULT MMApi::SelectRightButton() { return dvd_ ? dvd_->MoveButton(DvdSession::Move::kRight) : kNotOpen; }
HRESULT MMApi::ActivateButton() { return dvd_ ? dvd_->ActivateButton() : kNotOpen; }

// Window coordinates go through the destination rectangle to picture pixels.
bool MMApi::MapToPicture(std::int32_t* x, std::int32_t* y) {
  std::int32_t width = 0, height = 0;
  // Without a known native size no mapping is possible, and the caller answers kFail.
  if (Failed(GetNativeVideoSize(&width, &height))) return false;
  if (destination_.width <= 0 || destination_.height <= 0) return true;
  const std::int64_t dx = *x - destination_.left;
  const std::int64_t dy = *y - destination_.top;
  if (dx < 0 || dy < 0 || dx >= destination_.width || dy >= destination_.height) return false;
  *x = static_cast<std::int32_t>(dx * width / destination_.width);
  *y = static_cast<std::int32_t>(dy * height / destination_.height);
  return true;
}

HRESULT MMApi::SelectButtonAtPoint(std::int32_t x, std::int32_t y) {
  if (!dvd_) return kNotOpen;
  if (!MapToPicture(&x, &y)) return kFail;
  return dvd_->ButtonAtPoint(x, y, false);
}

HRESULT MMApi::ActivateButtonAtPoint(std::int32_t x, std::int32_t y) {
  if (!dvd_) return kNotOpen;
  if (!MapToPicture(&x, &y)) return kFail;
  return dvd_->ButtonAtPoint(x, y, true);
}

HRESULT MMApi::SetClosedCaptionMode(std::uint32_t mode) {
  // Only 0, 1 and 0x10001 are accepted; the mode is stored and not passed to a session.
  if (mode != 0 && mode != 1 && mode != 0x10001) return kInvalidArg;
  closedCaptions_ = mode;
  return kOk;
}

HRESULT MMApi::SelectAngle(std::int32_t angle) { return dvd_ ? dvd_->SelectAngle(angle) : kNotOpen; }

HRESULT MMApi::AcceptParentalLevelChange(std::uint32_t answer) {
  return dvd_ ? dvd_->AnswerParentalChange(answer) : kNotOpen;
}

HRESULT MMApi::GetTitleParentalLevels(std::int32_t title, std::uint32_t* mask) {
  if (!mask) return kPointer;
  if (!dvd_) return kNotOpen;
  *mask = dvd_->TitleParentalLevels(title);
  return kOk;
}

HRESULT MMApi::SaveBookmark(ResumeRecord* record) {
  if (!dvd_) return kNotOpen;
  const ResumeRecord position = dvd_->Position();
  if (record) *record = position;
  // An invalid position still fills the caller's record before kProhibited is returned.
  if (!position.valid) return kProhibited;
  if (bookmarkPath_.empty()) return kFail;
  // A failed write to the store surfaces as kFail.
  return BookmarkStore(bookmarkPath_).Put(ToBookmark(position)) ? kOk : kFail;
}

HRESULT MMApi::RestoreBookmark(ResumeRecord* record) {
  if (!dvd_) return kNotOpen;
  if (bookmarkPath_.empty()) return kFail;
  const auto mark = BookmarkStore(bookmarkPath_).Find(dvd_->disc().id);
  // kFalse means the store has no bookmark for this disc's id; nothing is played.
  if (!mark) return kFalse;
  const ResumeRecord position = ToRecord(*mark);
  if (record) *record = position;
  return dvd_->PlayFrom(position);
}

// ---------------------------------------------------------------------------
// Information.

HRESULT MMApi::GetCurrentAudio(std::int32_t* count, std::int32_t* current) {
  if (!count || !current) return kPointer;
  // File sessions report a single audio stream, index 0.
  if (dvd_) return dvd_->CurrentAudio(count, current);
  if (!file_) return kNotOpen;
  *count = 1;
  *current = 0;
  return kOk;
}

HRESULT MMApi::GetAudioAttributes(std::int32_t stream, AudioAttributes* attributes) {
  if (!attributes) return kPointer;
  return dvd_ ? dvd_->AudioAttributesOf(stream, attributes) : kNotOpen;
}

HRESULT MMApi::GetSubtitleState(std::int32_t* count, std::int32_t* current, std::int32_t* disabled) {
  if (!count || !current || !disabled) return kPointer;
  if (dvd_) return dvd_->SubtitleState(count, current, disabled);
  // File sessions report no subtitle streams, shown as disabled.
  if (!file_) return kNotOpen;
  *count = 0;
  *current = 0;
  *disabled = 1;
  return kOk;
}

HRESULT MMApi::IsSubtitleStreamEnabled(std::int32_t stream) {
  if (!dvd_) return kNotOpen;
  return dvd_->SubtitleEnabled(stream) ? kOk : kFalse;
}

HRESULT MMApi::GetSubtitleAttributes(std::int32_t stream, SubtitleAttributes* attributes) {
  if (!attributes) return kPointer;
  return dvd_ ? dvd_->SubtitleAttributesOf(stream, attributes) : kNotOpen;
}

HRESULT MMApi::GetDefaultAudioLanguage(std::uint32_t* language, std::uint32_t* isoCode) {
  if (!language) return kPointer;
  // The client's preferred ISO code wins; 0 falls back to the environment's, and the subtitle
  // default is the same language.
  const std::uint32_t iso = settings_.preferredLanguage ? settings_.preferredLanguage : PreferredIsoCode();
  *language = LanguageIdFromIso(iso);
  if (isoCode) *isoCode = iso;
  // The outputs are written even on failure; kFail means the ISO code maps to no language id,
  // leaving *language 0.
  return *language ? kOk : kFail;
}

HRESULT MMApi::GetDefaultSubtitleLanguage(std::uint32_t* language, std::uint32_t* isoCode) {
  return GetDefaultAudioLanguage(language, isoCode);
}

HRESULT MMApi::GetVideoAttributes(VideoAttributes* attributes) {
  if (!attributes) return kPointer;
  if (dvd_) return dvd_->VideoAttributesNow(attributes);
  const auto frame = frames_.Latest();
  // For file sessions the attributes come from the latest decoded frame, so before the first frame
  // this answers kNotOpen.
  if (!file_ || !frame) return kNotOpen;
  *attributes = {};
  attributes->width = frame->width;
  attributes->height = frame->height;
  // Square pixels: the ratio is the picture's own, reduced.
  std::uint32_t a = frame->width, b = frame->height;
  while (b) std::tie(a, b) = std::pair(b, a % b);
  attributes->aspectX = a ? frame->width / a : 0;
  attributes->aspectY = a ? frame->height / a : 0;
  return kOk;
}

HRESULT MMApi::GetTotalTitleTime(TitleTimeRecord* record) {
  if (!record) return kPointer;
  if (dvd_) return dvd_->TitleTime(record);
  if (!file_) return kNotOpen;
  *record = {};
  record->title = 1;
  record->chapters = static_cast<std::uint32_t>(file_->TrackCount());
  record->totalTime = file_->TotalTime();
  // File sessions always report 25 frames per second, whatever the stream's real rate.
  record->framesPerSecond = 25;
  return kOk;
}

HRESULT MMApi::GetCurrentTime(std::uint32_t* time) {
  return ReadOpened(time, [](auto& session) { return session.CurrentTime(); });
}

HRESULT MMApi::GetResumeInfo(std::uint32_t* available, std::uint32_t* time) {
  if (!available || !time) return kPointer;
  if (!dvd_) return kNotOpen;
  *available = 0;
  *time = 0;
  // Without a bookmark file the answer is no resume point, still with kOk.
  if (bookmarkPath_.empty()) return kOk;
  if (const auto mark = BookmarkStore(bookmarkPath_).Find(dvd_->disc().id)) {
    *available = 1;
    *time = mark->time;
  }
  return kOk;
}

HRESULT MMApi::GetDomain(std::int32_t* domain) {
  if (!domain) return kPointer;
  if (!dvd_) return kNotOpen;
  *domain = dvd_->Domain();
  return kOk;
}

HRESULT MMApi::GetTitleChapter(std::int32_t* title, std::int32_t* chapter) {
  if (!title || !chapter) return kPointer;
  if (dvd_) {
    dvd_->TitleChapter(title, chapter);
  } else if (file_) {
    *title = 1;
    *chapter = static_cast<std::int32_t>(file_->Track()) + 1;
  } else {
    return kNotOpen;
  }
  return kOk;
}

HRESULT MMApi::GetValidOperations(std::uint32_t* prohibitedMask) {
  if (!prohibitedMask) return kPointer;
  // File sessions prohibit no operation.
  if (dvd_) *prohibitedMask = dvd_->ProhibitedOps();
  else if (file_) *prohibitedMask = 0;
  else return kNotOpen;
  return kOk;
}

HRESULT MMApi::GetButtons(std::int32_t* count, std::int32_t* selected) {
  if (!count || !selected) return kPointer;
  if (!dvd_) return kNotOpen;
  dvd_->Buttons(count, selected);
  return kOk;
}

HRESULT MMApi::GetAngles(std::int32_t* count, std::int32_t* current) {
  if (!count || !current) return kPointer;
  if (!dvd_) return kNotOpen;
  dvd_->Angles(count, current);
  return kOk;
}

HRESULT MMApi::GetDiscRegionMask(std::uint32_t* mask) {
  if (!mask) return kPointer;
  if (!dvd_) return kNotOpen;
  *mask = dvd_->disc().refusedRegions;
  return kOk;
}

// ---------------------------------------------------------------------------
// Stream choice.

HRESULT MMApi::SelectAudioStream(std::int32_t stream, std::uint32_t) {
  if (dvd_) return dvd_->SelectAudio(stream);
  // File sessions accept only stream 0; any other stream is kInvalidArg, and with nothing open
  // kNotOpen.
  return file_ && stream == 0 ? kOk : (file_ ? kInvalidArg : kNotOpen);
}

HRESULT MMApi::SelectSubtitleStream(std::int32_t stream, std::uint32_t) {
  return dvd_ ? dvd_->SelectSubtitle(stream) : kNotOpen;
}

HRESULT MMApi::SetSubtitleDisplay(std::int32_t on, std::uint32_t) {
  return dvd_ ? dvd_->SetSubtitleDisplay(on != 0) : kNotOpen;
}

HRESULT MMApi::ReturnFromMenu(std::uint32_t) { return dvd_ ? dvd_->ReturnFromMenu() : kNotOpen; }

HRESULT MMApi::SetPreferredLanguage(std::uint32_t isoCode) {
  // 0 means the environment's language; a non-zero code must name a known language or is refused.
  if (isoCode != 0 && LanguageIdFromIso(isoCode) == 0) return kInvalidArg;
  settings_.preferredLanguage = isoCode;
  return kOk;
}

// ---------------------------------------------------------------------------
// Video window.

HRESULT MMApi::SetWindowStyle(std::int32_t style) { style_ = style; return kOk; }
HRESULT MMApi::GetWindowStyle(std::int32_t* style) { if (!style) return kPointer; *style = style_; return kOk; }
HRESULT MMApi::SetWindowStyleEx(std::int32_t style) { styleEx_ = style; return kOk; }
HRESULT MMApi::GetWindowStyleEx(std::int32_t* style) { if (!style) return kPointer; *style = styleEx_; return kOk; }
HRESULT MMApi::SetOwner(HWND owner) { owner_ = owner; return kOk; }
HRESULT MMApi::GetOwner(HWND* owner) { if (!owner) return kPointer; *owner = owner_; return kOk; }

HRESULT MMApi::SetMessageDrain(HWND drain) {
  drain_ = drain;
  // The drain window is also handed to the frame hub, not just stored.
  frames_.SetDrain(drain);
  return kOk;
}

HRESULT MMApi::SetVisible(std::int32_t visible) { visible_ = visible; return kOk; }
HRESULT MMApi::GetVisible(std::int32_t* visible) { if (!visible) return kPointer; *visible = visible_; return kOk; }
HRESULT MMApi::SetAutoShow(std::int32_t on) { autoShow_ = on; return kOk; }

HRESULT MMApi::SetDestinationPosition(std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height) {
  // A zero width or height is allowed and makes MapToPicture pass coordinates through unmapped.
  if (width < 0 || height < 0) return kInvalidArg;
  destination_ = {left, top, width, height};
  return kOk;
}

HRESULT MMApi::GetDestinationPosition(std::int32_t* left, std::int32_t* top, std::int32_t* width, std::int32_t* height) {
  if (!left || !top || !width || !height) return kPointer;
  *left = destination_.left;
  *top = destination_.top;
  *width = destination_.width;
  *height = destination_.height;
  return kOk;
}

HRESULT MMApi::SetSourcePosition(std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height) {
  // The source rectangle must be non-empty and start inside the picture's positive quadrant.
  if (left < 0 || top < 0 || width <= 0 || height <= 0) return kInvalidArg;
  source_ = {left, top, width, height};
  sourceSet_ = true;
  return kOk;
}

HRESULT MMApi::GetSourcePosition(std::int32_t* left, std::int32_t* top, std::int32_t* width, std::int32_t* height) {
  if (!left || !top || !width || !height) return kPointer;
  Rect source = source_;
  // With no explicit source the whole native picture is used; if the native size is unknown the
  // rectangle stays all zero and the call still answers kOk.
  if (!sourceSet_) {
    source = {};
    GetNativeVideoSize(&source.width, &source.height);
  }
  *left = source.left;
  *top = source.top;
  *width = source.width;
  *height = source.height;
  return kOk;
}

HRESULT MMApi::GetNativeVideoSize(std::int32_t* width, std::int32_t* height) {
  if (!width || !height) return kPointer;
  // The latest decoded frame wins; before the first frame a DVD falls back to the video attributes
  // the disc declares.
  if (const auto frame = frames_.Latest()) {
    *width = static_cast<std::int32_t>(frame->width);
    *height = static_cast<std::int32_t>(frame->height);
    return kOk;
  }
  VideoAttributes attributes;
  if (dvd_ && dvd_->VideoAttributesNow(&attributes) == kOk) {
    *width = static_cast<std::int32_t>(attributes.width);
    *height = static_cast<std::int32_t>(attributes.height);
    return kOk;
  }
  // kFail means a source is open but its size is not yet known.
  return Opened() ? kFail : kNotOpen;
}

HRESULT MMApi::SetBorderColor(std::uint32_t colour) { borderColour_ = colour; return kOk; }
HRESULT MMApi::GetBorderColor(std::uint32_t* colour) { if (!colour) return kPointer; *colour = borderColour_; return kOk; }

HRESULT MMApi::SetWindowPosition(std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height) {
  if (width < 0 || height < 0) return kInvalidArg;
  windowPosition_ = {left, top, width, height};
  return kOk;
}

HRESULT MMApi::GetWindowPosition(std::int32_t position[4]) {
  if (!position) return kPointer;
  position[0] = windowPosition_.left;
  position[1] = windowPosition_.top;
  position[2] = windowPosition_.width;
  position[3] = windowPosition_.height;
  return kOk;
}

HRESULT MMApi::SetWindowForeground(std::int32_t focus) { foreground_ = focus; return kOk; }
HRESULT MMApi::SetFullScreenMode(std::int32_t on) { fullScreen_ = on; return kOk; }
HRESULT MMApi::SetFrameSink(IFrameSink* sink) { frames_.SetSink(sink); return kOk; }

HRESULT MMApi::DeliverFrame() {
  Rect source{};
  // Reading through GetSourcePosition means an unset source delivers the whole native picture.
  GetSourcePosition(&source.left, &source.top, &source.width, &source.height);
  return frames_.Deliver(destination_, source, visible_ != 0) ? kOk : kFalse;
}

// ---------------------------------------------------------------------------
// Decoder.

HRESULT MMApi::SetDecoderProperty(std::uint32_t id, const void* value, std::uint32_t size) {
  if (id != kDecPropDomainHint) return kInvalidArg;
  // Only the domain hint is accepted; its value must fit the hint's type.
  return ReadValue(value, size, &domainHint_) ? kOk : kInvalidArg;
}

HRESULT MMApi::ResetDecoder() {
  // Only the frame hub is reset; the open session and its pipeline are untouched.
  frames_.Reset();
  return kOk;
}

HRESULT MMApi::SetAudioOutput(std::int32_t channels, std::int32_t passThrough) {
  // Only 2, 4 or 6 channels are accepted; pass-through is stored as given.
  if (channels != 2 && channels != 4 && channels != 6) return kInvalidArg;
  audioChannels_ = channels;
  passThrough_ = passThrough;
  return kOk;
}

HRESULT MMApi::GetAudioOutputCaps(std::uint32_t* caps) {
  if (!caps) return kPointer;
  if (!EnsureGstreamer()) return kFail;
  // Bits 1 and 2 are always reported once GStreamer loads; each further bit is added when any one
  // of the named elements is installed.
  std::uint32_t bits = 1 | 2;
  auto has = [](std::initializer_list<const char*> names) {
    for (const char* name : names)
      if (MissingElements({name}).empty()) return true;
    return false;
  };
  if (has({"a52dec", "avdec_ac3"})) bits |= 4;
  if (has({"dtsdec", "avdec_dca"})) bits |= 8;
  if (has({"dvdlpcmdec"})) bits |= 16;
  if (has({"mpg123audiodec", "avdec_mp2float"})) bits |= 32;
  *caps = bits;
  return kOk;
}

HRESULT MMApi::SetDynamicRange(std::int32_t mode) { dynamicRange_ = mode; return kOk; }

HRESULT MMApi::SetColorControls(const ColorControls& controls, std::uint32_t mask) {
  // Every masked field is range-checked before any is assigned, so one bad value leaves all colour
  // settings unchanged.
  if ((mask & kColorBrightness) && (controls.brightness < 0 || controls.brightness > 10000)) return kInvalidArg;
  if ((mask & kColorContrast) && (controls.contrast < 0 || controls.contrast > 20000)) return kInvalidArg;
  if ((mask & kColorHue) && (controls.hue < -180 || controls.hue > 180)) return kInvalidArg;
  if ((mask & kColorSaturation) && (controls.saturation < 0 || controls.saturation > 20000)) return kInvalidArg;
  if ((mask & kColorGamma) && (controls.gamma < 1 || controls.gamma > 500)) return kInvalidArg;
  ColorControls& c = settings_.color;
  if (mask & kColorBrightness) c.brightness = controls.brightness;
  if (mask & kColorContrast) c.contrast = controls.contrast;
  if (mask & kColorHue) c.hue = controls.hue;
  if (mask & kColorSaturation) c.saturation = controls.saturation;
  if (mask & kColorGamma) c.gamma = controls.gamma;
  // The merged controls, not only the masked fields, are pushed to whichever session is open.
  if (dvd_) dvd_->SetColor(c);
  if (file_) file_->SetColor(c);
  return kOk;
}

HRESULT MMApi::GetColorControls(ColorControls* controls) {
  if (!controls) return kPointer;
  *controls = settings_.color;
  return kOk;
}

HRESULT MMApi::SetDeinterlace(std::int32_t mode) { deinterlace_ = mode; return kOk; }
HRESULT MMApi::ClearDeinterlace() { deinterlace_ = 0; return kOk; }

HRESULT MMApi::SetOutputSize(std::int32_t width, std::int32_t height, std::int32_t enable) {
  if (width < 0 || height < 0) return kInvalidArg;
  outputSize_ = enable ? Rect{0, 0, width, height} : Rect{};
  return kOk;
}

HRESULT MMApi::SetScalingMode(std::int32_t mode) {
  scalingMode_ = mode;
  // Mode 0 drops an explicit source rectangle, so GetSourcePosition falls back to the whole native
  // picture.
  if (mode == 0) sourceSet_ = false;  // the whole picture
  return kOk;
}

HRESULT MMApi::SetOption(std::uint32_t option, std::int32_t a, std::int32_t, std::int32_t) {
  // Only the first value is kept; the other two arguments are ignored.
  options_[option] = a;
  return kOk;
}

HRESULT MMApi::GetOption(std::uint32_t option, std::int32_t* a) {
  if (!a) return kPointer;
  const auto it = options_.find(option);
  // kFalse marks an option never set, leaving *a untouched.
  if (it == options_.end()) return kFalse;
  *a = it->second;
  return kOk;
}

HRESULT MMApi::GrabFrame(std::int32_t width, std::int32_t height, void* buffer, std::size_t size,
                         std::uint32_t format) {
  if (!buffer) return kPointer;
  // Only 24-bit DIB output is supported; the frame is written at the requested width and height,
  // and the buffer must hold FrameDibSize of those.
  if (format != kFrameDib24 || width <= 0 || height <= 0) return kInvalidArg;
  const auto frame = frames_.Latest();
  if (!frame) return kFail;
  if (size < FrameDibSize(static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height))) return kInvalidArg;
  return WriteDib24(*frame, static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height), buffer, size)
             ? kOk
             : kFail;
}

// ---------------------------------------------------------------------------
// Events.

HRESULT MMApi::SetNotifyWindow(HWND window, std::uint32_t message, std::intptr_t instance) {
  events_.SetTarget(window, message, instance);
  return kOk;
}

HRESULT MMApi::GetEvent(std::int32_t* code, std::intptr_t* value1, std::intptr_t* value2) {
  if (!code || !value1 || !value2) return kPointer;
  // kFail when the queue has no event waiting.
  return events_.Take(code, value1, value2) ? kOk : kFail;
}

HRESULT MMApi::FreeEvent(std::int32_t code, std::intptr_t value1, std::intptr_t value2) {
  // Freeing is static and needs no open source, so events taken before a Close can still be
  // released.
  EventQueue::Free(code, value1, value2);
  return kOk;
}

// ---------------------------------------------------------------------------
// Tracks of video CDs.

HRESULT MMApi::PlayTrack(std::int32_t command, std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t) {
  // With a DVD open track commands are kProhibited; command 7 steps to the next track, 6 to the
  // previous, and any other command is refused.
  if (!file_) return dvd_ ? kProhibited : kNotOpen;
  if (command == 7) return file_->StepTrack(1);
  if (command == 6) return file_->StepTrack(-1);
  return kInvalidArg;
}

}  // namespace tovelax
