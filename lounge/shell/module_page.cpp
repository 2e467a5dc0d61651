#include "lounge/shell/module_page.h"

#include "lounge/shell/app_services.h"
#include "lounge/shell/shell_frame.h"
#include "lounge/skin/skin_text.h"
#include "platform/sys/debug_output.h"
#include "platform/sys/spawn.h"
#include "platform/win/message.h"
#include "platform/win/win_types.h"
#include "platform/win/window.h"

CShellPage::CShellPage(IShellFrame& frame) : CPresetStatePage(frame.FrameWindow(), &frame.PageHost()), m_frame(frame) {}

// The back buffer is made anew on the next paint, at the frame's size then:
// the frame creates every page at start and most are never shown in a visit,
// so screen-sized buffers for all of them would only cost start-up time and
// memory, and a page shown again must not keep a buffer of an older size.
int CShellPage::Create() {
  DropBackBuffer();
  return 1;
}

bool CShellPage::SetFrameTimer(unsigned id, unsigned ms) {
  const plat::HWND window = m_frame.FrameWindow();
  return window && plat::SetTimer(window, id, ms, nullptr) != 0;
}

void CShellPage::KillFrameTimer(unsigned id) {
  if (const plat::HWND window = m_frame.FrameWindow()) plat::KillTimer(window, id);
}

int CShellPage::OnResize() {
  // Made at the new size by the full paint that follows: the frame goes
  // through more than one size while it starts, and a buffer for each
  // would cost a screen's worth of page faults.
  DropBackBuffer();
  // Maximised or restored, the frame buttons change (Maximize/Restore): the
  // states are asked again and the page is drawn anew.
  Redraw(0);
  return 1;
}

int CShellPage::OnMouseMove(int x, int y) { return CSkinPage::OnMouseMove(plat::POINT{x, y}); }

int CShellPage::OnMouseLeave() { return ClearAllHighlights(); }

int CShellPage::OnButtonDown(int x, int y) { return CSkinPage::OnMouseDown(plat::POINT{x, y}); }

int CShellPage::OnButtonUp(int x, int y) { return CSkinPage::OnMouseUp(plat::POINT{x, y}); }

// A second press soon after the first, at the same spot, comes as a double
// click instead of a press. Only list items answer a double click; on a
// button, a link or a list's action or link it is a press like any other,
// acted on at its release. Otherwise a pill the pointer rests on when a page
// replaces the one just clicked would ignore the next click.
int CShellPage::OnDoubleClick(int x, int y) {
  const plat::POINT point{x, y};
  if (PressableAt(point)) return OnButtonDown(x, y);
  return CSkinPage::OnDoubleClick(point);
}

bool CShellPage::PressableAt(plat::POINT point) {
  int list = -1;
  return HitTestButton(point) >= 0 || HitTestLink(point) >= 0 || HitTestListAction(point, &list) >= 0 ||
         HitTestListLink(point, &list) >= 0;
}

int CShellPage::OnKeyDown(plat::UINT vk, plat::UINT, plat::UINT) { return OnKey(vk); }

int CShellPage::HitTest(int, int) { return static_cast<int>(plat::HTCLIENT); }

int CShellPage::OnPaint() { return CSkinPage::OnPaint(); }

int CShellPage::Deactivate() { return OnLeave(); }

int CShellPage::StillImageOnFrame(const char* name, plat::HWND* window, plat::RECT* rect) {
  plat::RECT area{};
  if (!IsLoaded() || !GetStillImageScreenRectByName(name, &area)) return 0;
  if (rect) *rect = area;
  if (window) *window = Frame().FrameWindow();
  return 1;
}

bool CShellPage::StartProgram(const std::vector<std::string>& argv, const std::string& what) {
  std::string error;
  if (!argv.empty() && plat::SpawnDetached(argv, &error)) return true;
  plat::OutputDebugStringA((what + " not started: " + error + "\n").c_str());
  return false;
}

int CShellPage::HandOverTo(const std::string& program, const std::string& what) {
  StartProgram(program.empty() ? std::vector<std::string>{} : std::vector<std::string>{program}, what);
  return Frame().Services().QuitApplication();
}

int CShellPage::QueryFrameButtonState(const std::string& action, int* shown) {
  if (action == "Restore") {
    if (shown) *shown = m_frame.IsMaximized() ? 1 : 0;
    return 1;
  }
  if (action == "Maximize") {
    if (shown) *shown = m_frame.IsMaximized() ? 0 : 1;
    return 1;
  }
  return 0;
}

void CShellPage::FitBackBufferToOwner() {
  plat::RECT client{};
  plat::GetClientRect(Owner(), &client);
  const plat::RECT& buffer = BackBufferRect();
  if (!BackBuffer() || client.right - client.left != buffer.right - buffer.left ||
      client.bottom - client.top != buffer.bottom - buffer.top)
    CreateBackBuffer();
}

int CShellPage::QueryButtonState(const std::string& action, int* shown, int*, int*) {
  return QueryFrameButtonState(action, shown);
}

int CShellPage::DrawTextElementValue(int i, plat::HDC dc, const plat::RECT& rect, plat::COLORREF colour,
                                     const std::function<std::string(const std::string&)>& valueOf) {
  const LayoutText* element = TextElementAt(i);
  const std::string value = element ? valueOf(element->name) : std::string();
  if (value.empty()) return CSkinPage::DrawTextElement(i, dc, rect, colour);
  DrawSkinText(dc, rect.left, rect.top, rect.right, rect.bottom, UIStringOrEmpty(element->font), value, element->align,
               colour, SKIN_FIT_ELLIPSIS);
  return 1;
}

int CShellPage::DrawListTextValue(int text, plat::HDC dc, const plat::RECT& rect, int list, plat::COLORREF colour,
                                  const std::function<std::string(const std::string&)>& valueOf) {
  const LayoutText* element = ListTextElementAt(text, list);
  const std::string value = element ? valueOf(element->name) : std::string();
  if (value.empty()) return CSkinPage::DrawListText(text, dc, rect, list, colour);
  DrawSkinText(dc, rect.left, rect.top, rect.right, rect.bottom, UIStringOrEmpty(element->font), value, element->align,
               colour, SKIN_FIT_SHRINK);
  return 1;
}

int CShellPage::DrawListTextChoice(int text, plat::HDC dc, const plat::RECT& rect, int list, plat::COLORREF colour,
                                   const std::function<std::optional<std::string>(const std::string&)>& valueOf,
                                   const std::function<int(const std::string&)>& alignOf) {
  const LayoutText* element = ListTextElementAt(text, list);
  const std::optional<std::string> value = element ? valueOf(element->name) : std::nullopt;
  if (!value) return CShellPage::DrawListText(text, dc, rect, list, colour);
  if (!value->empty())
    DrawSkinText(dc, rect.left, rect.top, rect.right, rect.bottom, UIStringOrEmpty(element->font), *value,
                 alignOf(element->name), colour, element->dynamicFit ? SKIN_FIT_SHRINK : SKIN_FIT_ELLIPSIS);
  return 1;
}
