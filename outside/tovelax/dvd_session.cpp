/*
 * Plays a DVD through libdvdnav and a media pipeline. Open reads the disc's information, opens the
 * navigator, applies language and region, starts the pipeline and a reader thread. The reader
 * (ReaderLoop) takes blocks from dvdnav under navMutex_, turns navigation events into client
 * events and pipeline commands, and then, with that lock released, feeds data to the pipeline and
 * paces itself against real time. Client calls take navMutex_ to drive dvdnav and then Wake the
 * reader so a jump is seen at once. Run state (run_, nudged_) lives under runMutex_ with
 * runChanged_; shown_ ties the units handed to the pipeline to the pictures drawn, so the chapter
 * and position reported follow the screen rather than the reader.
 */
#include "outside/tovelax/dvd_session.h"

#include <dvdnav/dvdnav.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "outside/tovelax/languages.h"

namespace tovelax {
namespace {

using Clock = std::chrono::steady_clock;
// During a still picture the reader checks again every 40 ms, so timed stills end on time and
// jumps made meanwhile are seen.
constexpr auto kStillPoll = std::chrono::milliseconds(40);
// Pace keeps reading at most 600 ms ahead of the picture.
constexpr auto kLead = std::chrono::milliseconds(600);
// dvdnav times count 90,000 ticks per second.
constexpr std::int64_t kTicksPerSecond = 90000;

// Packs the 25 restriction flags into bits in the order listed: title_or_time_play is bit 0 and
// video_pres_mode_change bit 24. A set bit means the operation is prohibited, which Prohibited
// tests.
std::uint32_t UopMask(const user_ops_t& u) {
  const unsigned bits[] = {u.title_or_time_play, u.chapter_search_or_play, u.title_play, u.stop, u.go_up,
                           u.time_or_chapter_search, u.prev_or_top_pg_search, u.next_pg_search, u.forward_scan,
                           u.backward_scan, u.title_menu_call, u.root_menu_call, u.subpic_menu_call,
                           u.audio_menu_call, u.angle_menu_call, u.chapter_menu_call, u.resume,
                           u.button_select_or_activate, u.still_off, u.pause_on, u.audio_stream_change,
                           u.subpic_stream_change, u.angle_change, u.karaoke_audio_pres_mode_change,
                           u.video_pres_mode_change};
  std::uint32_t mask = 0;
  for (std::size_t i = 0; i < std::size(bits); ++i)
    if (bits[i]) mask |= 1u << i;
  return mask;
}

// Splits ticks into a time code. For 335,295,000 ticks (3725.5 s) at 25 frames per second: 1 hour,
// 2 minutes, 5 seconds, and frames 45,000 × 25 / 90,000 = 12. Negative ticks count as 0 and hours
// stop at 255.
TimeCode FromTicks(std::int64_t ticks, int framesPerSecond) {
  if (ticks < 0) ticks = 0;
  const std::int64_t seconds = ticks / kTicksPerSecond;
  TimeCode t;
  t.hours = static_cast<std::uint8_t>(std::min<std::int64_t>(seconds / 3600, 255));
  t.minutes = static_cast<std::uint8_t>((seconds / 60) % 60);
  t.seconds = static_cast<std::uint8_t>(seconds % 60);
  t.frames = static_cast<std::uint8_t>((ticks % kTicksPerSecond) * framesPerSecond / kTicksPerSecond);
  return t;
}

// Any kind not named maps to the chapter menu; ShowMenu checks the range before calling this.
std::uint32_t MenuUop(std::int32_t kind) {
  switch (kind) {
    case kMenuTitle: return kUopTitleMenu;
    case kMenuRoot: return kUopRootMenu;
    case kMenuSubtitle: return kUopSubtitleMenu;
    case kMenuAudio: return kUopAudioMenu;
    case kMenuAngle: return kUopAngleMenu;
    default: return kUopChapterMenu;
  }
}

}  // namespace

DvdSession::DvdSession(EventQueue& events, FrameHub& frames, const PlayerSettings& settings)
    : events_(events), frames_(frames), settings_(settings) {}

DvdSession::~DvdSession() { Close(); }

// Disc information is read before dvdnav opens; when dvdnav fails, nav_ is set to null so Close
// has nothing to close.
HRESULT DvdSession::Open(const std::string& path, bool startPaused) {
  auto info = ReadDiscInfo(path);
  if (!info) return kUnplayable;
  disc_ = *info;
  if (dvdnav_open(&nav_, path.c_str()) != DVDNAV_STATUS_OK) {
    nav_ = nullptr;
    return kUnplayable;
  }
  dvdnav_set_readahead_flag(nav_, 1);
  dvdnav_set_PGC_positioning_flag(nav_, 1);
  // The preferred language from the settings wins over the system's; when no letters come of it,
  // dvdnav's own defaults stay.
  const std::string language =
      IsoToLetters(settings_.preferredLanguage ? settings_.preferredLanguage : PreferredIsoCode());
  if (!language.empty()) {
    dvdnav_menu_language_select(nav_, const_cast<char*>(language.c_str()));
    dvdnav_audio_language_select(nav_, const_cast<char*>(language.c_str()));
    dvdnav_spu_language_select(nav_, const_cast<char*>(language.c_str()));
  }
  const int region = settings_.region.region;
  // Region n sets bit n - 1 of the mask: region 2 gives 0x2. Values outside 1 to 8 leave the mask
  // alone.
  if (region >= 1 && region <= 8) dvdnav_set_region_mask(nav_, 1 << (region - 1));

  PipelineHooks hooks;
  // Runs for each decoded picture. When shown_ reports a place for this picture's time inside a
  // title and chapter, kEvChapterStart is pushed; then the frame is published.
  hooks.frame = [this](std::shared_ptr<const VideoFrame> frame) {
    // Chapters start for the client when their first picture is drawn.
    if (auto shown = shown_.Drawn(frame->timestampNs, ShownPosition::Clock::now());
        shown && shown->title > 0 && shown->chapter > 0)
      events_.Push(kEvChapterStart, shown->chapter, 0);
    frames_.Publish(std::move(frame));
  };
  // The pipeline reports when a marked unit's time is placed; shown_ records it to match pictures
  // to disc places later.
  hooks.placed = [this](int mark, std::int64_t pts) { shown_.Place(mark, pts, ShownPosition::Clock::now()); };
  hooks.audioProblem = [this](std::int32_t code, int streamId) { events_.Push(code, streamId, 0); };
  hooks.error = [this](const std::string&) { events_.Push(kEvError, kErrUnexpected, 0); };
  pipeline_ = std::make_unique<DvdPipeline>(std::move(hooks), settings_.discardAudio, settings_.hardwareDecoding);
  // On a failed start Close tears down the pipeline and navigator; the reader thread has not been
  // started yet.
  if (!pipeline_->Start()) {
    Close();
    return kUnplayable;
  }
  pipeline_->SetColorControls(settings_.color);
  // The reader starts even for a refused region; it waits until run_ becomes playing, which Play
  // allows only after SetRegion clears the refusal.
  reader_ = std::thread([this] { ReaderLoop(); });

  // A disc that refuses the player's region opens but does not play.
  if (region >= 1 && region <= 8 && (disc_.refusedRegions & (1u << (region - 1)))) {
    regionRefused_ = true;
    // The disc's refused-region bits go with the error so the client can tell which regions it
    // refuses.
    events_.Push(kEvError, kErrWrongRegion, static_cast<std::intptr_t>(disc_.refusedRegions));
    return kOk;
  }
  // Otherwise the session stays idle until Play, a title jump or a menu call starts it.
  if (!startPaused && settings_.autoPlay) SetRun(Run::kPlaying);
  return kOk;
}

// Order matters: the quit state first so the reader leaves its waits, Halt so a reader blocked in
// Push returns, the join, and only then Shutdown and dvdnav_close, which the reader must not be
// using. The destructor calls this too; a second call finds no thread to join and nav_ null.
void DvdSession::Close() {
  SetRun(Run::kQuit);
  if (pipeline_) pipeline_->Halt();  // unblocks a reader waiting in Push
  if (reader_.joinable()) reader_.join();
  if (pipeline_) pipeline_->Shutdown();
  pipeline_.reset();
  std::lock_guard lock(navMutex_);
  if (nav_) dvdnav_close(nav_);
  nav_ = nullptr;
}

// kQuit is final: once set, no later call changes run_, so a late Play cannot restart a closing
// session.
void DvdSession::SetRun(Run run) {
  {
    std::lock_guard lock(runMutex_);
    if (run_ == Run::kQuit) return;
    run_ = run;
  }
  runChanged_.notify_all();
}

// nudged_ ends a still-picture or pacing wait early without changing the run state; the waiting
// side clears it with exchange.
void DvdSession::Wake() {
  {
    std::lock_guard lock(runMutex_);
    nudged_ = true;
  }
  runChanged_.notify_all();
}

// uops_ is written by the reader under navMutex_; every caller here holds navMutex_.
bool DvdSession::Prohibited(std::uint32_t uop) { return (uops_ & uop) != 0; }

// ---------------------------------------------------------------------------
// Reading thread.

void DvdSession::ReaderLoop() {
  alignas(16) std::uint8_t block[DVD_VIDEO_LB_LEN];
  for (;;) {
    {
      std::unique_lock lock(runMutex_);
      // Waits while paused, stopped or idle.
      runChanged_.wait(lock, [&] { return run_ == Run::kPlaying || run_ == Run::kQuit; });
      if (run_ == Run::kQuit) return;
    }
    // These collect what the block asks for, so the pipeline calls, of which Push may block,
    // happen after navMutex_ is released and client calls are not held up.
    std::vector<GstStructure*> spuEvents;
    bool flush = false;
    bool stopped = false;
    int still = -1;
    std::size_t length = 0;
    std::int64_t paceTicks = -1;
    GstStructure* highlight = nullptr;
    bool spuRestarted = false;
    {
      std::lock_guard lock(navMutex_);
      int event = DVDNAV_NOP;
      int size = 0;
      // A failed read is reported and treated as a stop.
      if (dvdnav_get_next_block(nav_, block, &event, &size) != DVDNAV_STATUS_OK) {
        events_.Push(kEvStopped, 0, 0);
        stopped = true;
      } else {
        length = HandleBlock(event, block, size, &spuEvents, &flush, &still);
        // Each unit handed on is marked, for the picture to tell when it shows it.
        if (event == DVDNAV_NAV_PACKET && length > 0) pushMark_ = shown_.Enter(readerAt_);
        stopped = event == DVDNAV_STOP;
        // Only title playback at normal speed is paced; menus and scans run freely.
        if (event == DVDNAV_NAV_PACKET && length > 0 && domain_ == kDomainTitle && speed_ == kNormalSpeed)
          paceTicks = currentTicks_;
        // The outline of the selected button: told to the overlay when the
        // button or its unit's button table changes, when a still picture
        // begins, and again after the overlay's sub-picture input started
        // over (which clears it).
        const std::uint64_t spuBuffers = pipeline_->SubpictureBuffers();
        // A changed buffer count means the overlay's sub-picture input started over, which clears
        // its highlight and still state.
        spuRestarted = spuBuffers != spuBuffersSeen_;
        spuBuffersSeen_ = spuBuffers;
        const bool rehighlight = spuRestarted && sentHighlight_.button != 0;
        if (rehighlight || event == DVDNAV_HIGHLIGHT || event == DVDNAV_NAV_PACKET || stillActive_ != stillSent_) {
          const Highlight now = HighlightNowLocked();
          // The outline is sent only when it differs from the last one sent, unless a restart or
          // still change requires sending it again.
          if (rehighlight || stillActive_ != stillSent_ || now != sentHighlight_) {
            sentHighlight_ = now;
            highlight = HighlightEvent(now);
          }
        }
      }
    }
    // SetRun is called after navMutex_ is released, keeping the two locks apart.
    if (stopped) SetRun(Run::kStopped);
    if (flush) {
      pipeline_->Flush();
      // shown_ is told which mark the flush happened at, so pictures of discarded units are not
      // matched.
      shown_.Flushed(pushMark_);
    }
    // A flush or a still breaks the timeline, so pacing restarts from the next timed unit.
    if (flush || still >= 0) paceReset_ = true;
    for (GstStructure* structure : spuEvents) pipeline_->SendSpuEvent(structure);
    // The overlay forgets the still state and which pictures to show when
    // its sub-picture input starts again: both are told again.
    if (spuRestarted) pipeline_->RestateSubpicture();
    // Told when the still state changed or after a restart, which made the overlay forget it.
    if (stillActive_ != stillSent_ || (spuRestarted && stillSent_)) {  // only this thread changes either
      stillSent_ = stillActive_;
      pipeline_->SetStill(stillSent_);
    }
    if (highlight) pipeline_->SendSpuEvent(highlight, true);
    // Push may block while the pipeline is full; Close's Halt releases it.
    if (length > 0) pipeline_->Push(block, length, std::exchange(pushMark_, 0));
    if (still >= 0) {
      std::unique_lock lock(runMutex_);
      // During a still the reader waits up to 40 ms and loops; dvdnav keeps returning the still
      // until it is skipped or a jump moves on.
      runChanged_.wait_for(lock, kStillPoll, [&] { return std::exchange(nudged_, false) || run_ != Run::kPlaying; });
    }
    if (paceTicks >= 0) Pace(paceTicks);
  }
}

// Keeps reading at most kLead ahead of real time, so that the pipeline is fed
// just in time and the client hears of chapters and times as they are shown.
void DvdSession::Pace(std::int64_t ticks) {
  // Sets the origin anew after a reset, when time went back, or when it leapt more than 2 seconds.
  // With base 0 set at T, ticks 450,000 (5 s) are due at T + 5 s - 0.6 s = T + 4.4 s; a reader
  // already past that time does not wait.
  const auto now = Clock::now();
  if (paceReset_.exchange(false) || ticks < paceLastTicks_ || ticks - paceLastTicks_ > 2 * kTicksPerSecond) {
    paceOrigin_ = now;
    paceBase_ = ticks;
  }
  paceLastTicks_ = ticks;
  const auto due = paceOrigin_ + std::chrono::microseconds((ticks - paceBase_) * 1000000 / kTicksPerSecond) - kLead;
  if (due <= now) return;
  std::unique_lock lock(runMutex_);
  // Ends early on Wake or when run_ leaves playing, so a pause or jump is not delayed by pacing.
  runChanged_.wait_until(lock, due, [&] { return std::exchange(nudged_, false) || run_ != Run::kPlaying; });
}

std::size_t DvdSession::HandleBlock(int event, std::uint8_t* block, int length,
                                    std::vector<GstStructure*>* spuEvents, bool* flush, int* still) {
  // Returns how many bytes of the block to push to the pipeline; events return 0.
  switch (event) {
    case DVDNAV_BLOCK_OK:
      stillActive_ = false;
      return static_cast<std::size_t>(length);
    case DVDNAV_NAV_PACKET: {
      stillActive_ = false;
      // NoteNavPacket returns true when it moved the navigator, so this unit is not pushed.
      if (NoteNavPacket(flush)) return 0;  // a scan or resume jump replaced this unit
      return static_cast<std::size_t>(length);
    }
    case DVDNAV_STILL_FRAME: {
      const auto* still_event = reinterpret_cast<const dvdnav_still_event_t*>(block);
      if (!stillActive_) {
        stillActive_ = true;
        stillStart_ = Clock::now();
      }
      const auto elapsed = Clock::now() - stillStart_;
      // A length of 0xff is a still held until skipped; otherwise it ends after `length` seconds.
      // A 5-second still is skipped on the first poll after 5 s; until then its length goes to the
      // reader, which waits.
      if (still_event->length != 0xff && elapsed >= std::chrono::seconds(still_event->length)) {
        dvdnav_still_skip(nav_);
        stillActive_ = false;
      } else {
        *still = still_event->length;
      }
      return 0;
    }
    case DVDNAV_WAIT:
      // The wait is skipped at once; nothing here needs the pipeline drained first.
      dvdnav_wait_skip(nav_);
      return 0;
    case DVDNAV_SPU_CLUT_CHANGE: {
      // The 16 palette entries are kept and sent to the overlay as fields clut00 to clut15.
      std::memcpy(clut_, block, sizeof clut_);
      GstStructure* s = gst_structure_new("application/x-gst-dvd", "event", G_TYPE_STRING,
                                          "dvd-spu-clut-change", nullptr);
      for (int i = 0; i < 16; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "clut%02d", i);
        gst_structure_set(s, name, G_TYPE_INT, static_cast<gint>(clut_[i]), nullptr);
      }
      spuEvents->push_back(s);
      return 0;
    }
    case DVDNAV_SPU_STREAM_CHANGE: {
      const auto* change = reinterpret_cast<const dvdnav_spu_stream_change_event_t*>(block);
      // The physical stream the change names is used for menu sub-pictures.
      NoteStreams(change->physical_pan_scan);
      return 0;
    }
    case DVDNAV_AUDIO_STREAM_CHANGE:
      NoteStreams(-1);
      return 0;
    case DVDNAV_HIGHLIGHT:  // the reading loop tells the overlay
      return 0;
    case DVDNAV_VTS_CHANGE:
      RefreshDomain();
      return 0;
    case DVDNAV_CELL_CHANGE:
      NoteCell();
      return 0;
    case DVDNAV_HOP_CHANNEL:
      *flush = true;
      lastSecond_ = -1;
      return 0;
    case DVDNAV_STOP:
      events_.Push(kEvComplete, 0, 0);
      domain_ = kDomainStopped;
      return 0;
    default:
      return 0;
  }
}

// A domain event is pushed only when the domain differs from the last one seen.
void DvdSession::RefreshDomain() {
  std::int32_t domain = kDomainStopped;
  if (dvdnav_is_domain_fp(nav_)) domain = kDomainFirstPlay;
  else if (dvdnav_is_domain_vmgm(nav_)) domain = kDomainDiscMenu;
  else if (dvdnav_is_domain_vtsm(nav_)) domain = kDomainTitleSetMenu;
  else if (dvdnav_is_domain_vts(nav_)) domain = kDomainTitle;
  if (domain == domain_) return;
  domain_ = domain;
  events_.Push(kEvDomainChange, domain, 0);
}

// Outside the title domain title and part count as 0.
void DvdSession::NoteCell() {
  RefreshDomain();
  std::int32_t title = 0, part = 0;
  if (dvdnav_current_title_info(nav_, &title, &part) != DVDNAV_STATUS_OK) return;
  if (domain_ != kDomainTitle) title = part = 0;
  if (title != title_) {
    title_ = title;
    chapter_ = 0;
    // A change to the title a resume is aimed at keeps the resume's stream choices; any other
    // title returns to the disc's own choices.
    if (title != restoreTitle_) {
      audioChoice_ = -1;
      subtitleChoice_ = -1;
    }
    events_.Push(kEvTitleChange, title, 0);
    NoteStreams(-1);
  }
  // The chapter starts for the client when the picture gets there.
  if (title > 0) chapter_ = part;
  readerAt_.title = title;
  readerAt_.chapter = title > 0 ? part : 0;
  std::int32_t current = 0, count = 0;
  if (dvdnav_get_angle_info(nav_, &current, &count) == DVDNAV_STATUS_OK &&
      (count != angleCount_ || current != angle_)) {
    angleCount_ = count;
    angle_ = current;
    // Pushes the angle count and the current angle, only when either changed.
    events_.Push(kEvAngleChange, count, current);
  }
}

bool DvdSession::NoteNavPacket(bool* flush) {
  if (pci_t* pci = dvdnav_get_current_nav_pci(nav_)) {
    // Buttons count only when the highlight status is set, from the low 6 bits of the count. A
    // changed count sends the count and the selected button to the client.
    const std::int32_t count = (pci->hli.hl_gi.hli_ss & 3) ? (pci->hli.hl_gi.btn_ns & 0x3f) : 0;
    std::int32_t selected = 0;
    dvdnav_get_current_highlight(nav_, &selected);
    if (count != buttons_) {
      buttons_ = count;
      selectedButton_ = selected;
      events_.Push(kEvButtonChange, count, selected);
    }
    selectedButton_ = selected;
  }
  const std::uint32_t uops = UopMask(dvdnav_get_restrictions(nav_));
  if (uops != uops_) {
    uops_ = uops;
    events_.Push(kEvValidOpsChange, static_cast<std::intptr_t>(uops), 0);
  }

  // A resume position waits for the first unit of its title.
  if (restoreSector_ >= 0 && domain_ == kDomainTitle && title_ == restoreTitle_) {
    // The resume is taken from the pending state before the search, so it is tried once only;
    // sector 0 means the chapter's start and needs no search.
    const auto sector = static_cast<std::int64_t>(restoreSector_);
    restoreSector_ = -1;
    restoreTitle_ = 0;
    if (sector > 0 && dvdnav_sector_search(nav_, sector, SEEK_SET) == DVDNAV_STATUS_OK) {
      *flush = true;
      lastSecond_ = -1;
      return true;
    }
  }

  const std::int64_t ticks = dvdnav_get_current_time(nav_);
  currentTicks_ = ticks;
  std::uint32_t unit = 0, units = 0;
  readerAt_.sector = dvdnav_get_position(nav_, &unit, &units) == DVDNAV_STATUS_OK ? unit : -1;
  readerAt_.ticks = ticks;
  // One time event per second of title playback; lastSecond_ = -1 forces the next.
  if (domain_ == kDomainTitle && ticks / kTicksPerSecond != lastSecond_) {
    lastSecond_ = ticks / kTicksPerSecond;
    events_.PushTime(FromTicks(ticks, FramesPerSecond()));
  }

  // Scanning: show one unit, then jump ahead (or back) by `speed` units.
  const std::int32_t speed = speed_;
  // The shown unit is pushed; on the next nav packet the reader jumps by whole units. The unit
  // length is the current unit's end address from its DSI (at least 1), or 64 without DSI. factor
  // = speed / kNormalSpeed, so 3 × normal gives factor 3: with units of 200 sectors, forward jumps
  // +400, as the next unit follows anyway, and backward -800 to pass over the unit just read.
  // Factor 1 forward gives offset 0 and plays through.
  if (speed != kNormalSpeed && domain_ == kDomainTitle) {
    if (!scanShown_) {
      scanShown_ = true;
      return false;
    }
    scanShown_ = false;
    dsi_t* dsi = dvdnav_get_current_nav_dsi(nav_);
    const std::int64_t unit = dsi ? std::max<std::int64_t>(1, dsi->dsi_gi.vobu_ea) : 64;
    const std::int64_t factor = std::max<std::int64_t>(1, speed / kNormalSpeed);
    const std::int64_t offset = scanBackward_ ? -unit * (factor + 1) : unit * (factor - 1);
    std::uint32_t position = 0, length = 0;
    dvdnav_get_position(nav_, &position, &length);
    const std::int64_t target = static_cast<std::int64_t>(position) + offset;
    // A target before the start, or a failed search, ends the scan and restores normal speed and
    // sound.
    if (offset != 0 && (target < 0 || dvdnav_sector_search(nav_, target, SEEK_SET) != DVDNAV_STATUS_OK)) {
      // Reached the start of the title: back to normal speed.
      speed_ = kNormalSpeed;
      pipeline_->SetAudioMuted(false);
      events_.Push(kEvRateChange, kNormalSpeed, 0);
      return false;
    }
    *flush = offset != 0;
    return offset != 0;
  }
  return false;
}

// 480 lines means 30 frames per second; any other height counts as 25.
int DvdSession::FramesPerSecond() {
  std::uint32_t width = 0, height = 0;
  dvdnav_get_video_resolution(nav_, &width, &height);
  return height == 480 ? 30 : 25;
}

// Stream ids in the program stream: DTS 0x88 + n, LPCM 0xa0 + n, MPEG 0xc0 + n, anything else,
// such as AC-3, 0x80 + n, with n the low 3 bits of the physical stream. Logical 1 mapped to
// physical 2 as LPCM gives 0xa2. A logical stream without a mapping uses its own number.
int DvdSession::AudioStreamIdLocked(int logical) {
  if (logical < 0) logical = 0;
  int physical = dvdnav_get_audio_logical_stream(nav_, static_cast<std::uint8_t>(logical));
  if (physical < 0) physical = logical;
  switch (dvdnav_audio_stream_format(nav_, static_cast<std::uint8_t>(logical))) {
    case DVD_AUDIO_FORMAT_DTS: return 0x88 + (physical & 7);
    case DVD_AUDIO_FORMAT_LPCM: return 0xa0 + (physical & 7);
    case DVD_AUDIO_FORMAT_MPEG:
    case DVD_AUDIO_FORMAT_MPEG2_EXT: return 0xc0 + (physical & 7);
    default: return 0x80 + (physical & 7);
  }
}

// The client's choice wins over dvdnav's active stream. The audio event is pushed when the stream
// changed or when no stream id has been picked yet.
void DvdSession::NoteStreams(int menuSpuPhysical) {
  const int activeAudio = dvdnav_get_active_audio_stream(nav_);
  const std::int32_t audio = audioChoice_ >= 0 ? audioChoice_ : std::max(activeAudio, 0);
  if (audio != currentAudio_ || audioStreamId_ < 0) {
    currentAudio_ = audio;
    events_.Push(kEvAudioStreamChange, audio, 0);
  }
  audioStreamId_ = AudioStreamIdLocked(audio);
  pipeline_->SelectAudio(audioStreamId_);

  int subtitle = subtitleChoice_;
  if (subtitle < 0) {
    const int active = dvdnav_get_active_spu_stream(nav_);
    // The low 5 bits of the active sub-picture stream are the stream; while neither a choice nor
    // SetSubtitleDisplay has pinned it, the display follows the disc, off when 0x80 is set.
    subtitle = active >= 0 ? (active & 0x1f) : 0;
    if (subtitleChoice_ < 0 && !subtitleUserSet_) subtitleOn_ = active >= 0 && !(active & 0x80);
  }
  if (subtitle != currentSubtitle_) {
    currentSubtitle_ = subtitle;
    events_.Push(kEvSubtitleStreamChange, subtitle, 0);
  }
  if (domain_ == kDomainTitle) {
    int physical = dvdnav_get_spu_logical_stream(nav_, static_cast<std::uint8_t>(subtitle));
    pipeline_->SelectSubpicture(physical >= 0 ? physical : subtitle, subtitleOn_);
  } else {
    // Menus: their highlights are forced pictures of the menu's stream.
    pipeline_->SelectSubpicture(menuSpuPhysical >= 0 ? menuSpuPhysical : 0, false);
  }
}

// Reads the selected button and its outline; a menu without buttons, or no selection, yields
// button 0.
DvdSession::Highlight DvdSession::HighlightNowLocked() {
  Highlight highlight;
  pci_t* pci = dvdnav_get_current_nav_pci(nav_);
  std::int32_t button = 0;
  dvdnav_get_current_highlight(nav_, &button);
  selectedButton_ = button;
  const bool hasButtons = pci && (pci->hli.hl_gi.hli_ss & 3) != 0 && (pci->hli.hl_gi.btn_ns & 0x3f) > 0;
  dvdnav_highlight_area_t area{};
  if (hasButtons && button > 0 && dvdnav_get_highlight_area(pci, button, 0, &area) == DVDNAV_STATUS_OK) {
    highlight.button = button;
    highlight.palette = area.palette;
    highlight.sx = static_cast<std::int32_t>(area.sx);
    highlight.sy = static_cast<std::int32_t>(area.sy);
    highlight.ex = static_cast<std::int32_t>(area.ex);
    highlight.ey = static_cast<std::int32_t>(area.ey);
  }
  return highlight;
}

// Button 0 becomes a reset of the overlay's highlight; any other button sends its palette and
// rectangle.
GstStructure* DvdSession::HighlightEvent(const Highlight& h) {
  if (h.button == 0)
    return gst_structure_new("application/x-gst-dvd", "event", G_TYPE_STRING, "dvd-spu-reset-highlight", nullptr);
  return gst_structure_new("application/x-gst-dvd", "event", G_TYPE_STRING, "dvd-spu-highlight", "button", G_TYPE_INT,
                           h.button, "palette", G_TYPE_INT, static_cast<gint>(h.palette), "sx", G_TYPE_INT, h.sx,
                           "sy", G_TYPE_INT, h.sy, "ex", G_TYPE_INT, h.ex, "ey", G_TYPE_INT, h.ey, nullptr);
}

// ---------------------------------------------------------------------------
// Transport.

HRESULT DvdSession::AfterJump(int status) {
  // Wakes the reader whatever the status, so a still or pacing wait notices the jump at once.
  Wake();
  return status == DVDNAV_STATUS_OK ? kOk : kFail;
}

HRESULT DvdSession::JumpTo(std::int32_t title, std::int32_t chapter, int status) {
  // shown_ records the pending jump so the position and the next chapter count from its target
  // until its pictures appear.
  if (status == DVDNAV_STATUS_OK) shown_.Jumped(title, chapter);
  return AfterJump(status);
}

// The record is stored even for a refused region; the refusal stands and Play keeps returning
// kWrongRegion.
HRESULT DvdSession::SetRegion(const RegionRecord& record) {
  settings_.region = record;
  const int region = record.region;
  const bool refused = region >= 1 && region <= 8 && (disc_.refusedRegions & (1u << (region - 1)));
  if (refused) return kWrongRegion;
  if (region >= 1 && region <= 8) {
    std::lock_guard lock(navMutex_);
    if (nav_) dvdnav_set_region_mask(nav_, 1 << (region - 1));
  }
  regionRefused_ = false;
  return kOk;
}

// Paused resumes; stopped restarts the last title, or title 1, falling back to dvdnav_reset. The
// two locks are taken one after the other, never together.
HRESULT DvdSession::Play() {
  if (regionRefused_) return kWrongRegion;
  Run run;
  {
    std::lock_guard lock(runMutex_);
    run = run_;
  }
  if (run == Run::kPaused) return Resume();
  if (run == Run::kStopped) {
    std::lock_guard lock(navMutex_);
    const int title = lastTitle_ > 0 ? lastTitle_ : 1;
    if (dvdnav_title_play(nav_, title) != DVDNAV_STATUS_OK) dvdnav_reset(nav_);
  }
  pipeline_->SetPaused(false);
  SetRun(Run::kPlaying);
  return kOk;
}

// Fails when the disc prohibits pausing or when not playing.
HRESULT DvdSession::Pause() {
  {
    std::lock_guard lock(navMutex_);
    if (Prohibited(kUopPauseOn)) return kProhibited;
  }
  {
    std::lock_guard lock(runMutex_);
    if (run_ != Run::kPlaying) return kFail;
  }
  SetRun(Run::kPaused);
  pipeline_->SetPaused(true);
  return kOk;
}

HRESULT DvdSession::Resume() {
  {
    std::lock_guard lock(runMutex_);
    if (run_ != Run::kPaused) return kFail;
  }
  // Pacing starts over, so the paused time is not counted as lag that would let the reader run
  // ahead.
  paceReset_ = true;
  pipeline_->SetPaused(false);
  SetRun(Run::kPlaying);
  return kOk;
}

HRESULT DvdSession::Stop() {
  {
    std::lock_guard lock(navMutex_);
    // The title is remembered for a later Play before the place is cleared.
    if (title_ > 0) lastTitle_ = title_;
    domain_ = kDomainStopped;
    title_ = 0;
    chapter_ = 0;
  }
  SetRun(Run::kStopped);
  shown_.Reset();
  // Buffered pictures are discarded, and the pipeline is unpaused so a later Play is not stuck.
  pipeline_->Flush();
  pipeline_->SetPaused(false);
  events_.Push(kEvDomainChange, kDomainStopped, 0);
  return kOk;
}

HRESULT DvdSession::NextChapter() {
  std::lock_guard lock(navMutex_);
  if (Prohibited(kUopNextChapter)) return kProhibited;
  // The next chapter counts from the one on the picture (or the one a jump
  // is on its way to), not from where the reader is: it runs ahead of the
  // picture by what the pipeline holds. Past the title's last chapter there
  // is none: the caller ends playback.
  const DiscPlace from = shown_.Current();
  std::int32_t parts = 0;
  const bool known = from.title > 0 && from.chapter > 0 &&
                     dvdnav_get_number_of_parts(nav_, from.title, &parts) == DVDNAV_STATUS_OK && parts > 0;
  if (known && from.chapter >= parts) return kTrackAtEnd;
  if (domain_ != kDomainTitle) return kProhibited;
  if (known) return JumpTo(from.title, from.chapter + 1, dvdnav_part_play(nav_, from.title, from.chapter + 1));
  return AfterJump(dvdnav_next_pg_search(nav_));
}

HRESULT DvdSession::PrevChapter() {
  std::lock_guard lock(navMutex_);
  if (domain_ != kDomainTitle || Prohibited(kUopPrevOrTopChapter)) return kProhibited;
  const DiscPlace from = shown_.Current();
  // From chapter 2 or later the previous chapter is played by number; on chapter 1 or an unknown
  // place dvdnav's previous-program search runs.
  if (from.title > 0 && from.chapter > 1)
    return JumpTo(from.title, from.chapter - 1, dvdnav_part_play(nav_, from.title, from.chapter - 1));
  return AfterJump(dvdnav_prev_pg_search(nav_));
}

HRESULT DvdSession::Scan(std::int32_t speed, bool backward) {
  // Normal forward speed is allowed in every domain; any other speed, or backward, only in a title
  // and when the disc allows that scan direction.
  if (speed <= 0) return kInvalidArg;
  {
    std::lock_guard lock(navMutex_);
    if (speed != kNormalSpeed || backward) {
      if (domain_ != kDomainTitle) return kProhibited;
      if (Prohibited(backward ? kUopBackwardScan : kUopForwardScan)) return kProhibited;
    }
    scanBackward_ = backward && speed != kNormalSpeed;
    scanShown_ = false;
    // Backward at normal speed still scans (one unit back per unit shown).
    speed_ = backward ? std::max(speed, kNormalSpeed + 1) : speed;
    if (backward && speed == kNormalSpeed) scanBackward_ = true;
  }
  // Sound is muted during any scan and returns at normal speed.
  pipeline_->SetAudioMuted(speed_ != kNormalSpeed);
  events_.Push(kEvRateChange, speed_, 0);
  Wake();
  return kOk;
}

HRESULT DvdSession::PlayTitle(std::int32_t title) {
  std::lock_guard lock(navMutex_);
  std::int32_t titles = 0;
  dvdnav_get_number_of_titles(nav_, &titles);
  if (title < 1 || title > titles) return kInvalidArg;
  if (Prohibited(kUopTitlePlay)) return kProhibited;
  const HRESULT hr = JumpTo(title, 1, dvdnav_title_play(nav_, title));
  // A successful jump starts a stopped or idle session; a paused one stays paused.
  if (hr == kOk) SetRunIfStopped();
  return hr;
}

HRESULT DvdSession::PlayChapter(std::int32_t chapter) {
  std::lock_guard lock(navMutex_);
  if (domain_ != kDomainTitle || title_ < 1) return kProhibited;
  std::int32_t parts = 0;
  dvdnav_get_number_of_parts(nav_, title_, &parts);
  if (chapter < 1 || chapter > parts) return kInvalidArg;
  if (Prohibited(kUopChapterPlayOrSearch)) return kProhibited;
  return JumpTo(title_, chapter, dvdnav_part_play(nav_, title_, chapter));
}

// In a menu the number is a button; in a title it is a chapter; elsewhere a title. navMutex_ is
// released first because PlayChapter and PlayTitle take it themselves.
HRESULT DvdSession::SelectByNumber(std::int32_t number) {
  std::int32_t domain;
  {
    std::lock_guard lock(navMutex_);
    domain = domain_;
    if (domain == kDomainDiscMenu || domain == kDomainTitleSetMenu) {
      pci_t* pci = dvdnav_get_current_nav_pci(nav_);
      if (!pci || number < 1 || number > buttons_) return kInvalidArg;
      return AfterJump(dvdnav_button_select_and_activate(nav_, pci, number));
    }
  }
  return domain == kDomainTitle ? PlayChapter(number) : PlayTitle(number);
}

// With nothing to count the range is 0 to 0, otherwise 1 to the count.
HRESULT DvdSession::NumberRange(std::int32_t* lowest, std::int32_t* highest) {
  std::lock_guard lock(navMutex_);
  std::int32_t count = 0;
  if (domain_ == kDomainTitle) dvdnav_get_number_of_parts(nav_, title_, &count);
  else if (domain_ == kDomainDiscMenu || domain_ == kDomainTitleSetMenu) count = std::max(buttons_, 0);
  else dvdnav_get_number_of_titles(nav_, &count);
  *lowest = count > 0 ? 1 : 0;
  *highest = count;
  return kOk;
}

// Changes run_ directly under the lock instead of through SetRun, so a paused or closing session
// is left as it is.
void DvdSession::SetRunIfStopped() {
  bool start = false;
  {
    std::lock_guard lock(runMutex_);
    start = run_ == Run::kStopped || run_ == Run::kIdle;
    if (start) run_ = Run::kPlaying;
  }
  if (start) runChanged_.notify_all();
}

HRESULT DvdSession::ShowMenu(std::int32_t kind) {
  if (kind < kMenuTitle || kind > kMenuChapter) return kInvalidArg;
  std::lock_guard lock(navMutex_);
  if (Prohibited(MenuUop(kind))) return kProhibited;
  // A menu call records a jump to no title, so the picture's place is not reported as the title
  // left behind.
  const HRESULT hr = JumpTo(0, 0, dvdnav_menu_call(nav_, static_cast<DVDMenuID_t>(kind)));
  if (hr == kOk) SetRunIfStopped();
  return hr;
}

HRESULT DvdSession::ReturnFromMenu() {
  std::lock_guard lock(navMutex_);
  if (domain_ != kDomainDiscMenu && domain_ != kDomainTitleSetMenu) return kProhibited;
  if (Prohibited(kUopResume)) return kProhibited;
  return AfterJump(dvdnav_menu_call(nav_, DVD_MENU_Escape));
}

HRESULT DvdSession::MoveButton(Move move) {
  std::lock_guard lock(navMutex_);
  pci_t* pci = dvdnav_get_current_nav_pci(nav_);
  if (!pci || buttons_ <= 0) return kProhibited;
  if (Prohibited(kUopButtonSelectOrActivate)) return kProhibited;
  int status = DVDNAV_STATUS_ERR;
  switch (move) {
    case Move::kUp: status = dvdnav_upper_button_select(nav_, pci); break;
    case Move::kDown: status = dvdnav_lower_button_select(nav_, pci); break;
    case Move::kLeft: status = dvdnav_left_button_select(nav_, pci); break;
    case Move::kRight: status = dvdnav_right_button_select(nav_, pci); break;
  }
  return AfterJump(status);
}

HRESULT DvdSession::ActivateButton() {
  std::lock_guard lock(navMutex_);
  pci_t* pci = dvdnav_get_current_nav_pci(nav_);
  if (!pci || buttons_ <= 0) return kProhibited;
  if (Prohibited(kUopButtonSelectOrActivate)) return kProhibited;
  return AfterJump(dvdnav_button_activate(nav_, pci));
}

// Unlike the button moves, this does not check the disc's restrictions.
HRESULT DvdSession::ButtonAtPoint(std::int32_t x, std::int32_t y, bool activate) {
  std::lock_guard lock(navMutex_);
  pci_t* pci = dvdnav_get_current_nav_pci(nav_);
  if (!pci || buttons_ <= 0) return kFail;
  const int status = activate ? dvdnav_mouse_activate(nav_, pci, x, y) : dvdnav_mouse_select(nav_, pci, x, y);
  return AfterJump(status);
}

HRESULT DvdSession::SelectAngle(std::int32_t angle) {
  std::lock_guard lock(navMutex_);
  if (domain_ != kDomainTitle || Prohibited(kUopAngleChange)) return kProhibited;
  // Angles run from 1 to the angle count; with no count known, only angle 1 is accepted.
  if (angle < 1 || angle > std::max(angleCount_, 1)) return kInvalidArg;
  return AfterJump(dvdnav_angle_change(nav_, angle));
}

HRESULT DvdSession::SelectStream(std::int32_t stream, const StreamChoice& kind) {
  std::lock_guard lock(navMutex_);
  if (domain_ != kDomainTitle || Prohibited(kind.uop)) return kProhibited;
  // A stream must lie in range and be mapped by the disc; the choice is then stored through the
  // member pointer and applied by NoteStreams.
  if (stream < 0 || stream > kind.highest || kind.logical(nav_, static_cast<std::uint8_t>(stream)) < 0)
    return kInvalidArg;
  this->*kind.choice = stream;
  NoteStreams(-1);
  return kOk;
}

HRESULT DvdSession::SelectAudio(std::int32_t stream) {
  // Audio streams are 0 to 7, subtitle streams 0 to 31.
  return SelectStream(stream, {kUopAudioStreamChange, 7, &dvdnav_get_audio_logical_stream, &DvdSession::audioChoice_});
}

HRESULT DvdSession::SelectSubtitle(std::int32_t stream) {
  return SelectStream(stream,
                      {kUopSubtitleStreamChange, 31, &dvdnav_get_spu_logical_stream, &DvdSession::subtitleChoice_});
}

HRESULT DvdSession::SetSubtitleDisplay(bool on) {
  std::lock_guard lock(navMutex_);
  if (Prohibited(kUopSubtitleStreamChange)) return kProhibited;
  subtitleOn_ = on;
  subtitleUserSet_ = true;
  // Pins the current subtitle as the choice, so NoteStreams no longer takes the stream or the
  // display state from the disc. The event is pushed even when the stream did not change, so the
  // client sees the display change.
  if (subtitleChoice_ < 0) subtitleChoice_ = currentSubtitle_;
  NoteStreams(-1);
  events_.Push(kEvSubtitleStreamChange, currentSubtitle_, 0);
  return kOk;
}

HRESULT DvdSession::AnswerParentalChange(std::uint32_t answer) {
  std::lock_guard lock(navMutex_);
  parentalAnswer_ = answer;
  return kOk;
}

void DvdSession::SetColor(const ColorControls& color) {
  settings_.color = color;
  if (pipeline_) pipeline_->SetColorControls(color);
}

void DvdSession::SetParentalLevel(std::int32_t level) { settings_.parentalLevel = level; }

// ---------------------------------------------------------------------------
// Information.

HRESULT DvdSession::CurrentAudio(std::int32_t* count, std::int32_t* current) {
  std::lock_guard lock(navMutex_);
  std::int32_t n = 0;
  // Counts the logical audio streams among 0 to 7 that have a mapping.
  for (std::uint8_t i = 0; i < 8; ++i)
    if (dvdnav_get_audio_logical_stream(nav_, i) >= 0) ++n;
  *count = n;
  *current = currentAudio_;
  return kOk;
}

HRESULT DvdSession::AudioAttributesOf(std::int32_t stream, AudioAttributes* out) {
  std::lock_guard lock(navMutex_);
  if (stream < 0 || stream > 7 || dvdnav_get_audio_logical_stream(nav_, static_cast<std::uint8_t>(stream)) < 0)
    return kInvalidArg;
  audio_attr_t attr{};
  if (dvdnav_get_audio_attr(nav_, static_cast<std::uint8_t>(stream), &attr) != DVDNAV_STATUS_OK) return kFail;
  *out = {};
  out->format = attr.audio_format;
  // The attribute stores channels minus one; a set sample_frequency means 96,000 Hz, otherwise
  // 48,000.
  out->channels = attr.channels + 1u;
  out->sampleRate = attr.sample_frequency ? 96000 : 48000;
  out->isoCode = attr.lang_code;
  out->language = LanguageIdFromIso(attr.lang_code);
  out->physicalStream = static_cast<std::uint32_t>(dvdnav_get_audio_logical_stream(nav_, static_cast<std::uint8_t>(stream)));
  switch (attr.audio_format) {
    // Decodable when MissingElements reports nothing missing for any one of the listed decoders.
    case kAudioAc3: out->decodable = MissingElements({"a52dec"}).empty() || MissingElements({"avdec_ac3"}).empty(); break;
    case kAudioDts: out->decodable = MissingElements({"dtsdec"}).empty() || MissingElements({"avdec_dca"}).empty(); break;
    case kAudioLpcm: out->decodable = MissingElements({"dvdlpcmdec"}).empty(); break;
    case kAudioMpeg1:
    case kAudioMpeg2:
      out->decodable = MissingElements({"mpg123audiodec"}).empty() || MissingElements({"avdec_mp2float"}).empty();
      break;
    default: out->decodable = 0;
  }
  return kOk;
}

HRESULT DvdSession::SubtitleState(std::int32_t* count, std::int32_t* current, std::int32_t* disabled) {
  std::lock_guard lock(navMutex_);
  std::int32_t n = 0;
  // The count is the highest mapped stream plus one, so gaps count: streams 0 and 3 mapped give 4.
  for (std::uint8_t i = 0; i < 32; ++i)
    if (dvdnav_get_spu_logical_stream(nav_, i) >= 0) n = i + 1;
  *count = n;
  *current = currentSubtitle_;
  *disabled = subtitleOn_ ? 0 : 1;
  return kOk;
}

bool DvdSession::SubtitleEnabled(std::int32_t stream) {
  std::lock_guard lock(navMutex_);
  return stream >= 0 && stream < 32 && dvdnav_get_spu_logical_stream(nav_, static_cast<std::uint8_t>(stream)) >= 0;
}

HRESULT DvdSession::SubtitleAttributesOf(std::int32_t stream, SubtitleAttributes* out) {
  std::lock_guard lock(navMutex_);
  if (stream < 0 || stream > 31) return kInvalidArg;
  const int physical = dvdnav_get_spu_logical_stream(nav_, static_cast<std::uint8_t>(stream));
  if (physical < 0) return kInvalidArg;
  subp_attr_t attr{};
  if (dvdnav_get_spu_attr(nav_, static_cast<std::uint8_t>(stream), &attr) != DVDNAV_STATUS_OK) return kFail;
  *out = {};
  out->coding = attr.code_mode;
  out->type = attr.type;
  out->isoCode = attr.lang_code;
  out->language = LanguageIdFromIso(attr.lang_code);
  out->physicalStream = static_cast<std::uint32_t>(physical);
  return kOk;
}

HRESULT DvdSession::VideoAttributesNow(VideoAttributes* out) {
  std::lock_guard lock(navMutex_);
  std::uint32_t width = 0, height = 0;
  if (dvdnav_get_video_resolution(nav_, &width, &height) != DVDNAV_STATUS_OK || width == 0) return kFail;
  *out = {};
  out->compression = 2;
  out->lineStandard = height == 480 ? 1 : 2;
  out->frameRate = height == 480 ? 30 : 25;
  const bool wide = dvdnav_get_video_aspect(nav_) == 3;
  out->aspectX = wide ? 16 : 4;
  out->aspectY = wide ? 9 : 3;
  const std::uint8_t permission = dvdnav_get_video_scale_permission(nav_);
  // A set bit in the scale permission forbids that display: bit 0 pan-scan, bit 1 letterbox.
  out->panScanPermitted = (permission & 1) ? 0 : 1;
  out->letterboxPermitted = (permission & 2) ? 0 : 1;
  out->width = width;
  out->height = height;
  return kOk;
}

HRESULT DvdSession::TitleTime(TitleTimeRecord* out) {
  std::lock_guard lock(navMutex_);
  if (title_ < 1) return kProhibited;
  std::uint64_t* times = nullptr;
  std::uint64_t duration = 0;
  // Only the chapter count and duration are used; the chapter table is freed at once. No chapters
  // means failure.
  const std::uint32_t chapters = dvdnav_describe_title_chapters(nav_, title_, &times, &duration);
  std::free(times);
  if (chapters == 0) return kFail;
  out->title = static_cast<std::uint32_t>(title_);
  out->chapters = chapters;
  out->framesPerSecond = static_cast<std::uint32_t>(FramesPerSecond());
  out->totalTime = PackTime(FromTicks(static_cast<std::int64_t>(duration), FramesPerSecond()));
  return kOk;
}

std::uint32_t DvdSession::CurrentTime() {
  std::lock_guard lock(navMutex_);
  // The reader's time, which runs ahead of the picture by what the pipeline holds.
  return PackTime(FromTicks(currentTicks_, FramesPerSecond()));
}

std::int32_t DvdSession::Domain() {
  std::lock_guard lock(navMutex_);
  return domain_;
}

void DvdSession::TitleChapter(std::int32_t* title, std::int32_t* chapter) {
  // From shown_ alone, without navMutex_, so the place on the picture is reported.
  const DiscPlace now = shown_.Current();
  *title = now.title;
  *chapter = now.chapter;
}

std::uint32_t DvdSession::ProhibitedOps() {
  std::lock_guard lock(navMutex_);
  return uops_;
}

void DvdSession::Buttons(std::int32_t* count, std::int32_t* selected) {
  std::lock_guard lock(navMutex_);
  std::int32_t button = 0;
  // Refreshes the selection from dvdnav; when that fails, the last one seen stays.
  if (dvdnav_get_current_highlight(nav_, &button) == DVDNAV_STATUS_OK) selectedButton_ = button;
  *count = std::max(buttons_, 0);
  *selected = selectedButton_;
}

void DvdSession::Angles(std::int32_t* count, std::int32_t* current) {
  std::lock_guard lock(navMutex_);
  *count = angleCount_;
  *current = angle_;
}

std::int32_t DvdSession::TitleCount() {
  std::lock_guard lock(navMutex_);
  std::int32_t titles = 0;
  dvdnav_get_number_of_titles(nav_, &titles);
  return titles;
}

std::int32_t DvdSession::ChapterCount() {
  std::lock_guard lock(navMutex_);
  std::int32_t parts = 0;
  if (title_ > 0) dvdnav_get_number_of_parts(nav_, title_, &parts);
  return parts;
}

std::uint32_t DvdSession::TitleParentalLevels(std::int32_t title) { return TitleParentalMask(disc_, title); }

ResumeRecord DvdSession::Position() {
  std::lock_guard lock(navMutex_);
  ResumeRecord record;
  std::memcpy(record.discId, disc_.id.data(), 16);
  // The place on the picture, not the reader's, which runs ahead of it; a
  // chapter jump on its way counts from the start of that chapter.
  DiscPlace place = shown_.Shown();
  if (const auto jump = shown_.PendingJump(); jump && jump->title > 0 && jump->chapter > 0) {
    place = *jump;
    place.sector = 0;
    std::uint64_t* times = nullptr;
    std::uint64_t duration = 0;
    // A pending jump to title 1 chapter 3 takes times[1], the end of chapter 2, as its start. For
    // chapter 1, or without a table, the ticks stay as the pending jump gave them.
    const std::uint32_t chapters = dvdnav_describe_title_chapters(nav_, jump->title, &times, &duration);
    // The table holds each chapter's end: the one before is this one's start.
    if (times && jump->chapter >= 2 && static_cast<std::uint32_t>(jump->chapter) <= chapters)
      place.ticks = static_cast<std::int64_t>(times[jump->chapter - 2]);
    std::free(times);
  } else if (place.title < 1 || place.sector < 0) {
    // Without a shown place, the reader's position is used, and only inside a title; otherwise the
    // record stays invalid.
    if (domain_ != kDomainTitle || title_ < 1) return record;
    std::uint32_t position = 0, length = 0;
    dvdnav_get_position(nav_, &position, &length);
    place = {title_, chapter_, position, currentTicks_};
  }
  record.valid = 1;
  record.title = static_cast<std::uint32_t>(place.title);
  // Chapter and angle are at least 1 and the sector at least 0, so the record passes the bookmark
  // file's checks.
  record.chapter = static_cast<std::uint32_t>(std::max(place.chapter, 1));
  record.time = PackTime(FromTicks(place.ticks, FramesPerSecond()));
  record.sector = static_cast<std::uint32_t>(std::max<std::int64_t>(place.sector, 0));
  record.audioStream = static_cast<std::uint32_t>(currentAudio_);
  record.subtitleStream = static_cast<std::uint32_t>(currentSubtitle_);
  record.subtitleOn = subtitleOn_ ? 1 : 0;
  record.angle = static_cast<std::uint32_t>(std::max(angle_, 1));
  return record;
}

// The sector is applied later by NoteNavPacket, at the first unit of the title; the stream choices
// and subtitle display are pinned now. When the chapter jump fails, the pending resume is dropped.
HRESULT DvdSession::PlayFrom(const ResumeRecord& record) {
  if (!record.valid || record.title < 1) return kInvalidArg;
  {
    std::lock_guard lock(navMutex_);
    std::int32_t titles = 0;
    dvdnav_get_number_of_titles(nav_, &titles);
    if (static_cast<std::int32_t>(record.title) > titles) return kInvalidArg;
    restoreTitle_ = static_cast<std::int32_t>(record.title);
    restoreSector_ = record.sector;
    audioChoice_ = static_cast<std::int32_t>(record.audioStream);
    subtitleChoice_ = static_cast<std::int32_t>(record.subtitleStream);
    subtitleOn_ = record.subtitleOn != 0;
    subtitleUserSet_ = true;
    const int status = dvdnav_part_play(nav_, static_cast<std::int32_t>(record.title),
                                        static_cast<std::int32_t>(std::max<std::uint32_t>(record.chapter, 1)));
    if (status == DVDNAV_STATUS_OK)
      shown_.Jumped(static_cast<std::int32_t>(record.title),
                    static_cast<std::int32_t>(std::max<std::uint32_t>(record.chapter, 1)));
    if (status != DVDNAV_STATUS_OK) {
      restoreTitle_ = 0;
      restoreSector_ = -1;
      return kFail;
    }
  }
  // A stopped or idle session starts, a paused one is unpaused, and the reader is woken to read
  // from the new place.
  SetRunIfStopped();
  pipeline_->SetPaused(false);
  Wake();
  return kOk;
}

}  // namespace tovelax
