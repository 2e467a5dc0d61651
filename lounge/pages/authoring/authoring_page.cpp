/*
 * Connects the authoring progress page to the system core, which it reaches through Host() and
 * whose configuration it reads. Text elements and list texts it recognises are drawn by the page
 * itself; all other names go to the page base. Every action is passed to the host. The page keeps
 * one piece of state of its own: the preview element. Showing the page resets it to 0, each
 * "Authoring Preview" press moves it forward, and leaving the page sends -1 for it.
 */
#include "lounge/pages/authoring/authoring_page.h"

#include "corebridge/core/authoring_config.h"
#include "corebridge/core/config.h"
#include "lounge/shell/app_services.h"
#include "lounge/pages/authoring/authoring_page_texts.h"
#include "lounge/shell/shell_frame.h"
#include "lounge/skin/layout_reader.h"
#include "lounge/skin/skin_text.h"

namespace {

constexpr const char* kPreviewLayout = "Authoring\\Preview";
constexpr const char* kPreviewImage = "Authoring Video";
// The module title's own colour, whatever the layout says.
constexpr plat::COLORREF kModuleTitleColour = 0xFFCAA2;

// The disc type and the element count are centred; every other list text is left-aligned.
int ListTextAlign(const std::string& name) {
  return name == "Authoring DiscType Option" || name == "Authoring Element Size" ? ALIGN_CENTER : ALIGN_LEFT;
}

// Elements marked dynamicFit shrink to fit their box; all others are cut off with an ellipsis.
int FitOf(const LayoutText& element) { return element.dynamicFit ? SKIN_FIT_SHRINK : SKIN_FIT_ELLIPSIS; }

}  // namespace

CAuthoringPage::CAuthoringPage(IShellFrame& frame) : CShellPage(frame) {}

// Null when there is no host, and every caller checks for that.
CConfig* CAuthoringPage::Config() const { return Host() ? Host()->GetConfig() : nullptr; }

int CAuthoringPage::ShowAuthoringPage() {
  Frame().SetActivePage(this);
  // The system core shows the first element when the job is made.
  m_previewElement = 0;
  return LoadLayout(kPreviewLayout);
}

int CAuthoringPage::GetPreviewArea(plat::HWND* window, plat::RECT* rect) {
  return StillImageOnFrame(kPreviewImage, window, rect);
}

// The caption bar is told about the redraw before the page redraws itself.
int CAuthoringPage::Redraw(int flag) {
  Frame().Services().NotifyCaptionBar(flag);
  return CShellPage::Redraw(flag);
}

// Returns 1 whatever the base load gave, and makes the caption bar visible after each load.
int CAuthoringPage::LoadLayout(const std::string& path) {
  CShellPage::LoadLayout(path);
  Frame().Services().SetCaptionBarVisible(1, 0);
  return 1;
}

std::optional<std::string> CAuthoringPage::TextFor(const std::string& name) {
  CConfig* config = Config();
  return config ? AuthoringText(*config, name) : std::nullopt;
}

std::optional<std::string> CAuthoringPage::ListTextFor(const std::string& name) {
  CConfig* config = Config();
  return config ? AuthoringListText(*config, name) : std::nullopt;
}

int CAuthoringPage::DrawTextElement(int i, plat::HDC dc, const plat::RECT& rect, plat::COLORREF colour) {
  std::string name;
  if (Layout() && Layout()->GetTextName(name, i)) {
    if (std::optional<std::string> text = TextFor(name)) {
      const LayoutText& element = Layout()->Texts()[static_cast<std::size_t>(i)];
      const bool title = name == "Authoring Module Title";
      // An empty text draws nothing but still returns 1, so the page base does not draw the
      // element either.
      if (!text->empty())
        DrawSkinText(dc, rect.left, rect.top, rect.right, rect.bottom, UIStringOrEmpty(element.font), *text,
                     title ? ALIGN_RIGHT : ALIGN_CENTER, title ? kModuleTitleColour : colour, FitOf(element));
      return 1;
    }
  }
  // Reached when there is no layout, no name at index i, or a name this page does not own.
  return CShellPage::DrawTextElement(i, dc, rect, colour);
}

int CAuthoringPage::DrawListText(int text, plat::HDC dc, const plat::RECT& rect, int list, plat::COLORREF colour) {
  // The label of an entry that is disabled is drawn in its disabled colour.
  std::string dependency;
  int action = -1;
  int shown = 1, enabled = 1, checked = 0;
  // The defaults (shown and enabled) stand unless the text depends on an action whose state query
  // reports it disabled.
  if (Layout() && Layout()->GetListTextDependency(dependency, text, list) &&
      Layout()->FindListAction(dependency, action, list) &&
      QueryListActionState(list, action, &shown, &enabled, &checked) && !enabled) {
    plat::COLORREF normal = 0, highlight = 0, pressed = 0;
    Layout()->GetListTextColors(text, list, normal, highlight, pressed, colour);
  }
  return DrawListTextChoice(
      text, dc, rect, list, colour, [this](const std::string& name) { return ListTextFor(name); },
      ListTextAlign);
}

// Returns 0 for every action except "Authoring StopBurn", leaving the outputs as they were; shown
// and checked are never written.
int CAuthoringPage::QueryListActionState(int list, int action, int*, int* enabled, int*) {
  std::string name;
  if (!Layout() || !Layout()->GetListActionName(name, action, list) || name != "Authoring StopBurn") return 0;
  // Only a burn under way can be stopped.
  CConfig* config = Config();
  if (enabled) *enabled = config && AuthoringJobRunning(*config) ? 1 : 0;
  return 1;
}

int CAuthoringPage::OnAction(const std::string& name) {
  // "Close" quits the application and is still passed to the host when there is one.
  if (name == "Close") Frame().Services().QuitApplication();
  if (!Host()) return 0;
  if (name == "Authoring Preview") {
    // Each press shows the next element of the job, after the last the first.
    CConfig* config = Config();
    const int count = config && config->m_pAuthoring ? static_cast<int>(config->m_pAuthoring->m_arrElements.size()) : 0;
    if (count == 0) return 0;
    // With 3 elements, starting from 0, presses give 1, 2, 0, 1, and so on.
    m_previewElement = (m_previewElement + 1) % count;
    return Host()->ExecuteAction(name, m_previewElement, 0);
  }
  return Host()->ExecuteAction(name, 0, 0);
}

int CAuthoringPage::OnLeave() {
  // The preview lies over the frame's window: it goes with the page.
  if (Host() && IsLoaded()) Host()->ExecuteAction("Authoring Preview", -1, 0);
  return CShellPage::OnLeave();
}
