// The library's one API object: every sub-object is a face of it. It owns
// the open session (a DVD through libdvdnav, or files through playbin), the
// event queue and the picture hand-over.
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "outside/tovelax/dvd_session.h"
#include "outside/tovelax/event_queue.h"
#include "outside/tovelax/file_session.h"
#include "outside/tovelax/frame_hub.h"
#include "outside/tovelax/mm_all_faces.h"
#include "outside/tovelax/tovelax_api.h"

namespace tovelax {

// MMApi is final, and every interface method is marked override, so a signature that drifts from
// its MMAllFaces declaration fails to compile instead of silently adding a new overload next to
// the base method.
class MMApi final : public MMAllFaces {
 public:
  MMApi();
  ~MMApi();

  // IMMAPI
  void SetNotifyPoster(INotifyPoster* poster) override;

  // IMMSource
  HRESULT Open(const char* path) override;
  HRESULT OpenEx(const char* path, std::uint32_t flags) override;
  HRESULT Close() override;
  HRESULT CloseWithRecord(ResumeRecord* resume) override;
  HRESULT SetProperty(std::uint32_t id, const void* value, std::uint32_t size) override;
  HRESULT GetProperty(std::uint32_t id, void* buffer, std::uint32_t* size) override;
  HRESULT SetRegistryPath(const char* path) override;
  HRESULT GetMediaKind(const char* path, std::uint32_t* bits) override;
  HRESULT SetKeepDisplayAwake(std::int32_t on) override;

  // IMMTransport
  HRESULT Play() override;
  HRESULT Pause() override;
  HRESULT Resume() override;
  HRESULT Stop() override;
  HRESULT NextChapter() override;
  HRESULT PrevChapter() override;
  HRESULT ForwardScan(std::int32_t speed) override;
  HRESULT BackwardScan(std::int32_t speed) override;
  HRESULT GetSpeed(std::int32_t* speed) override;
  HRESULT PlayTitle(std::int32_t title) override;
  HRESULT PlayChapter(std::int32_t chapter) override;
  HRESULT SelectByNumber(std::int32_t number) override;
  HRESULT GetNumberRange(std::int32_t* lowest, std::int32_t* highest) override;
  HRESULT ClearNumberEntry() override;
  HRESULT ShowMenu(std::int32_t kind) override;
  HRESULT SelectUpperButton() override;
  HRESULT SelectLowerButton() override;
  HRESULT SelectLeftButton() override;
  HRESULT SelectRightButton() override;
  HRESULT ActivateButton() override;
  HRESULT SelectButtonAtPoint(std::int32_t x, std::int32_t y) override;
  HRESULT ActivateButtonAtPoint(std::int32_t x, std::int32_t y) override;
  HRESULT SetClosedCaptionMode(std::uint32_t mode) override;
  HRESULT SelectAngle(std::int32_t angle) override;
  HRESULT AcceptParentalLevelChange(std::uint32_t answer) override;
  HRESULT GetTitleParentalLevels(std::int32_t title, std::uint32_t* mask) override;
  HRESULT SaveBookmark(ResumeRecord* record) override;
  HRESULT RestoreBookmark(ResumeRecord* record) override;

  // IMMInfo
  HRESULT GetCurrentAudio(std::int32_t* count, std::int32_t* current) override;
  HRESULT GetAudioAttributes(std::int32_t stream, AudioAttributes* attributes) override;
  HRESULT GetSubtitleState(std::int32_t* count, std::int32_t* current, std::int32_t* disabled) override;
  HRESULT IsSubtitleStreamEnabled(std::int32_t stream) override;
  HRESULT GetSubtitleAttributes(std::int32_t stream, SubtitleAttributes* attributes) override;
  HRESULT GetDefaultAudioLanguage(std::uint32_t* language, std::uint32_t* isoCode) override;
  HRESULT GetDefaultSubtitleLanguage(std::uint32_t* language, std::uint32_t* isoCode) override;
  HRESULT GetVideoAttributes(VideoAttributes* attributes) override;
  HRESULT GetTotalTitleTime(TitleTimeRecord* record) override;
  HRESULT GetCurrentTime(std::uint32_t* time) override;
  HRESULT GetResumeInfo(std::uint32_t* available, std::uint32_t* time) override;
  HRESULT GetDomain(std::int32_t* domain) override;
  HRESULT GetTitleChapter(std::int32_t* title, std::int32_t* chapter) override;
  HRESULT GetValidOperations(std::uint32_t* prohibitedMask) override;
  HRESULT GetButtons(std::int32_t* count, std::int32_t* selected) override;
  HRESULT GetAngles(std::int32_t* count, std::int32_t* current) override;
  HRESULT GetDiscRegionMask(std::uint32_t* mask) override;

  // IMMNavControl
  HRESULT SelectAudioStream(std::int32_t stream, std::uint32_t flags) override;
  HRESULT SelectSubtitleStream(std::int32_t stream, std::uint32_t flags) override;
  HRESULT SetSubtitleDisplay(std::int32_t on, std::uint32_t flags) override;
  HRESULT ReturnFromMenu(std::uint32_t flags) override;
  HRESULT SetPreferredLanguage(std::uint32_t isoCode) override;

  // IMMVideoWindow
  HRESULT SetWindowStyle(std::int32_t style) override;
  HRESULT GetWindowStyle(std::int32_t* style) override;
  HRESULT SetWindowStyleEx(std::int32_t style) override;
  HRESULT GetWindowStyleEx(std::int32_t* style) override;
  HRESULT SetOwner(HWND owner) override;
  HRESULT GetOwner(HWND* owner) override;
  HRESULT SetMessageDrain(HWND drain) override;
  HRESULT SetVisible(std::int32_t visible) override;
  HRESULT GetVisible(std::int32_t* visible) override;
  HRESULT SetAutoShow(std::int32_t on) override;
  HRESULT SetDestinationPosition(std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height) override;
  HRESULT GetDestinationPosition(std::int32_t* left, std::int32_t* top, std::int32_t* width, std::int32_t* height) override;
  HRESULT SetSourcePosition(std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height) override;
  HRESULT GetSourcePosition(std::int32_t* left, std::int32_t* top, std::int32_t* width, std::int32_t* height) override;
  HRESULT GetNativeVideoSize(std::int32_t* width, std::int32_t* height) override;
  HRESULT SetBorderColor(std::uint32_t colour) override;
  HRESULT GetBorderColor(std::uint32_t* colour) override;
  HRESULT SetWindowPosition(std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height) override;
  // The array parameter decays to a plain pointer, so the bound of 4 is not checked: the caller
  // must supply room for four values.
  HRESULT GetWindowPosition(std::int32_t position[4]) override;
  HRESULT SetWindowForeground(std::int32_t focus) override;
  HRESULT SetFullScreenMode(std::int32_t on) override;
  HRESULT SetFrameSink(IFrameSink* sink) override;
  HRESULT DeliverFrame() override;

  // IMMDecoder
  HRESULT SetDecoderProperty(std::uint32_t id, const void* value, std::uint32_t size) override;
  HRESULT ResetDecoder() override;
  HRESULT SetAudioOutput(std::int32_t channels, std::int32_t passThrough) override;
  HRESULT GetAudioOutputCaps(std::uint32_t* caps) override;
  HRESULT SetDynamicRange(std::int32_t mode) override;
  HRESULT SetColorControls(const ColorControls& controls, std::uint32_t mask) override;
  HRESULT GetColorControls(ColorControls* controls) override;
  HRESULT SetDeinterlace(std::int32_t mode) override;
  HRESULT ClearDeinterlace() override;
  HRESULT SetOutputSize(std::int32_t width, std::int32_t height, std::int32_t enable) override;
  HRESULT SetScalingMode(std::int32_t mode) override;
  HRESULT SetOption(std::uint32_t option, std::int32_t a, std::int32_t b, std::int32_t c) override;
  HRESULT GetOption(std::uint32_t option, std::int32_t* a) override;
  HRESULT GrabFrame(std::int32_t width, std::int32_t height, void* buffer, std::size_t size,
                    std::uint32_t format) override;

  // IMMEventQueue
  HRESULT SetNotifyWindow(HWND window, std::uint32_t message, std::intptr_t instance) override;
  HRESULT GetEvent(std::int32_t* code, std::intptr_t* value1, std::intptr_t* value2) override;
  HRESULT FreeEvent(std::int32_t code, std::intptr_t value1, std::intptr_t value2) override;

  // IMMTrackControl
  HRESULT PlayTrack(std::int32_t command, std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t d,
                    std::int32_t e) override;

 private:
  HRESULT OpenSource(const char* path, bool startPaused);
  // True when either session pointer is non-null; both null is the one state in which OnOpened and
  // ReadOpened answer kNotOpen.
  bool Opened() const { return dvd_ || file_; }
  // The same request to whichever is open, the disc or the file; kNotOpen
  // when neither is.
  template <class... Args>
  HRESULT OnOpened(HRESULT (DvdSession::*onDisc)(Args...), HRESULT (FileSession::*onFile)(Args...),
                   Args... args) {
    // The disc is tried first, so if both sessions were ever set the file session would never see
    // the request. Args is deduced from both member pointers and from the trailing arguments, and
    // all three must agree: passing the literal 0 for a std::uint32_t parameter deduces int and
    // fails to compile. A method taking const ColorControls& also fails, since by-value deduction
    // yields ColorControls. Either case needs matching argument types or explicit template
    // arguments.
    if (dvd_) return ((*dvd_).*onDisc)(args...);
    if (file_) return ((*file_).*onFile)(args...);
    return kNotOpen;
  }
  // `read` of whichever is open, handed out through `out`.
  template <class T, class Read>
  HRESULT ReadOpened(T* out, Read read) {
    // The null check comes before the open check, so a null out gives kPointer even with nothing
    // open. On kNotOpen, *out is left unchanged.
    if (!out) return kPointer;
    // Within one instantiation, read is called with both a DvdSession& and a FileSession&, so it
    // must accept either (a generic lambda, for example). Its result must be assignable to T.
    if (dvd_) *out = read(*dvd_);
    else if (file_) *out = read(*file_);
    else return kNotOpen;
    return kOk;
  }
  void SaveResumePoint();
  // The point is taken by pointer, so the mapping can rewrite x and y in place. The bool result
  // lets the caller tell whether the mapping succeeded.
  bool MapToPicture(std::int32_t* x, std::int32_t* y);
  // One helper serves both scan directions; the direction travels as a flag and the speed
  // separately.
  HRESULT Scan(std::int32_t speed, bool backward);

  // Declared before the sessions, so it is destroyed after them. A session still holding a pointer
  // to it during its own teardown would find it alive.
  EventQueue events_;
  // Also declared before the sessions, so it outlives them during destruction in the same way as
  // the event queue.
  FrameHub frames_;
  PlayerSettings settings_;
  // MMApi owns both sessions outright. The dispatch helpers look only at these two pointers, so a
  // closed source must leave them null to be reported as not open.
  std::unique_ptr<DvdSession> dvd_;
  std::unique_ptr<FileSession> file_;
  // Starts at zero, so no media-kind bits are set until something assigns them.
  std::uint32_t mediaBits_ = 0;
  std::string bookmarkPath_;
  std::string registryPath_;
  bool saveResumeAtClose_ = false;
  std::int32_t keepAwake_ = 0;

  // Video window.
  std::int32_t style_ = 0;
  std::int32_t styleEx_ = 0;
  HWND owner_ = nullptr;
  HWND drain_ = nullptr;
  std::int32_t visible_ = 0;
  // Auto-show starts on, unlike the other window flags, which start at zero.
  std::int32_t autoShow_ = 1;
  Rect destination_{};
  Rect source_{};
  // A separate flag is kept because source_ is value-initialised to all zeros. Without it, a
  // rectangle never set could not be told apart from one explicitly set to zero.
  bool sourceSet_ = false;
  std::uint32_t borderColour_ = 0;
  Rect windowPosition_{};
  std::int32_t foreground_ = 0;
  std::int32_t fullScreen_ = 0;

  // Decoder settings.
  std::map<std::uint32_t, std::int32_t> options_;
  std::int32_t domainHint_ = 0;
  // Starts at two channels, the only non-zero default among the decoder settings.
  std::int32_t audioChannels_ = 2;
  std::int32_t passThrough_ = 0;
  std::int32_t dynamicRange_ = 0;
  std::int32_t deinterlace_ = 0;
  std::int32_t scalingMode_ = 0;
  // Value-initialised like the other rectangles, so the output size reads as all zeros until set.
  Rect outputSize_{};
  std::uint32_t closedCaptions_ = 0;
};

}  // namespace tovelax
