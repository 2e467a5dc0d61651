// The scripted-input runner: the script reader's table of good and bad
// lines, and a script run against a plain window on the headless display
// (keys, clicks and close reach the window in order, waits let the loop
// run, the screenshot shows what the window drew).
#include "lounge/shell/script_runner.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "platform/display/display.h"
#include "platform/display/headless.h"
#include "platform/gdi/blit.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/png_codec.h"
#include "platform/win/file_dialog.h"
#include "platform/win/keys.h"
#include "platform/win/message.h"
#include "platform/win/window.h"

namespace {

// A file of this test process in the temporary folder: two runs of the
// suite on one machine must not write or remove each other's files.
std::string TestFile(const std::string& name) {
  return ::testing::TempDir() + "/" + std::to_string(::getpid()) + "-" + name;
}

using Kind = ScriptStep::Kind;

TEST(ScriptParseTest, ReadsEveryCommandAndSkipsBlankAndCommentLines) {
  const std::string text =
      "# a comment\n"
      "\n"
      "key Right\r\n"
      "  KEY return  \n"
      "key Escape\n"
      "key f5\n"
      "key a\n"
      "wait 200\n"
      "click 640 400\n"
      "   # indented comment\n"
      "shot out dir/out.png\n"
      "mark up.mark\n"
      "describe the screen.txt\n"
      "key Add\n"
      "close";
  std::vector<ScriptStep> steps;
  std::string error;
  ASSERT_TRUE(ParseScript(text, steps, error)) << error;
  ASSERT_EQ(steps.size(), 12u);
  EXPECT_EQ(steps[0].kind, Kind::Key);
  EXPECT_EQ(steps[0].vk, plat::VK_RIGHT);
  EXPECT_EQ(steps[0].line, 3);
  EXPECT_EQ(steps[1].vk, plat::VK_RETURN);
  EXPECT_EQ(steps[2].vk, plat::VK_ESCAPE);
  EXPECT_EQ(steps[3].vk, plat::VK_F1 + 4);
  EXPECT_EQ(steps[4].vk, static_cast<plat::UINT>('A'));
  EXPECT_EQ(steps[5].kind, Kind::Wait);
  EXPECT_EQ(steps[5].ms, 200);
  EXPECT_EQ(steps[6].kind, Kind::Click);
  EXPECT_EQ(steps[6].x, 640);
  EXPECT_EQ(steps[6].y, 400);
  EXPECT_EQ(steps[7].kind, Kind::Shot);
  EXPECT_EQ(steps[7].path, "out dir/out.png");
  EXPECT_EQ(steps[7].line, 11);
  EXPECT_EQ(steps[8].kind, Kind::Mark);
  EXPECT_EQ(steps[8].path, "up.mark");
  EXPECT_EQ(steps[9].kind, Kind::Describe);
  EXPECT_EQ(steps[9].path, "the screen.txt");
  EXPECT_EQ(steps[10].vk, plat::VK_ADD);
  EXPECT_EQ(steps[11].kind, Kind::Close);
  // The names a description gives hot keys are the script's own.
  for (plat::UINT vk : {plat::VK_ESCAPE, plat::VK_BACK, plat::VK_NEXT, plat::VK_SUBTRACT, plat::VK_F1 + 11,
                        static_cast<plat::UINT>('S'), static_cast<plat::UINT>('7')})
    EXPECT_EQ(KeyFromName(KeyNameOf(vk)), vk) << KeyNameOf(vk);
  EXPECT_EQ(KeyNameOf(plat::VK_ESCAPE), "escape");
  EXPECT_EQ(KeyNameOf(0xFF), "");
}

TEST(ScriptParseTest, BadLinesAreRefusedWithTheirLineNumber) {
  struct Case {
    const char* text;
    const char* error;
  };
  const Case cases[] = {
      {"key Right\nkey Sideways\n", "line 2: unknown key \"Sideways\""},
      {"key\n", "line 1: expected \"key NAME\""},
      {"key Left Right\n", "line 1: expected \"key NAME\""},
      {"\n\nwait soon\n", "line 3: wait needs milliseconds from 0 to 3600000, not \"soon\""},
      {"wait -5\n", "line 1: wait needs milliseconds from 0 to 3600000, not \"-5\""},
      {"wait 99999999999\n", "line 1: wait needs milliseconds from 0 to 3600000, not \"99999999999\""},
      {"click 10\n", "line 1: expected \"click X Y\""},
      {"click 10 y\n", "line 1: click needs two whole numbers"},
      {"shot\n", "line 1: expected \"shot FILE\""},
      {"check  \n", "line 1: expected \"check FILE\""},
      {"describe\n", "line 1: expected \"describe FILE\""},
      {"close now\n", "line 1: expected \"close\""},
      {"type hello\n", "line 1: unknown command \"type\""},
      {"key F13\n", "line 1: unknown key \"F13\""},
  };
  for (const Case& c : cases) {
    std::vector<ScriptStep> steps;
    std::string error;
    EXPECT_FALSE(ParseScript(c.text, steps, error)) << c.text;
    EXPECT_EQ(error, c.error);
    EXPECT_TRUE(steps.empty());
  }
}

TEST(ScriptParseTest, FileErrorsNameTheFile) {
  std::vector<ScriptStep> steps;
  std::string error;
  EXPECT_FALSE(LoadScript("/nonexistent/script.txt", steps, error));
  EXPECT_EQ(error, "/nonexistent/script.txt: cannot read the script");
  const std::string path = TestFile("bad-script.txt");
  std::ofstream(path) << "wait 10\nbogus\n";
  EXPECT_FALSE(LoadScript(path, steps, error));
  EXPECT_EQ(error, path + ":2: unknown command \"bogus\"");
  std::filesystem::remove(path);
}

// A plain frame: records the input it gets and paints red until it has seen
// a Right key, then green.
struct Seen {
  std::vector<std::string> events;
  bool green = false;
};
Seen g_seen;

plat::LRESULT PlainProc(plat::HWND h, plat::UINT msg, plat::WPARAM w, plat::LPARAM l) {
  switch (msg) {
    case plat::WM_KEYDOWN:
      g_seen.events.push_back("key " + std::to_string(w));
      if (w == plat::VK_RIGHT) {
        g_seen.green = true;
        plat::InvalidateRect(h, nullptr, 0);
      }
      return 0;
    case plat::WM_LBUTTONDOWN:
      g_seen.events.push_back("click " + std::to_string(static_cast<short>(l & 0xFFFF)) + "," +
                              std::to_string(static_cast<short>((l >> 16) & 0xFFFF)));
      return 0;
    case plat::WM_TIMER:
      g_seen.events.push_back("timer");
      return 0;
    case plat::WM_CLOSE:
      g_seen.events.push_back("close");
      plat::PostQuitMessage(0);
      return 0;
    case plat::WM_ERASEBKGND:
      return 1;
    case plat::WM_PAINT: {
      plat::PAINTSTRUCT ps;
      plat::HDC dc = plat::BeginPaint(h, &ps);
      plat::RECT rc;
      plat::GetClientRect(h, &rc);
      plat::HBRUSH brush = plat::CreateSolidBrush(g_seen.green ? 0x00FF00 : 0x0000FF);
      plat::FillRect(dc, &rc, brush);
      plat::DeleteObject(brush);
      plat::EndPaint(h, &ps);
      return 0;
    }
    default:
      return plat::DefWindowProc(h, msg, w, l);
  }
}

// Starts the headless display (320x240) with a visible window of
// PlainProc's class `className` in `frame`, focused, and forgets what the
// windows saw before.
void StartPlainWindow(const char* className, plat::HWND& frame) {
  plat::display::DisplayOptions options;
  options.backend = "headless";
  options.size = {320, 240};
  std::string error;
  ASSERT_TRUE(plat::display::StartDisplay(options, &error)) << error;
  plat::WNDCLASS wc{};
  wc.lpfnWndProc = PlainProc;
  wc.lpszClassName = className;
  plat::RegisterClass(&wc);
  frame = plat::CreateWindowEx(0, className, "", plat::WS_POPUP | plat::WS_VISIBLE, 0, 0, 320, 240, nullptr, nullptr,
                               nullptr, nullptr);
  ASSERT_NE(frame, nullptr);
  plat::SetFocus(frame);
  g_seen = {};
}

// Pumps the loop until `until` holds or a generous time has passed; whether
// it holds.
bool PumpUntil(const std::function<bool()>& until) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  plat::MSG m;
  while (!until() && std::chrono::steady_clock::now() < deadline) {
    while (plat::PeekMessage(&m, nullptr, 0, 0, plat::PM_REMOVE)) plat::DispatchMessage(&m);
    ::usleep(5000);
  }
  return until();
}

std::optional<plat::Surface> ReadPicture(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return plat::gdi::DecodePng(bytes);
}

// Keeps what a runner reports at its end in `done`, `ok` and `error`.
CScriptRunner::Done RecordEnd(bool& done, bool& ok, std::string& error) {
  return [&done, &ok, &error](bool success, const std::string& message) {
    done = true;
    ok = success;
    error = message;
  };
}

TEST(ScriptRunnerTest, DrivesAWindowOnTheHeadlessDisplay) {
  plat::HWND frame = nullptr;
  ASSERT_NO_FATAL_FAILURE(StartPlainWindow("ScriptRunnerPlain", frame));
  std::string error;

  const std::string before = TestFile("script-before.png");
  const std::string after = TestFile("script-after.png");
  // The window's own timer ticks during the wait: the loop kept running.
  plat::SetTimer(frame, 7, 20, nullptr);
  std::vector<ScriptStep> steps;
  ASSERT_TRUE(ParseScript("shot " + before + "\nkey Right\nwait 120\nclick 30 40\nshot " + after + "\nclose\n", steps,
                          error))
      << error;
  bool done = false, ok = false;
  CScriptRunner runner(
      std::move(steps), [&] { return frame; }, RecordEnd(done, ok, error));
  ASSERT_TRUE(runner.Start());
  plat::MSG m;
  // Bounded: the script ends with close, which quits the loop.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (std::chrono::steady_clock::now() < deadline && plat::GetMessage(&m, nullptr, 0, 0) > 0) {
    plat::TranslateMessage(&m);
    plat::DispatchMessage(&m);
  }
  plat::KillTimer(frame, 7);
  // The last step ran; the runner reports once its next tick comes.
  EXPECT_TRUE(PumpUntil([&] { return done; }));
  EXPECT_TRUE(ok) << error;

  std::vector<std::string> input;
  int timers = 0;
  for (const std::string& e : g_seen.events) {
    if (e == "timer") {
      ++timers;
    } else {
      input.push_back(e);
    }
  }
  EXPECT_EQ(input, (std::vector<std::string>{"key " + std::to_string(plat::VK_RIGHT), "click 30,40", "close"}));
  EXPECT_GE(timers, 3);

  auto first = ReadPicture(before);
  auto second = ReadPicture(after);
  ASSERT_TRUE(first.has_value());
  ASSERT_TRUE(second.has_value());
  EXPECT_EQ(first->pixel(100, 100) & 0xFFFFFF, 0xFF0000u);   // red (BGRA)
  EXPECT_EQ(second->pixel(100, 100) & 0xFFFFFF, 0x00FF00u);  // green
  std::filesystem::remove(before);
  std::filesystem::remove(after);
  plat::DestroyWindow(frame);
  plat::display::StopDisplay();
}

TEST(ScriptRunnerTest, ACheckHoldsTheScriptUntilItsPictureIsAnswered) {
  std::vector<ScriptStep> steps;
  std::string error;
  ASSERT_TRUE(ParseScript("check  a picture.png \n", steps, error)) << error;
  ASSERT_EQ(steps.size(), 1u);
  EXPECT_EQ(steps[0].kind, Kind::Check);
  EXPECT_EQ(steps[0].path, "a picture.png");

  plat::HWND frame = nullptr;
  ASSERT_NO_FATAL_FAILURE(StartPlainWindow("ScriptRunnerChecked", frame));
  const std::string picture = TestFile("script-check.png");
  std::filesystem::remove(picture);
  std::filesystem::remove(picture + ".ok");
  ASSERT_TRUE(ParseScript("key Right\ncheck " + picture + "\nkey Left\nclose\n", steps, error)) << error;
  bool done = false, ok = false;
  CScriptRunner runner(
      std::move(steps), [&] { return frame; }, RecordEnd(done, ok, error));
  ASSERT_TRUE(runner.Start());
  const std::string left = "key " + std::to_string(plat::VK_LEFT);
  auto sawLeft = [&] { return std::find(g_seen.events.begin(), g_seen.events.end(), left) != g_seen.events.end(); };
  // The picture shows what the key before it did; the script holds.
  ASSERT_TRUE(PumpUntil([&] { return std::filesystem::exists(picture); }));
  auto first = ReadPicture(picture);
  ASSERT_TRUE(first.has_value());
  EXPECT_EQ(first->pixel(100, 100) & 0xFFFFFF, 0x00FF00u);
  // Taken away: a newer picture comes, and the script still holds.
  std::filesystem::remove(picture);
  ASSERT_TRUE(PumpUntil([&] { return std::filesystem::exists(picture); }));
  EXPECT_TRUE(ReadPicture(picture).has_value());
  EXPECT_FALSE(sawLeft()) << "the script went on before its picture was answered";
  EXPECT_FALSE(done);
  // Answered (an empty answer): the script goes on to its end.
  std::ofstream(picture + ".ok");
  EXPECT_TRUE(PumpUntil([&] { return done; }));
  EXPECT_TRUE(ok) << error;
  std::vector<std::string> input;
  for (const std::string& e : g_seen.events)
    if (e != "timer") input.push_back(e);
  EXPECT_EQ(input, (std::vector<std::string>{"key " + std::to_string(plat::VK_RIGHT), left, "close"}));
  std::filesystem::remove(picture);
  std::filesystem::remove(picture + ".ok");
  plat::DestroyWindow(frame);
  plat::display::StopDisplay();
}

// Writes `steps` as the answer `path` whole, as a driver must (the runner
// may look at any moment).
void Answer(const std::string& path, const std::string& steps) {
  std::ofstream(path + ".part") << steps;
  std::filesystem::rename(path + ".part", path);
}

TEST(ScriptRunnerTest, AnAnswerHoldsTheStepsThatRunNextAndADescribeHoldsAsACheck) {
  plat::HWND frame = nullptr;
  ASSERT_NO_FATAL_FAILURE(StartPlainWindow("ScriptRunnerDescribed", frame));
  const std::string first = TestFile("script-described-1.txt");
  const std::string second = TestFile("script-described-2.txt");
  for (const std::string& f : {first, second}) {
    std::filesystem::remove(f);
    std::filesystem::remove(f + ".ok");
  }
  std::vector<ScriptStep> steps;
  std::string error;
  ASSERT_TRUE(ParseScript("describe " + first + "\nkey Return\nclose\n", steps, error)) << error;
  // The description says what the window has seen so far.
  const auto keysSeen = [] {
    int keys = 0;
    for (const std::string& e : g_seen.events) keys += e.rfind("key ", 0) == 0;
    return "keys " + std::to_string(keys) + (g_seen.green ? " green" : " red") + "\n";
  };
  bool done = false, ok = false;
  CScriptRunner runner(std::move(steps), [&] { return frame; }, RecordEnd(done, ok, error), keysSeen);
  ASSERT_TRUE(runner.Start());
  const auto read = [](const std::string& path) {
    std::ifstream in(path);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  };
  ASSERT_TRUE(PumpUntil([&] { return std::filesystem::exists(first); }));
  EXPECT_EQ(read(first), "keys 0 red\n");
  // Taken away: written anew, and the script still holds.
  std::filesystem::remove(first);
  ASSERT_TRUE(PumpUntil([&] { return std::filesystem::exists(first); }));
  EXPECT_FALSE(done);
  // The answer's steps come before the script's own: Right, then a second
  // description, which holds in turn.
  Answer(first + ".ok", "# the driver's turn\nkey Right\ndescribe " + second + "\n");
  ASSERT_TRUE(PumpUntil([&] { return std::filesystem::exists(second); }));
  EXPECT_EQ(read(second), "keys 1 green\n");
  EXPECT_FALSE(done);
  Answer(second + ".ok", "");
  EXPECT_TRUE(PumpUntil([&] { return done; }));
  EXPECT_TRUE(ok) << error;
  std::vector<std::string> input;
  for (const std::string& e : g_seen.events)
    if (e != "timer") input.push_back(e);
  EXPECT_EQ(input, (std::vector<std::string>{"key " + std::to_string(plat::VK_RIGHT),
                                             "key " + std::to_string(plat::VK_RETURN), "close"}));
  for (const std::string& f : {first, second}) {
    std::filesystem::remove(f);
    std::filesystem::remove(f + ".ok");
  }
  plat::DestroyWindow(frame);
  plat::display::StopDisplay();
}

TEST(ScriptRunnerTest, ABadAnswerOrADescribeWithoutDescriptionEndsTheScript) {
  const std::string held = TestFile("script-bad-answer.png");
  std::filesystem::remove(held);
  plat::HWND frame = nullptr;
  ASSERT_NO_FATAL_FAILURE(StartPlainWindow("ScriptRunnerBadAnswer", frame));
  std::vector<ScriptStep> steps;
  std::string error;
  ASSERT_TRUE(ParseScript("check " + held + "\nclose\n", steps, error)) << error;
  bool done = false, ok = true;
  {
    CScriptRunner runner(std::move(steps), [&] { return frame; }, RecordEnd(done, ok, error));
    ASSERT_TRUE(runner.Start());
    ASSERT_TRUE(PumpUntil([&] { return std::filesystem::exists(held); }));
    Answer(held + ".ok", "key Right\nkey Sideways\n");
    ASSERT_TRUE(PumpUntil([&] { return done; }));
    EXPECT_FALSE(ok);
    EXPECT_EQ(error, "line 1: " + held + ".ok:2: unknown key \"Sideways\"");
    // Nothing of a bad answer ran.
    EXPECT_TRUE(std::find(g_seen.events.begin(), g_seen.events.end(), "key " + std::to_string(plat::VK_RIGHT)) ==
                g_seen.events.end());
  }
  // A runner with no way to describe the screen refuses describe steps.
  ASSERT_TRUE(ParseScript("describe " + held + ".txt\n", steps, error)) << error;
  done = false;
  ok = true;
  CScriptRunner runner(std::move(steps), [&] { return frame; }, RecordEnd(done, ok, error));
  ASSERT_TRUE(runner.Start());
  ASSERT_TRUE(PumpUntil([&] { return done; }));
  EXPECT_FALSE(ok);
  EXPECT_EQ(error, "line 1: describe has no description of the screen to write");
  std::filesystem::remove(held);
  std::filesystem::remove(held + ".ok");
  plat::DestroyWindow(frame);
  plat::display::StopDisplay();
}

TEST(ScriptRunnerTest, AStepThatFailsEndsTheScriptWithItsLine) {
  // No display: a screenshot cannot be taken.
  std::vector<ScriptStep> steps;
  std::string error;
  ASSERT_TRUE(ParseScript("wait 0\n\nshot x.png\nclose\n", steps, error));
  bool done = false, ok = true;
  CScriptRunner runner(
      std::move(steps), [] { return plat::HWND{}; }, RecordEnd(done, ok, error));
  ASSERT_TRUE(runner.Start());
  ASSERT_TRUE(PumpUntil([&] { return done; }));
  EXPECT_FALSE(ok);
  EXPECT_EQ(error, "line 3: shot needs the headless display");
}

TEST(ScriptRunnerTest, ChooseStepsAnswerTheFileDialogsInTurn) {
  const std::string a = TestFile("choose-a.jpg");
  const std::string b = TestFile("choose-b.jpg");
  std::ofstream(a) << "a";
  std::ofstream(b) << "b";
  std::vector<ScriptStep> steps;
  std::string error;
  ASSERT_TRUE(ParseScript("choose " + a + " " + b + "\nchoose\n", steps, error)) << error;
  ASSERT_EQ(steps.size(), 2u);
  EXPECT_EQ(steps[0].kind, ScriptStep::Kind::Choose);
  EXPECT_EQ(steps[0].paths, (std::vector<std::string>{a, b}));
  EXPECT_TRUE(steps[1].paths.empty());
  const plat::OpenFileRequest request{"Photo files (*.jpg)|*.jpg||",
                                      plat::OFN_ALLOWMULTISELECT | plat::OFN_FILEMUSTEXIST};
  std::vector<std::string> chosen;
  {
    bool done = false;
    CScriptRunner runner(std::move(steps), [] { return plat::HWND{}; }, [&](bool, const std::string&) { done = true; });
    ASSERT_TRUE(runner.Start());
    EXPECT_FALSE(plat::GetOpenFileNames(request, chosen));  // nothing queued yet: cancelled
    ASSERT_TRUE(PumpUntil([&] { return done; }));
    EXPECT_TRUE(plat::GetOpenFileNames(request, chosen));
    EXPECT_EQ(chosen, (std::vector<std::string>{a, b}));
    EXPECT_FALSE(plat::GetOpenFileNames(request, chosen));  // the bare "choose" cancels
    EXPECT_TRUE(chosen.empty());
  }
  // The runner gone, no chooser is left behind.
  EXPECT_FALSE(plat::GetOpenFileNames(request, chosen));
  std::filesystem::remove(a);
  std::filesystem::remove(b);
}

}  // namespace
