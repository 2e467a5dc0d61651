// The scripted library (see fake_tovelax.h). FAKE_VERSION and FAKE_NO_RELEASE
// build the variants with a wrong version and with an entry point missing.
#include "tests/engines/playback/discrunner/fake_tovelax.h"

#include <cstring>
#include <memory>

#include "outside/tovelax/mm_all_faces.h"

#ifndef FAKE_VERSION
// This default applies only when the build does not define `FAKE_VERSION`, and `GetMMAPIVersion`
// returns it unchanged.
#define FAKE_VERSION 0x05061201
#endif

namespace {

using namespace tovelax;
using faketov::Script;

// There is one script per loaded module, and it is a static object rather than part of `Api`, so
// its answers and logs outlive `ReleaseMMAPI`.
Script g_scriptObject;
// Every `Api` method and `FakeTovelaxScript` go through this pointer, so a test that changes a
// field through the exported script changes the next answer of the matching call.
Script* g_script = &g_scriptObject;
// All integer arguments, signed or unsigned 32-bit, go through one 64-bit signed type so each
// prints as its real decimal value.
std::string Num(std::int64_t v) { return std::to_string(v); }
// Calls append in the order they arrive, so tests can check order as well as presence through
// `Script::Called` or `calls` directly.
void Log(std::string call) { g_script->calls.push_back(std::move(call)); }

// Logs "name(a,b,...)" and answers kOk.
template <typename... Args>
HRESULT Call(const char* name, Args... args) {
  std::string text = std::string(name) + "(";
  // The separator is empty before the first argument and a comma after it, so
  // `Call("SelectButtonAtPoint", 3, 4)` logs "SelectButtonAtPoint(3,4)".
  const char* separator = "";
  ((text += separator, text += Num(args), separator = ","), ...);
  Log(text + ")");
  return kOk;
}

// Each interface method either logs and answers `kOk`, answers a scripted result field, or copies
// scripted or fixed values into its out-parameters; only the window styles live in the object
// itself.
class Api final : public MMAllFaces {
 public:
  // The poster is kept for tests to drive and is not logged.
  void SetNotifyPoster(INotifyPoster* poster) override { g_script->poster = poster; }

  // Source.
  HRESULT Open(const char* path) override { Log(std::string("Open(") + path + ")"); return g_script->openResult; }
  // `Open` and `OpenEx` both answer `openResult`, so one field scripts the failure of either.
  HRESULT OpenEx(const char* path, std::uint32_t flags) override {
    Log(std::string("OpenEx(") + path + "," + Num(flags) + ")");
    return g_script->openResult;
  }
  HRESULT Close() override { Log("Close"); return kOk; }
  HRESULT CloseWithRecord(ResumeRecord*) override { Log("CloseWithRecord"); return kOk; }
  // For the bookmark-file property, `value` is read as a C string and copied into `bookmarkFile`.
  HRESULT SetProperty(std::uint32_t id, const void* value, std::uint32_t size) override {
    if (id == kPropBookmarkFile) g_script->bookmarkFile = static_cast<const char*>(value);
    std::int32_t first = 0;
    // The log shows the first four bytes as a 32-bit integer when `size` is at least 4, and
    // otherwise the first byte; a one-byte value of 1 logs "SetProperty(id,1)".
    if (size >= 4) std::memcpy(&first, value, 4);
    Log("SetProperty(" + Num(id) + "," + Num(size >= 4 ? first : static_cast<const std::uint8_t*>(value)[0]) + ")");
    return kOk;
  }
  HRESULT GetProperty(std::uint32_t id, void* buffer, std::uint32_t* size) override {
    Log("GetProperty(" + Num(id) + ")");
    // The frame property follows a size-query protocol: an empty `frameDib` fails, a null buffer
    // only reports the size, and a `*size` below the DIB's size gives `kInvalidArg`.
    if (id == kPropFrameDib) {
      if (g_script->frameDib.empty()) return kFail;
      if (!buffer) {
        *size = static_cast<std::uint32_t>(g_script->frameDib.size());
        return kOk;
      }
      if (*size < g_script->frameDib.size()) return kInvalidArg;
      std::memcpy(buffer, g_script->frameDib.data(), g_script->frameDib.size());
      return kOk;
    }
    // Title and chapter counts are fixed at 2 and 5, written only into a buffer of at least four
    // bytes; every other case answers `kFail`.
    if ((id == kPropTitleCount || id == kPropChapterCount) && buffer && *size >= 4) {
      const std::int32_t v = id == kPropTitleCount ? 2 : 5;
      std::memcpy(buffer, &v, 4);
      return kOk;
    }
    return kFail;
  }
  // The path is kept in the script but not logged.
  HRESULT SetRegistryPath(const char* path) override { g_script->registryPath = path; return kOk; }
  // `bits` is written even when `mediaResult` is scripted as a failure.
  HRESULT GetMediaKind(const char*, std::uint32_t* bits) override {
    *bits = g_script->mediaBits;
    return g_script->mediaResult;
  }
  HRESULT SetKeepDisplayAwake(std::int32_t on) override { return Call("SetKeepDisplayAwake", on); }

  // Transport.
  HRESULT Play() override { Log("Play"); return kOk; }
  HRESULT Pause() override { Log("Pause"); return kOk; }
  HRESULT Resume() override { Log("Resume"); return kOk; }
  HRESULT Stop() override { Log("Stop"); return kOk; }
  // Both chapter steps answer the same scripted `chapterResult`.
  HRESULT NextChapter() override { Log("NextChapter"); return g_script->chapterResult; }
  HRESULT PrevChapter() override { Log("PrevChapter"); return g_script->chapterResult; }
  // Both scan directions store into the same `speed` field, so `GetSpeed` returns the last speed
  // of either and only the log tells forward from backward.
  HRESULT ForwardScan(std::int32_t speed) override {
    Log("ForwardScan(" + Num(speed) + ")");
    g_script->speed = speed;
    return kOk;
  }
  HRESULT BackwardScan(std::int32_t speed) override {
    Log("BackwardScan(" + Num(speed) + ")");
    g_script->speed = speed;
    return kOk;
  }
  HRESULT GetSpeed(std::int32_t* speed) override { *speed = g_script->speed; return kOk; }
  HRESULT PlayTitle(std::int32_t t) override { return Call("PlayTitle", t); }
  HRESULT PlayChapter(std::int32_t c) override { return Call("PlayChapter", c); }
  HRESULT SelectByNumber(std::int32_t n) override { return Call("SelectByNumber", n); }
  // The range comes straight from the script; 1 and 99 by default.
  HRESULT GetNumberRange(std::int32_t* lo, std::int32_t* hi) override {
    *lo = g_script->numberLowest;
    *hi = g_script->numberHighest;
    return kOk;
  }
  HRESULT ClearNumberEntry() override { Log("ClearNumberEntry"); return kOk; }
  HRESULT ShowMenu(std::int32_t kind) override { return Call("ShowMenu", kind); }
  // Button moves log short names with no parentheses.
  HRESULT SelectUpperButton() override { Log("Up"); return kOk; }
  HRESULT SelectLowerButton() override { Log("Down"); return kOk; }
  HRESULT SelectLeftButton() override { Log("Left"); return kOk; }
  HRESULT SelectRightButton() override { Log("Right"); return kOk; }
  HRESULT ActivateButton() override { Log("Activate"); return kOk; }
  HRESULT SelectButtonAtPoint(std::int32_t x, std::int32_t y) override {
    return Call("SelectButtonAtPoint", x, y);
  }
  HRESULT ActivateButtonAtPoint(std::int32_t x, std::int32_t y) override {
    return Call("ActivateButtonAtPoint", x, y);
  }
  HRESULT SetClosedCaptionMode(std::uint32_t m) override { return Call("ClosedCaption", m); }
  HRESULT SelectAngle(std::int32_t a) override { return Call("SelectAngle", a); }
  HRESULT AcceptParentalLevelChange(std::uint32_t a) override { return Call("AcceptParental", a); }
  // The title number is logged, but every title gets the same scripted mask.
  HRESULT GetTitleParentalLevels(std::int32_t title, std::uint32_t* mask) override {
    Log("GetTitleParentalLevels(" + Num(title) + ")");
    *mask = g_script->parentalMask;
    return kOk;
  }
  HRESULT SaveBookmark(ResumeRecord*) override { Log("SaveBookmark"); return kOk; }
  HRESULT RestoreBookmark(ResumeRecord*) override { Log("RestoreBookmark"); return kOk; }

  // Information.
  HRESULT GetCurrentAudio(std::int32_t* count, std::int32_t* current) override {
    *count = g_script->audioCount;
    *current = g_script->audioCurrent;
    return kOk;
  }
  // Every stream index gets the same fixed language value.
  HRESULT GetAudioAttributes(std::int32_t, AudioAttributes* a) override { a->language = 0x0C; return kOk; }
  HRESULT GetSubtitleState(std::int32_t* count, std::int32_t* current, std::int32_t* disabled) override {
    *count = g_script->subtitleCount;
    *current = g_script->subtitleCurrent;
    *disabled = g_script->subtitleDisabled;
    return kOk;
  }
  // A stream counts as enabled only if its number is in `enabledSubtitles`; any other number
  // answers `kFalse`.
  HRESULT IsSubtitleStreamEnabled(std::int32_t s) override {
    Log("IsSubtitleStreamEnabled(" + Num(s) + ")");
    return g_script->enabledSubtitles.count(s) ? kOk : kFalse;
  }
  HRESULT GetSubtitleAttributes(std::int32_t, SubtitleAttributes* a) override { a->language = 0x04; return kOk; }
  // The scripted language is handed out and the second out-value is always 0.
  HRESULT GetDefaultAudioLanguage(std::uint32_t* l, std::uint32_t* iso) override {
    *l = g_script->defaultAudioLanguage;
    *iso = 0;
    return kOk;
  }
  HRESULT GetDefaultSubtitleLanguage(std::uint32_t* l, std::uint32_t* iso) override {
    *l = g_script->defaultSubtitleLanguage;
    *iso = 0;
    return kOk;
  }
  // The attributes are copied out even when `videoAttributesResult` is a failure.
  HRESULT GetVideoAttributes(VideoAttributes* a) override {
    *a = g_script->videoAttributes;
    return g_script->videoAttributesResult;
  }
  // From here to `GetDiscRegionMask`, every answer is fixed and ignores the script.
  HRESULT GetTotalTitleTime(TitleTimeRecord* r) override { r->totalTime = 0x00203001; return kOk; }
  HRESULT GetCurrentTime(std::uint32_t* t) override { *t = g_script->currentTime; return kOk; }
  HRESULT GetResumeInfo(std::uint32_t* a, std::uint32_t* t) override { *a = 1; *t = 77; return kOk; }
  HRESULT GetDomain(std::int32_t* d) override { *d = 4; return kOk; }
  HRESULT GetTitleChapter(std::int32_t* t, std::int32_t* c) override { *t = 1; *c = 1; return kOk; }
  HRESULT GetValidOperations(std::uint32_t* m) override { *m = 0; return kOk; }
  HRESULT GetButtons(std::int32_t* c, std::int32_t* s) override { *c = 0; *s = 0; return kOk; }
  HRESULT GetAngles(std::int32_t* c, std::int32_t* s) override { *c = 1; *s = 1; return kOk; }
  HRESULT GetDiscRegionMask(std::uint32_t* m) override { *m = 0; return kOk; }

  // Navigation control.
  HRESULT SelectAudioStream(std::int32_t s, std::uint32_t f) override {
    return Call("SelectAudioStream", s, f);
  }
  HRESULT SelectSubtitleStream(std::int32_t s, std::uint32_t f) override {
    return Call("SelectSubtitleStream", s, f);
  }
  HRESULT SetSubtitleDisplay(std::int32_t on, std::uint32_t f) override {
    return Call("SetSubtitleDisplay", on, f);
  }
  HRESULT ReturnFromMenu(std::uint32_t f) override { return Call("ReturnFromMenu", f); }
  HRESULT SetPreferredLanguage(std::uint32_t l) override { return Call("SetPreferredLanguage", l); }

  // Video window.
  HRESULT SetWindowStyle(std::int32_t s) override { Log("SetWindowStyle(" + Num(s) + ")"); style_ = s; return kOk; }
  HRESULT GetWindowStyle(std::int32_t* s) override { *s = style_; return kOk; }
  HRESULT SetWindowStyleEx(std::int32_t s) override { exStyle_ = s; return kOk; }
  HRESULT GetWindowStyleEx(std::int32_t* s) override { *s = exStyle_; return kOk; }
  // The owner goes into the script, so a test can see it without a `GetOwner` call.
  HRESULT SetOwner(HWND owner) override { g_script->owner = owner; Log("SetOwner"); return kOk; }
  HRESULT GetOwner(HWND* owner) override { *owner = g_script->owner; return kOk; }
  HRESULT SetMessageDrain(HWND) override { return kOk; }
  HRESULT SetVisible(std::int32_t v) override { return Call("SetVisible", v); }
  // Visibility is always reported as -1, whatever `SetVisible` received.
  HRESULT GetVisible(std::int32_t* v) override { *v = -1; return kOk; }
  HRESULT SetAutoShow(std::int32_t on) override { return Call("SetAutoShow", on); }
  // The rectangle is stored as left, top, width, height, so both `GetDestinationPosition` and
  // `DeliverFrame` return the last values set.
  HRESULT SetDestinationPosition(std::int32_t l, std::int32_t t, std::int32_t w, std::int32_t h) override {
    Log("SetDestination(" + Num(l) + "," + Num(t) + "," + Num(w) + "," + Num(h) + ")");
    g_script->dest[0] = l; g_script->dest[1] = t; g_script->dest[2] = w; g_script->dest[3] = h;
    return kOk;
  }
  HRESULT GetDestinationPosition(std::int32_t* l, std::int32_t* t, std::int32_t* w, std::int32_t* h) override {
    *l = g_script->dest[0]; *t = g_script->dest[1]; *w = g_script->dest[2]; *h = g_script->dest[3];
    return kOk;
  }
  // Unlike the destination, only the name "SetSource" is logged, not the values.
  HRESULT SetSourcePosition(std::int32_t l, std::int32_t t, std::int32_t w, std::int32_t h) override {
    g_script->src[0] = l; g_script->src[1] = t; g_script->src[2] = w; g_script->src[3] = h;
    Log("SetSource");
    return kOk;
  }
  HRESULT GetSourcePosition(std::int32_t* l, std::int32_t* t, std::int32_t* w, std::int32_t* h) override {
    *l = g_script->src[0]; *t = g_script->src[1]; *w = g_script->src[2]; *h = g_script->src[3];
    return kOk;
  }
  HRESULT GetNativeVideoSize(std::int32_t* w, std::int32_t* h) override {
    *w = g_script->nativeWidth;
    *h = g_script->nativeHeight;
    return kOk;
  }
  HRESULT SetBorderColor(std::uint32_t) override { return kOk; }
  HRESULT GetBorderColor(std::uint32_t* c) override { *c = 0; return kOk; }
  HRESULT SetWindowPosition(std::int32_t, std::int32_t, std::int32_t, std::int32_t) override { return kOk; }
  // The window position is always reported as 0,0,640,480.
  HRESULT GetWindowPosition(std::int32_t p[4]) override { p[0] = 0; p[1] = 0; p[2] = 640; p[3] = 480; return kOk; }
  HRESULT SetWindowForeground(std::int32_t) override { return kOk; }
  HRESULT SetFullScreenMode(std::int32_t on) override { return Call("SetFullScreenMode", on); }
  HRESULT SetFrameSink(IFrameSink* sink) override { g_script->frameSink = sink; return kOk; }
  // The call is logged even when no frame goes out.
  HRESULT DeliverFrame() override {
    Log("DeliverFrame");
    // Without scripted pixels or a registered sink, nothing is delivered and the answer is
    // `kFalse`.
    if (g_script->framePixels.empty() || !g_script->frameSink) return kFalse;
    // The frame is made inside the module and handed over as a shared pointer, so the sink may
    // keep it after this call returns.
    auto frame = std::make_shared<VideoFrame>();
    frame->width = g_script->frameWidth;
    frame->height = g_script->frameHeight;
    // The stride assumes four bytes per BGRA pixel, so a `frameWidth` of 8 gives a stride of 32.
    frame->stride = g_script->frameWidth * 4;
    frame->pixels = g_script->framePixels;
    // The rectangles come from the last `SetDestinationPosition` and `SetSourcePosition` calls, or
    // are all zero before either.
    const Rect destination{g_script->dest[0], g_script->dest[1], g_script->dest[2], g_script->dest[3]};
    const Rect source{g_script->src[0], g_script->src[1], g_script->src[2], g_script->src[3]};
    g_script->frameSink->OnFrame(frame, destination, source, true);
    return kOk;
  }

  // Decoder.
  HRESULT SetDecoderProperty(std::uint32_t id, const void* value, std::uint32_t) override {
    std::int32_t v = 0;
    std::memcpy(&v, value, 4);
    return Call("DomainHint", id, v);
  }
  HRESULT ResetDecoder() override { Log("ResetDecoder"); return kOk; }
  HRESULT SetAudioOutput(std::int32_t c, std::int32_t p) override { return Call("SetAudioOutput", c, p); }
  HRESULT GetAudioOutputCaps(std::uint32_t* c) override { *c = 5; return kOk; }
  HRESULT SetDynamicRange(std::int32_t) override { return kOk; }
  HRESULT SetColorControls(const ColorControls&, std::uint32_t mask) override { return Call("SetColorControls", mask); }
  HRESULT GetColorControls(ColorControls*) override { return kOk; }
  HRESULT SetDeinterlace(std::int32_t) override { return kOk; }
  HRESULT ClearDeinterlace() override { return kOk; }
  HRESULT SetOutputSize(std::int32_t w, std::int32_t h, std::int32_t e) override {
    return Call("SetOutputSize", w, h, e);
  }
  // This call is not logged, and its result is scripted through `scalingResult`.
  HRESULT SetScalingMode(std::int32_t) override { return g_script->scalingResult; }
  HRESULT SetOption(std::uint32_t o, std::int32_t a, std::int32_t b, std::int32_t c) override {
    return Call("SetOption", o, a, b, c);
  }
  HRESULT GetOption(std::uint32_t, std::int32_t* a) override { *a = 0; return kOk; }
  // The scripted `grabResult` is checked first, then whether the DIB fits; a 40-byte `frameDib`
  // with `size` 32 gives `kInvalidArg`.
  HRESULT GrabFrame(std::int32_t w, std::int32_t h, void* buffer, std::size_t size, std::uint32_t format) override {
    Log("GrabFrame(" + Num(w) + "," + Num(h) + "," + Num(static_cast<std::int64_t>(size)) + "," + Num(format) + ")");
    if (FAILED_(g_script->grabResult)) return g_script->grabResult;
    if (g_script->frameDib.size() > size) return kInvalidArg;
    // Only `frameDib.size()` bytes are written, so any bytes of a larger buffer beyond them keep
    // their old contents.
    std::memcpy(buffer, g_script->frameDib.data(), g_script->frameDib.size());
    return kOk;
  }

  // Events.
  HRESULT SetNotifyWindow(HWND window, std::uint32_t message, std::intptr_t) override {
    g_script->notifyWindow = window;
    g_script->notifyMessage = message;
    return kOk;
  }
  // Events come out first in, first out, and an empty queue answers `kFail`, which ends a caller's
  // drain loop.
  HRESULT GetEvent(std::int32_t* code, std::intptr_t* v1, std::intptr_t* v2) override {
    if (g_script->events.empty()) return kFail;
    const auto e = g_script->events.front();
    g_script->events.pop_front();
    *code = e.code;
    *v1 = e.value1;
    *v2 = e.value2;
    // Only successful takes are counted, so tests can compare `eventsTaken` with `eventsFreed` to
    // see that every event taken was freed.
    ++g_script->eventsTaken;
    return kOk;
  }
  // The arguments are ignored; only the count changes.
  HRESULT FreeEvent(std::int32_t, std::intptr_t, std::intptr_t) override {
    ++g_script->eventsFreed;
    return kOk;
  }

  // Track control.
  HRESULT PlayTrack(std::int32_t command, std::int32_t, std::int32_t, std::int32_t, std::int32_t,
                    std::int32_t) override {
    // Only the command is logged, and the answer is the scripted `trackResult`.
    Log("PlayTrack(" + Num(command) + ")");
    return g_script->trackResult;
  }

 private:
  // A negative value counts as a failure, as with COM result codes.
  static bool FAILED_(HRESULT hr) { return hr < 0; }
  std::int32_t style_ = 0, exStyle_ = 0;
};

// `GetMMAPI` creates this lazily and `ReleaseMMAPI` destroys it; the script is not owned by it.
std::unique_ptr<Api> g_api;

}  // namespace

extern "C" {
// Unmangled names with default visibility let the loader and tests look up these entry points by
// name in the loaded module.
__attribute__((visibility("default"))) std::uint32_t GetMMAPIVersion() { return FAKE_VERSION; }
__attribute__((visibility("default"))) tovelax::IMMAPI* GetMMAPI() {
  // Repeated calls return the same object until `ReleaseMMAPI` resets it; after that, a fresh
  // `Api` starts with both styles at 0.
  if (!g_api) g_api = std::make_unique<Api>();
  return g_api.get();
}
#ifndef FAKE_NO_RELEASE
__attribute__((visibility("default"))) void ReleaseMMAPI() { g_api.reset(); }
#endif
// The pointer stays valid after `ReleaseMMAPI`, since the script belongs to the module and not to
// `Api`.
__attribute__((visibility("default"))) faketov::Script* FakeTovelaxScript() {
  return g_script;
}
}
