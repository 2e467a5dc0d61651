/*
 * Parses the step script into ScriptStep records and plays them back on the UI thread.
 * CScriptRunner keeps one timer on a message-only window: each tick runs the next step and
 * schedules the next tick, so the message loop handles what a step set off in between. A check or
 * describe step sets holding_, and the ticks then poll the driver's files, splicing the steps of
 * an answer file in right after the held step. A timeout or any failing step ends the run through
 * Done. Choose steps feed a queue that a file chooser installed by the runner reads from.
 */
#include "lounge/shell/script_runner.h"

#include <array>
#include <cctype>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/display/display.h"
#include "platform/display/headless.h"
#include "platform/win/file_dialog.h"
#include "platform/win/input.h"
#include "platform/win/keys.h"
#include "platform/win/message.h"
#include "platform/win/window.h"

namespace {

// Window class registered for the message-only window that carries the step timer.
constexpr const char* kRunnerClass = "Marivel3 Script";
// The one timer id: setting it again replaces the pending tick rather than adding a second one.
constexpr plat::UINT_PTR kStepTimer = 1;
// Longest wait a script may ask for: one hour.
constexpr int kMaxWaitMs = 3'600'000;

struct KeyName {
  std::string_view name;
  plat::UINT vk;
};
// Some keys have two names. The first one listed is the one KeyNameOf gives back, since its search
// stops at the first match.
constexpr std::array<KeyName, 26> kKeyNames{{
    {"left", plat::VK_LEFT},     {"right", plat::VK_RIGHT},      {"up", plat::VK_UP},
    {"down", plat::VK_DOWN},     {"return", plat::VK_RETURN},    {"enter", plat::VK_RETURN},
    {"escape", plat::VK_ESCAPE}, {"esc", plat::VK_ESCAPE},       {"space", plat::VK_SPACE},
    {"tab", plat::VK_TAB},       {"back", plat::VK_BACK},        {"backspace", plat::VK_BACK},
    {"home", plat::VK_HOME},     {"end", plat::VK_END},          {"prior", plat::VK_PRIOR},
    {"pageup", plat::VK_PRIOR},  {"next", plat::VK_NEXT},        {"pagedown", plat::VK_NEXT},
    {"insert", plat::VK_INSERT}, {"delete", plat::VK_DELETE},    {"volumeup", plat::VK_VOLUME_UP},
    {"volumedown", plat::VK_VOLUME_DOWN}, {"volumemute", plat::VK_VOLUME_MUTE},
    {"playpause", plat::VK_MEDIA_PLAY_PAUSE}, {"add", plat::VK_ADD},  {"subtract", plat::VK_SUBTRACT},
}};

std::string Lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// Splits on any run of whitespace with no quoting, so words never hold spaces and an all-blank
// line gives no words.
std::vector<std::string_view> Words(std::string_view line) {
  std::vector<std::string_view> words;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
    const std::size_t start = i;
    while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i]))) ++i;
    if (i > start) words.push_back(line.substr(start, i - start));
  }
  return words;
}

// The whole text must be the number: 12a or an empty text fails. A leading plus sign also fails,
// since from_chars does not take it, and so do out-of-range values.
bool ReadInt(std::string_view text, int& value) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  return ec == std::errc() && ptr == end;
}

// Parses one line's words into `step`; an empty message means success.
std::string ParseLine(const std::vector<std::string_view>& words, std::string_view line, ScriptStep& step) {
  const std::string command = Lower(words[0]);
  const std::size_t args = words.size() - 1;
  auto count = [&](std::size_t wanted, const char* usage) -> std::string {
    return args == wanted ? std::string() : std::string("expected \"") + usage + "\"";
  };
  if (command == "key") {
    if (auto e = count(1, "key NAME"); !e.empty()) return e;
    const auto vk = KeyFromName(words[1]);
    if (!vk) return "unknown key \"" + std::string(words[1]) + "\"";
    step.kind = ScriptStep::Kind::Key;
    step.vk = *vk;
    return {};
  }
  if (command == "wait") {
    if (auto e = count(1, "wait MILLISECONDS"); !e.empty()) return e;
    // A negative, overlong or non-numeric wait is rejected here, so OnTimer can cast ms to
    // unsigned.
    if (!ReadInt(words[1], step.ms) || step.ms < 0 || step.ms > kMaxWaitMs) {
      return "wait needs milliseconds from 0 to " + std::to_string(kMaxWaitMs) + ", not \"" + std::string(words[1]) +
             "\"";
    }
    step.kind = ScriptStep::Kind::Wait;
    return {};
  }
  if (command == "click") {
    if (auto e = count(2, "click X Y"); !e.empty()) return e;
    if (!ReadInt(words[1], step.x) || !ReadInt(words[2], step.y)) return "click needs two whole numbers";
    step.kind = ScriptStep::Kind::Click;
    return {};
  }
  if (command == "shot" || command == "mark" || command == "check" || command == "describe") {
    // The file name is the rest of the line, so it may hold spaces.
    const std::size_t at = line.find(words[0]) + words[0].size();
    std::string_view rest = line.substr(at);
    while (!rest.empty() && std::isspace(static_cast<unsigned char>(rest.front()))) rest.remove_prefix(1);
    while (!rest.empty() && std::isspace(static_cast<unsigned char>(rest.back()))) rest.remove_suffix(1);
    if (rest.empty()) return "expected \"" + command + " FILE\"";
    step.kind = command == "shot"    ? ScriptStep::Kind::Shot
                : command == "mark"  ? ScriptStep::Kind::Mark
                : command == "check" ? ScriptStep::Kind::Check
                                     : ScriptStep::Kind::Describe;
    step.path = std::string(rest);
    return {};
  }
  // Takes any number of paths, none included. An empty answer makes the chooser report a cancel.
  if (command == "choose") {
    step.kind = ScriptStep::Kind::Choose;
    for (std::size_t i = 1; i < words.size(); ++i) step.paths.emplace_back(words[i]);
    return {};
  }
  if (command == "close") {
    if (auto e = count(0, "close"); !e.empty()) return e;
    step.kind = ScriptStep::Kind::Close;
    return {};
  }
  return "unknown command \"" + std::string(words[0]) + "\"";
}

// Writes the screen to `path` whole: under another name first, so that a
// reader polling for the file never sees half a picture.
bool WriteScreen(const std::string& path, const char* step, std::string& error) {
  plat::display::HeadlessBackend* headless = plat::display::CurrentHeadless();
  if (!headless) {
    error = std::string(step) + " needs the headless display";
    return false;
  }
  plat::display::ComposeNow();
  const std::string part = path + ".part";
  std::error_code ec;
  // The comma operator runs the rename and then tests its error code. On either failure the
  // partial file is removed.
  if (!headless->screenshot(part) || (std::filesystem::rename(part, path, ec), ec)) {
    std::filesystem::remove(part, ec);
    error = "cannot write " + path;
    return false;
  }
  return true;
}

// Writes `text` to `path` whole, as WriteScreen does.
bool WriteText(const std::string& path, const std::string& text, std::string& error) {
  const std::string part = path + ".part";
  std::error_code ec;
  {
    // The stream closes at the end of this block, so the file is closed before it is renamed.
    std::ofstream out(part, std::ios::binary | std::ios::trunc);
    out << text;
    if (!out.flush()) {
      error = "cannot write " + path;
      return false;
    }
  }
  std::filesystem::rename(part, path, ec);
  if (ec) {
    std::filesystem::remove(part, ec);
    error = "cannot write " + path;
    return false;
  }
  return true;
}

std::string Where(const ScriptStep& step) {
  return step.origin.empty() ? "line " + std::to_string(step.line) : step.origin + ":" + std::to_string(step.line);
}

}  // namespace

// Table names come first. Then a single letter or digit maps to its upper-case character code, so
// a gives 'A' and 7 gives '7'. Then f1 to f12 map to VK_F1 onwards. The name f alone is one
// letter, so it is the F key, while f0 and f13 give nothing.
std::optional<plat::UINT> KeyFromName(std::string_view name) {
  const std::string lower = Lower(name);
  for (const KeyName& key : kKeyNames) {
    if (lower == key.name) return key.vk;
  }
  if (lower.size() == 1 && std::isalnum(static_cast<unsigned char>(lower[0]))) {
    return static_cast<plat::UINT>(std::toupper(static_cast<unsigned char>(lower[0])));
  }
  int number = 0;
  if (lower.size() >= 2 && lower[0] == 'f' && ReadInt(std::string_view(lower).substr(1), number) && number >= 1 &&
      number <= 12) {
    return plat::VK_F1 + static_cast<plat::UINT>(number - 1);
  }
  return std::nullopt;
}

// Works the other way from KeyFromName: table names first, then letters and digits lower-cased,
// then F keys, so VK_F1 + 2 gives f3.
std::string KeyNameOf(plat::UINT vk) {
  for (const KeyName& key : kKeyNames)
    if (key.vk == vk) return std::string(key.name);
  if ((vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9'))
    return std::string(1, static_cast<char>(std::tolower(static_cast<int>(vk))));
  if (vk >= plat::VK_F1 && vk < plat::VK_F1 + 12) return "f" + std::to_string(vk - plat::VK_F1 + 1);
  return {};
}

bool ParseScript(std::string_view text, std::vector<ScriptStep>& steps, std::string& error) {
  steps.clear();
  int lineNumber = 0;
  std::size_t pos = 0;
  // Loops while pos <= size, so a last line without a newline is still read. Text ending in a
  // newline yields one extra empty line, which is skipped.
  while (pos <= text.size()) {
    std::size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(pos, end - pos);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    // Blank and comment lines are counted too, so the numbers match the file's own lines.
    ++lineNumber;
    pos = end + 1;
    const std::vector<std::string_view> words = Words(line);
    // A line whose first word begins with # is skipped, even after leading spaces.
    if (words.empty() || words[0].front() == '#') continue;
    ScriptStep step;
    step.line = lineNumber;
    if (std::string message = ParseLine(words, line, step); !message.empty()) {
      error = "line " + std::to_string(lineNumber) + ": " + message;
      // On a bad line no steps are kept, so a caller never runs half a script.
      steps.clear();
      return false;
    }
    steps.push_back(std::move(step));
  }
  return true;
}

bool LoadScript(const std::string& path, std::vector<ScriptStep>& steps, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = path + ": cannot read the script";
    return false;
  }
  std::ostringstream text;
  text << in.rdbuf();
  if (!ParseScript(text.str(), steps, error)) {
    // "line N: ..." becomes "FILE:N: ...".
    error = path + ":" + error.substr(5);
    return false;
  }
  return true;
}

CScriptRunner::CScriptRunner(std::vector<ScriptStep> steps, std::function<plat::HWND()> frame, Done done,
                             Describe describe)
    : steps_(std::move(steps)), frame_(std::move(frame)), done_(std::move(done)), describe_(std::move(describe)) {}

// Clears the file chooser only when this runner installed one, and destroys its window unless the
// window is already gone.
CScriptRunner::~CScriptRunner() {
  if (answers_) plat::SetFileChooser({});
  if (window_ && plat::IsWindow(window_)) plat::DestroyWindow(window_);
}

bool CScriptRunner::Start() {
  // A second Start does nothing once the window exists.
  if (window_) return true;
  plat::WNDCLASS wc{};
  wc.lpfnWndProc = &CScriptRunner::Proc;
  wc.lpszClassName = kRunnerClass;
  plat::RegisterClass(&wc);
  // HWND_MESSAGE makes a message-only window: it is never shown and serves only to receive the
  // step timer.
  window_ = plat::CreateWindowEx(0, kRunnerClass, "", 0, 0, 0, 0, 0, plat::HWND_MESSAGE, nullptr, nullptr, nullptr);
  if (!window_) return false;
  // Proc is static, so the runner's address is stored on the window for Proc to find.
  plat::SetWindowLongPtr(window_, plat::GWLP_USERDATA, reinterpret_cast<plat::LONG_PTR>(this));
  // A script that answers file dialogs is their only chooser while it runs.
  for (const ScriptStep& step : steps_) {
    if (step.kind != ScriptStep::Kind::Choose) continue;
    InstallChooser();
    break;
  }
  // The first step runs on the first tick, a pause after Start returns.
  Schedule(kStepPauseMs);
  return true;
}

// The lambda holds its own shared_ptr to the queue. Answers are handed out oldest first. A dialog
// with no answer waiting, or with an empty answer, gets false.
void CScriptRunner::InstallChooser() {
  answers_ = std::make_shared<std::vector<std::vector<std::string>>>();
  plat::SetFileChooser([answers = answers_](const plat::OpenFileRequest&, std::vector<std::string>& paths) {
    if (answers->empty()) return false;
    paths = std::move(answers->front());
    answers->erase(answers->begin());
    return !paths.empty();
  });
}

void CScriptRunner::Schedule(unsigned ms) { plat::SetTimer(window_, kStepTimer, ms, nullptr); }

plat::LRESULT CScriptRunner::Proc(plat::HWND window, plat::UINT msg, plat::WPARAM wParam, plat::LPARAM lParam) {
  if (msg == plat::WM_TIMER && wParam == kStepTimer) {
    // A null pointer means no runner, and the tick is dropped.
    auto* self = reinterpret_cast<CScriptRunner*>(plat::GetWindowLongPtr(window, plat::GWLP_USERDATA));
    if (self) self->OnTimer();
    return 0;
  }
  return plat::DefWindowProc(window, msg, wParam, lParam);
}

void CScriptRunner::OnTimer() {
  // Each tick is one-shot: the timer is killed at once, and every path that goes on schedules the
  // next tick.
  plat::KillTimer(window_, kStepTimer);
  // After Finish, stray ticks do nothing.
  if (finished_) return;
  if (holding_) {
    std::string error;
    // The held step is the one just run, since next_ has already moved past it. It is copied
    // because TakeAnswer inserts into steps_, which may move the vector's elements.
    const ScriptStep held = steps_[next_ - 1];
    if (!Check(held, error)) {
      Finish(false, Where(held) + ": " + error);
      return;
    }
    // While still holding, the next poll comes soon. Once an answer has come, the runner pauses as
    // after any step, then runs what the answer added.
    Schedule(holding_ ? kCheckPollMs : kStepPauseMs);
    return;
  }
  // Running past the last step, including in an empty script, ends the run as ok.
  if (next_ >= steps_.size()) {
    Finish(true, {});
    return;
  }
  const ScriptStep& step = steps_[next_++];
  std::string error;
  if (!Run(step, error)) {
    Finish(false, Where(step) + ": " + error);
    return;
  }
  // A wait lets the program run on; other steps leave it a moment to react.
  Schedule(step.kind == ScriptStep::Kind::Wait ? static_cast<unsigned>(step.ms)
           : holding_                          ? kCheckPollMs
                                               : kStepPauseMs);
}

bool CScriptRunner::Run(const ScriptStep& step, std::string& error) {
  switch (step.kind) {
    case ScriptStep::Kind::Key:
      plat::InjectKey(step.vk);
      return true;
    case ScriptStep::Kind::Wait:
      return true;
    case ScriptStep::Kind::Click:
      plat::InjectClick(step.x, step.y);
      return true;
    case ScriptStep::Kind::Shot:
      return WriteScreen(step.path, "shot", error);
    case ScriptStep::Kind::Mark: {
      // Composes the screen before creating the empty file, so the mark tells an outside reader
      // that the screen is current.
      plat::display::ComposeNow();
      std::ofstream mark(step.path);
      if (!mark) error = "cannot write " + step.path;
      return static_cast<bool>(mark);
    }
    case ScriptStep::Kind::Check:
    case ScriptStep::Kind::Describe:
      if (!WriteHeld(step, error)) return false;
      // From here OnTimer polls Check instead of running steps, and heldSince_ starts the timeout
      // from the first picture.
      holding_ = true;
      heldSince_ = std::chrono::steady_clock::now();
      return true;
    case ScriptStep::Kind::Choose:
      // answers_ exists whenever a choose step can be reached, since Start or TakeAnswer install
      // the chooser for such steps.
      if (answers_) answers_->push_back(step.paths);
      return true;
    case ScriptStep::Kind::Close: {
      const plat::HWND frame = frame_ ? frame_() : nullptr;
      if (!frame || !plat::IsWindow(frame)) {
        error = "there is no main window to close";
        return false;
      }
      // The message is posted, not sent, so the close is handled by the message loop after this
      // tick returns.
      plat::PostMessage(frame, plat::WM_CLOSE, 0, 0);
      return true;
    }
  }
  return true;
}

bool CScriptRunner::WriteHeld(const ScriptStep& step, std::string& error) {
  if (step.kind == ScriptStep::Kind::Check) return WriteScreen(step.path, "check", error);
  // Without a describe callback the step fails instead of writing an empty file.
  if (!describe_) {
    error = "describe has no description of the screen to write";
    return false;
  }
  return WriteText(step.path, describe_(), error);
}

bool CScriptRunner::TakeAnswer(const std::string& path, std::string& error) {
  std::vector<ScriptStep> more;
  if (!LoadScript(path, more, error)) return false;
  // Tagging each step with the answer's path makes its errors read FILE.ok:N.
  for (ScriptStep& step : more) step.origin = path;
  // A dialog answer among them needs the chooser (Start installs it only
  // for the script's own choose steps).
  for (const ScriptStep& step : more) {
    if (step.kind != ScriptStep::Kind::Choose || answers_) continue;
    InstallChooser();
    break;
  }
  // Inserting at next_ puts the answer's steps right after the held step, ahead of the rest. An
  // empty answer inserts nothing and the script goes on.
  steps_.insert(steps_.begin() + static_cast<std::ptrdiff_t>(next_), more.begin(), more.end());
  return true;
}

bool CScriptRunner::Check(const ScriptStep& step, std::string& error) {
  std::error_code ec;
  // The answer is looked for before the timeout, so an answer found on the last poll still counts.
  if (std::filesystem::exists(step.path + ".ok", ec)) {
    holding_ = false;
    return TakeAnswer(step.path + ".ok", error);
  }
  // kCheckMaxMs is counted from the first picture; rewriting the file does not restart it.
  if (std::chrono::steady_clock::now() - heldSince_ > std::chrono::milliseconds(kCheckMaxMs)) {
    error = "no answer to " + step.path;
    return false;
  }
  // The driver took the picture away: it wants a newer one.
  if (!std::filesystem::exists(step.path, ec)) return WriteHeld(step, error);
  // Otherwise the file is left as it is and the hold goes on.
  return true;
}

void CScriptRunner::Finish(bool ok, const std::string& error) {
  // finished_ is set before the callback, so ticks already queued are ignored.
  finished_ = true;
  if (done_) done_(ok, error);
}
