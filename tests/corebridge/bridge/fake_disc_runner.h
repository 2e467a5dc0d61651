// A scripted DVD engine for the Movie controller's tests: IDiscRunner and
// IDiscRunnerQueries on one object, logging each call that changes
// something as text and answering from fields the test sets.
#pragma once

#include <cstdio>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "interfaces/discrunner.h"
#include "platform/com/hresult.h"
#include "platform/com/object.h"
#include "tests/support/call_log.h"

namespace bridge_test {

class FakeDiscRunner : public IDiscRunner, public IDiscRunnerQueries {
 public:
  using Interfaces = plat::InterfaceList<IDiscRunner, IDiscRunnerQueries>;
  using HRESULT = plat::HRESULT;

  // --- Script -------------------------------------------------------------
  std::map<std::string, std::uint32_t> mediaBits;  // by letter root
  // Times the engine reports (packed hour, minute, second bytes); unknown by default.
  bool timesKnown = false;
  // Read only while timesKnown is true; otherwise GetCurrentTime and GetTotalTime return E_FAIL
  // and leave the caller's output untouched.
  std::uint32_t currentTime = 0;
  std::uint32_t totalTime = 0;
  // Returned by both Open and DvdOp51; state moves to kDiscOpened only when this is a success
  // code, so a failing open leaves the previous state in place.
  HRESULT openResult = plat::S_OK;
  HRESULT placeResult = plat::S_OK;
  // Returned by ShowVideo only while state is above kDiscClosed; with no disc open, ShowVideo
  // returns E_FAIL whatever this holds.
  HRESULT showResult = plat::S_OK;
  // chapter advances only when this is exactly S_OK, so another success code such as S_FALSE is
  // returned but leaves the chapter unchanged.
  HRESULT nextChapterResult = plat::S_OK;
  HRESULT prevChapterResult = plat::S_OK;
  HRESULT regionCodeResult = plat::S_OK;
  HRESULT setDriveRegionResult = plat::S_OK;
  HRESULT captureResult = plat::S_OK;
  // Passed back unchanged by GetResumeApplied.
  HRESULT resumeApplied = plat::S_FALSE;
  int chapter = 1;
  std::vector<std::string> audioNames, subtitleNames;
  int audioStream = 0, subtitleIndex = 0, subtitleOn = 0, angle = 1;
  std::uint32_t outputCaps = 8 | 0x10 | 0x20 | 0x20000;  // stereo and multichannel, no S/PDIF
  // driveRegion changes only through a successful SetDriveRegion; changesLeft is reported as given
  // and never decremented by this fake.
  int driveRegion = 1, changesLeft = 5;
  int titleLevel = 0;
  std::string defaultAudio = "English", defaultSubtitle = "English";

  // --- State ------------------------------------------------------------------
  std::vector<std::string> log;
  // Kept as a plain pointer from SetNotifyTarget; the fake itself never calls it, so tests raise
  // events through it directly.
  IDvdEventSink* sink = nullptr;
  // Play, Pause, Stop, FastForward, Rewind and the open and close calls move this; ShowVideo and
  // GetChapter treat any state above kDiscClosed as a loaded disc.
  int state = kDiscClosed;
  // 10000 is the normal rate: FastForward stores its argument and Rewind stores it negated, so
  // Rewind(20000) leaves -20000 here.
  int speed = 10000;
  int op102Calls = 0;  // start-up preparations

  // Both match whole entries by exact text, e.g. "Place 0 0 720 576" or "SetAngle 2".
  bool Logged(const std::string& entry) const { return test_support::Contains(log, entry); }
  int Count(const std::string& entry) const { return test_support::Occurrences(log, entry); }

  // --- IDiscRunner ----------------------------------------------------------------
  HRESULT Open(const char* path) override { return Opened("Open", path); }
  // Close and CloseWithRecord both return state to kDiscClosed and always succeed; only their log
  // entries differ.
  HRESULT Close() override { return Closed("Close"); }
  HRESULT SetOwnerWindow(plat::HWND) override { return plat::S_OK; }
  // Always fails without writing the output, so the controller has to obtain the video window by
  // other means.
  HRESULT GetVideoWindow(plat::HWND*) override { return plat::E_FAIL; }
  HRESULT ShowVideo(plat::BOOL show) override {
    log.push_back(show ? "ShowVideo 1" : "ShowVideo 0");
    // The call is logged before the state check, so a refused ShowVideo still appears in the log.
    return state > kDiscClosed ? showResult : plat::E_FAIL;
  }
  HRESULT UpdateVideoPosition(int x, int y, int w, int h, float) override {
    log.push_back("Place " + std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(w) + " " +
                  std::to_string(h));
    return placeResult;
  }
  HRESULT Reserved9(int, int, int, int) override { return plat::E_FAIL; }
  HRESULT Play() override {
    log.push_back("Play");
    state = kDiscPlaying;
    speed = 10000;
    return plat::S_OK;
  }
  HRESULT Pause() override {
    log.push_back("Pause");
    // Toggles: from paused it resumes playing, from any other state it pauses, so two Pause calls
    // while playing end up playing again.
    state = state == kDiscPaused ? kDiscPlaying : kDiscPaused;
    return plat::S_OK;
  }
  HRESULT Stop() override {
    log.push_back("Stop");
    state = kDiscStopped;
    return plat::S_OK;
  }
  HRESULT DvdOp13() override { return plat::S_OK; }
  HRESULT ShowMenu(int kind) override { return Logs("ShowMenu " + std::to_string(kind)); }
  HRESULT MenuNavigate(int code) override { return Logs("MenuNavigate " + std::to_string(code)); }
  HRESULT NotImplemented16(int) override { return plat::E_NOTIMPL; }
  HRESULT NotImplemented17(int) override { return plat::E_NOTIMPL; }
  HRESULT NotImplemented18(int) override { return plat::E_NOTIMPL; }
  HRESULT NotImplemented19(int) override { return plat::E_NOTIMPL; }
  HRESULT NotImplemented20(int) override { return plat::E_NOTIMPL; }
  HRESULT NotImplemented21(int) override { return plat::E_NOTIMPL; }
  HRESULT NextChapter() override {
    log.push_back("NextChapter");
    // On success the chapter count goes up without any upper bound.
    if (nextChapterResult == plat::S_OK) ++chapter;
    return nextChapterResult;
  }
  HRESULT PrevChapter() override {
    log.push_back("PrevChapter");
    // The chapter never drops below 1: at chapter 1 the call is logged and returns
    // prevChapterResult but the chapter stays 1.
    if (prevChapterResult == plat::S_OK && chapter > 1) --chapter;
    return prevChapterResult;
  }
  HRESULT DvdOp24() override { return plat::S_OK; }
  HRESULT FastForward(int s) override {
    log.push_back("FastForward " + std::to_string(s));
    speed = s;
    // A forward speed of exactly 10000 counts as a return to normal play; any other speed leaves
    // the engine scanning.
    state = s == 10000 ? kDiscPlaying : kDiscScanning;
    return plat::S_OK;
  }
  HRESULT Rewind(int s) override {
    log.push_back("Rewind " + std::to_string(s));
    speed = -s;
    state = kDiscScanning;
    return plat::S_OK;
  }
  HRESULT GetDefaultLanguageName(char* text) override { return Text(defaultAudio, text); }
  HRESULT GetSubtitleCount(int* count) override {
    *count = static_cast<int>(subtitleNames.size());
    return plat::S_OK;
  }
  HRESULT GetSubtitleState(int* current, int* on) override {
    *current = subtitleIndex;
    *on = subtitleOn;
    return plat::S_OK;
  }
  HRESULT SelectSubtitleStream(int index) override {
    subtitleIndex = index;
    // Choosing a subtitle stream also switches subtitles on, as GetSubtitleState then reports.
    subtitleOn = 1;
    return Logs("SelectSubtitle " + std::to_string(index));
  }
  HRESULT SetSubtitleOn(plat::BOOL on) override {
    subtitleOn = on ? 1 : 0;
    return Logs("SubtitleOn " + std::to_string(subtitleOn));
  }
  HRESULT GetSubtitleLanguageText(int index, char* text) override {
    // An index outside subtitleNames fails without writing to the buffer; an empty name fails
    // after writing an empty string.
    if (index < 0 || index >= static_cast<int>(subtitleNames.size())) return plat::E_FAIL;
    return Text(subtitleNames[static_cast<std::size_t>(index)], text);
  }
  HRESULT SetClosedCaptionMode(int mode) override { return Logs("ClosedCaption " + std::to_string(mode)); }
  HRESULT GetAngleCount(int* count) override {
    *count = 2;
    return plat::S_OK;
  }
  HRESULT GetAngle(int* a) override {
    *a = angle;
    return plat::S_OK;
  }
  HRESULT SetAngle(int a) override {
    angle = a;
    return Logs("SetAngle " + std::to_string(a));
  }
  HRESULT GetDefaultLanguageNameLocal(char* text) override { return Text(defaultSubtitle, text); }
  HRESULT GetAudioCount(int* count) override {
    *count = static_cast<int>(audioNames.size());
    return plat::S_OK;
  }
  HRESULT GetCurrentAudioStream(int* stream) override {
    *stream = audioStream;
    return plat::S_OK;
  }
  HRESULT SelectAudioStream(int index) override {
    audioStream = index;
    return Logs("SelectAudio " + std::to_string(index));
  }
  HRESULT GetAudioStreamLanguageText(int index, char* text) override {
    // Same bounds rule as the subtitle names: an out-of-range index returns E_FAIL and writes
    // nothing.
    if (index < 0 || index >= static_cast<int>(audioNames.size())) return plat::E_FAIL;
    return Text(audioNames[static_cast<std::size_t>(index)], text);
  }
  HRESULT NotImplemented42(int) override { return plat::E_NOTIMPL; }
  HRESULT NotImplemented43(int, int) override { return plat::E_NOTIMPL; }
  HRESULT GetTotalTime(int* out) override {
    if (!timesKnown) return plat::E_FAIL;
    *out = static_cast<int>(totalTime);
    return plat::S_OK;
  }
  HRESULT GetCurrentTime(std::uint32_t* out) override {
    if (!timesKnown) return plat::E_FAIL;
    *out = currentTime;
    return plat::S_OK;
  }
  HRESULT NotImplemented46(int) override { return plat::E_NOTIMPL; }
  HRESULT NotImplemented47(int) override { return plat::E_NOTIMPL; }
  HRESULT GetResumeInfo(std::uint32_t*, std::uint32_t*) override { return plat::E_FAIL; }
  // Saving a bookmark is never what the controller wants of slot 49.
  HRESULT DvdOp49() override { return Logs("DvdOp49"); }
  HRESULT DvdOp50() override { return plat::S_OK; }
  // Opens just like Open, with the same state change and openResult, but logs under "OpenResume"
  // so tests can tell the two paths apart.
  HRESULT DvdOp51(const char* path) override { return Opened("OpenResume", path); }
  HRESULT CloseWithRecord() override { return Closed("CloseWithRecord"); }
  HRESULT CaptureFrame(const char* bmpPath) override {
    log.push_back(std::string("Capture ") + bmpPath);
    // A failing capture still logs the path but writes no file.
    if (plat::FAILED(captureResult)) return captureResult;
    WriteTinyBmp(bmpPath);
    return plat::S_OK;
  }
  HRESULT Reserved54() override { return plat::S_OK; }
  HRESULT DvdOp55(int, int) override { return Logs("DvdOp55"); }
  HRESULT NotImplemented56(int) override { return plat::E_NOTIMPL; }
  HRESULT NotImplemented57(int) override { return plat::E_NOTIMPL; }
  HRESULT GetAudioOutputCaps(std::uint32_t* caps) override {
    *caps = outputCaps;
    return plat::S_OK;
  }
  HRESULT NotImplemented59(int) override { return plat::E_NOTIMPL; }
  HRESULT DvdOp60(int) override { return Logs("DvdOp60"); }
  HRESULT NotImplemented61(int) override { return plat::E_NOTIMPL; }
  HRESULT NotImplemented62(int) override { return plat::E_NOTIMPL; }
  HRESULT DvdOp63(int b, int c, int h, int s, int g) override {
    return Logs("Color " + std::to_string(b) + " " + std::to_string(c) + " " + std::to_string(h) + " " +
                std::to_string(s) + " " + std::to_string(g));
  }
  HRESULT GetPlayState(int* s) override {
    *s = state;
    return plat::S_OK;
  }
  HRESULT GetPlaySpeed(int* s) override {
    *s = speed;
    return plat::S_OK;
  }
  HRESULT SetNotifyTarget(IDvdEventSink* s) override {
    sink = s;
    return plat::S_OK;
  }
  HRESULT SetVideoMode(int value, int aspect) override {
    return Logs("VideoMode " + std::to_string(value) + " " + std::to_string(aspect));
  }
  HRESULT NotImplemented68(int) override { return plat::E_NOTIMPL; }
  HRESULT DvdOp69(plat::BOOL on, int value) override {
    return Logs("DvdOp69 " + std::to_string(on) + " " + std::to_string(value));
  }
  HRESULT SetVideoRect(plat::BOOL on) override { return Logs(on ? "VideoRect 1" : "VideoRect 0"); }
  HRESULT DvdOp71(int, int) override { return plat::S_OK; }
  HRESULT DvdOp72(int) override { return plat::S_OK; }
  HRESULT DvdOp73(int v) override { return Logs("Op73 " + std::to_string(v)); }
  HRESULT DvdOp74(int v) override { return Logs("Op74 " + std::to_string(v)); }
  HRESULT DvdOp75(int a, int b, int c) override {
    return Logs("Op75 " + std::to_string(a) + " " + std::to_string(b) + " " + std::to_string(c));
  }
  HRESULT DvdOp76(int) override { return Logs("Op76"); }
  HRESULT DvdOp77(int) override { return plat::S_OK; }
  HRESULT DvdOp78(int v) override { return Logs("Op78 " + std::to_string(v)); }
  HRESULT DvdOp79(int) override { return plat::S_OK; }
  HRESULT DvdOp80(int v) override { return Logs("Op80 " + std::to_string(v)); }
  HRESULT DvdOp81(int) override { return plat::S_OK; }
  HRESULT AcceptParentalLevelChange(int answer) override { return Logs("AcceptLevel " + std::to_string(answer)); }
  HRESULT GetTitleParentalLevel(int* level) override {
    *level = titleLevel;
    return plat::S_OK;
  }
  HRESULT DvdOp84() override { return Logs("DvdOp84"); }
  HRESULT EnterDigit(int digit) override { return Logs("Digit " + std::to_string(digit)); }
  // Looks up the exact path string in mediaBits; a path that is not listed yields zero bits and
  // E_FAIL.
  HRESULT GetMediaKind(const char* path, std::uint32_t* bits) override {
    const auto it = mediaBits.find(path);
    *bits = it == mediaBits.end() ? 0 : it->second;
    return it == mediaBits.end() ? plat::E_FAIL : plat::S_OK;
  }
  HRESULT DvdOp87(int*) override { return plat::S_OK; }
  HRESULT DvdOp88(int* value) override {
    *value = 640;
    return plat::S_OK;
  }
  HRESULT DvdOp89(int*, int*) override { return plat::S_OK; }
  HRESULT DvdOp90(int, int*) override { return plat::S_OK; }
  HRESULT DvdOp91(int) override { return plat::S_OK; }
  HRESULT SetRegionCode(const std::uint8_t* record) override {
    return Logs("RegionCode " + std::to_string(record[0]) + " " + std::to_string(record[1]), regionCodeResult);
  }
  HRESULT DvdOp93(int) override { return Logs("DvdOp93"); }
  // Returns the plain integer 1 rather than a named result code, so the caller can capture frames.
  HRESULT CanCaptureFrame() override { return 1; }
  HRESULT DvdOp95(int) override { return Logs("DvdOp95"); }
  HRESULT DvdOp96(int, int) override { return plat::S_OK; }
  HRESULT DvdOp97(int) override { return plat::S_OK; }
  HRESULT DvdOp98(int) override { return Logs("DvdOp98"); }
  HRESULT SetFullScreen() override { return Logs("FullScreen"); }
  HRESULT RestoreWindow() override { return Logs("RestoreWindow"); }
  HRESULT DvdOp101(int) override { return Logs("DvdOp101"); }
  HRESULT DvdOp102() override {
    // Counts calls without logging them, so tests check how many preparations were made through
    // op102Calls.
    ++op102Calls;
    return plat::S_OK;
  }

  // --- IDiscRunnerQueries -----------------------------------------------------------
  HRESULT GetChapter(int* c) override {
    *c = chapter;
    // The chapter is written even when the call fails because no disc is open.
    return state > kDiscClosed ? plat::S_OK : plat::E_FAIL;
  }
  HRESULT GetResumeApplied() override { return resumeApplied; }
  HRESULT GetDriveRegion(const char* root, int* region, int* changes) override {
    // Only the root is logged; the answer always comes from driveRegion and changesLeft.
    log.push_back(std::string("GetDriveRegion ") + root);
    *region = driveRegion;
    *changes = changesLeft;
    return plat::S_OK;
  }
  HRESULT SetDriveRegion(const char* root, int region) override {
    // The request is logged with the asked-for region either way, but driveRegion changes only
    // when setDriveRegionResult is a success code.
    if (plat::SUCCEEDED(setDriveRegionResult)) driveRegion = region;
    return Logs(std::string("SetDriveRegion ") + root + " " + std::to_string(region), setDriveRegionResult);
  }
  HRESULT GetAudioProfileCaps(int speaker, std::uint32_t* bits) override {
    *bits = speaker == 8 || speaker == 0x20000 ? 2 : 0;
    return plat::S_OK;
  }
  HRESULT SetSpeakerMode(int speaker) override { return Logs("Speaker " + std::to_string(speaker)); }
  HRESULT SetHardwareDecoding(int on) override { return Logs("HardwareDecoding " + std::to_string(on)); }

 private:
  // Records one entry and passes back the given result, so a scripted failure is still logged.
  HRESULT Logs(const std::string& entry, HRESULT result = plat::S_OK) {
    log.push_back(entry);
    return result;
  }
  HRESULT Opened(const char* what, const char* path) {
    log.push_back(std::string(what) + " " + path);
    if (plat::SUCCEEDED(openResult)) state = kDiscOpened;
    return openResult;
  }
  HRESULT Closed(const char* what) {
    log.push_back(what);
    state = kDiscClosed;
    return plat::S_OK;
  }
  static HRESULT Text(const std::string& value, char* text) {
    // The buffer must hold kDiscRunnerTextChars bytes; longer values are cut to fit with a
    // terminator. An empty value yields an empty string and E_FAIL.
    std::snprintf(text, kDiscRunnerTextChars, "%s", value.c_str());
    return value.empty() ? plat::E_FAIL : plat::S_OK;
  }
  // A 2 x 2 24-bit bitmap, as the engine writes a captured frame.
  static void WriteTinyBmp(const char* path) {
    const unsigned char file[] = {
        'B', 'M', 70, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0,                                  // file header
        40, 0, 0, 0, 2, 0, 0, 0, 2, 0, 0, 0, 1, 0, 24, 0, 0, 0, 0, 0, 16, 0, 0, 0,         // info header
        0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
        0, 0, 255, 0, 255, 0, 0, 0,  // two pixels and padding
        255, 0, 0, 255, 255, 255, 0, 0};
    // The temporary stream is closed at the end of this statement, so the bitmap is complete on
    // disk before CaptureFrame returns.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(file), sizeof file);
  }
};

}  // namespace bridge_test
