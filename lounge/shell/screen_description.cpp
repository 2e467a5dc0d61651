/*
 * Builds the plain-text report of the current screen that a scripted run's describe step writes.
 * It forces pending paints first. It then writes the screen size and a pixel hash, the active page
 * and its elements, the caption and playback bars, the on-screen display, and whether a visible
 * message box is up. Last come the trail texts drawn on each composited layer, front to back, each
 * tagged with the window it lies on and, for page and bar windows, the element under it.
 * Coordinates are screen pixels; element lookups get them shifted into the owning window's client
 * area.
 */
#include "lounge/shell/screen_description.h"

#include <cstdint>
#include <cstdio>
#include <sstream>
#include <vector>

#include "lounge/shell/main_frame.h"
#include "lounge/shell/osd_window.h"
#include "lounge/shell/page_description.h"
#include "lounge/shell/playback_bar.h"
#include "platform/core/utf8_encode.h"
#include "platform/display/display.h"
#include "platform/display/headless.h"
#include "platform/gdi/text_trail.h"
#include "platform/win/controls/message_box.h"
#include "platform/win/display_link.h"
#include "platform/win/system.h"
#include "platform/win/window.h"

namespace {

using plat::HWND;
using plat::POINT;
using plat::RECT;

// FNV-1a over the screen's colours: equal screens, equal hashes.
std::string ScreenHash() {
  // Without the headless display there are no pixels to read, so the hash is the word none.
  const plat::display::HeadlessBackend* headless = plat::display::CurrentHeadless();
  if (!headless) return "none";
  // Composes first, so the copy shows the latest drawing and not the previous frame.
  plat::display::ComposeNow();
  const plat::Surface screen = headless->screen_copy();
  std::uint64_t hash = 1469598103934665603ull;
  for (int y = 0; y < screen.height(); ++y) {
    const std::uint32_t* row = screen.row(y);
    for (int x = 0; x < screen.width(); ++x) {
      // Only the low 24 bits of each pixel feed the hash, so pixels that differ only in the top
      // byte hash alike.
      hash = (hash ^ (row[x] & 0xFFFFFFu)) * 1099511628211ull;
    }
  }
  char text[24];
  // Sixteen hex digits of the 64-bit hash fit in the 24-byte buffer with room for the terminator.
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
  return text;
}

// A null window yields 0, 0, so coordinates pass through unshifted.
POINT ClientOrigin(HWND window) {
  POINT origin{0, 0};
  if (window) plat::ClientToScreen(window, &origin);
  return origin;
}

// Finds which of the named pages is the one the frame shows, comparing each through its
// IModulePage base. An absent page or no match gives none and a null *active.
std::string PageName(const CMainFrame& frame, CShellPage** active) {
  const ShellPages& pages = const_cast<CMainFrame&>(frame).Pages();
  const std::pair<const char*, CShellPage*> named[] = {
      {"root", pages.root.get()},        {"movie", pages.movie.get()},   {"music", pages.music.get()},
      {"photo", pages.photo.get()},      {"video", pages.video.get()},   {"radio", pages.radio.get()},
      {"tv", pages.tv.get()},            {"authoring", pages.authoring.get()}, {"record", pages.record.get()},
      {"setting", pages.setting.get()},
  };
  IModulePage* shown = const_cast<CMainFrame&>(frame).ActivePage();
  for (const auto& [name, page] : named) {
    if (page && static_cast<IModulePage*>(page) == shown) {
      *active = page;
      return name;
    }
  }
  *active = nullptr;
  return "none";
}

// Red sits in the low byte, so 0x00FF8000, for example, prints as 0080ff. The eight-byte buffer
// holds the six digits and the terminator.
std::string Hex(plat::COLORREF colour) {
  char text[8];
  // As RRGGBB, the way one reads a colour.
  std::snprintf(text, sizeof text, "%02x%02x%02x", colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
  return text;
}

// Class names longer than 31 characters are cut to fit the buffer before the comparison.
bool IsMessageBox(HWND window) {
  char name[32] = {};
  return window && plat::GetClassName(window, name, sizeof name) > 0 && std::string(name) == plat::kMessageBoxClass;
}

struct VisitState {
  bool found = false;
};

// Enumeration callback: returning FALSE stops at the first visible message box, once found is set.
plat::BOOL FindMessageBox(HWND window, plat::LPARAM found) {
  if (IsMessageBox(window) && plat::IsWindowVisible(window)) {
    reinterpret_cast<VisitState*>(found)->found = true;
    return plat::FALSE;
  }
  return plat::TRUE;
}

// An absent bar is still reported, with shown as given and an all-zero rect, but with no elements.
void DescribeBar(std::ostream& out, const char* name, CSkinPage* bar, bool shown) {
  RECT rect{};
  if (bar) plat::GetWindowRect(bar->Owner(), &rect);
  out << name << " shown " << (shown ? 1 : 0) << " rect " << rect.left << " " << rect.top << " " << rect.right << " "
      << rect.bottom << "\n";
  if (bar) DescribePageElements(out, *bar, std::string(name) + " ", ClientOrigin(bar->Owner()));
}

}  // namespace

std::string DescribeScreen(CMainFrame& frame) {
  // Paints the windows owe first: the screen as it shows a moment later,
  // not a page just left still on it while the new one waits for its paint.
  if (frame.Window()) plat::RedrawWindow(frame.Window(), nullptr, nullptr, plat::RDW_UPDATENOW | plat::RDW_ALLCHILDREN);
  std::ostringstream out;
  const int width = plat::GetSystemMetrics(plat::SM_CXSCREEN), height = plat::GetSystemMetrics(plat::SM_CYSCREEN);
  out << "screen " << width << " " << height << " hash " << ScreenHash() << "\n";

  CShellPage* page = nullptr;
  const std::string name = PageName(frame, &page);
  out << "page " << name << " home " << (name == "root" ? 1 : 0) << "\n";
  // Page elements are placed relative to the frame window's client origin. When the page is none,
  // no element lines are written.
  if (page) DescribePageElements(out, *page, "", ClientOrigin(frame.Window()));

  DescribeBar(out, "caption", frame.CaptionBar(), frame.IsCaptionBarShown());
  DescribeBar(out, "playback", frame.PlaybackBar(), frame.IsPlaybackBarShown());
  const COsdWnd* osd = frame.Osd();
  const bool osdShown = osd && osd->IsVisible();
  std::string osdText;
  if (osd) osdText = osd->IsWide() ? plat::Utf16ToUtf8(osd->TextW()) : osd->Text();
  out << "osd shown " << (osdShown ? 1 : 0) << " text " << DescriptionQuote(osdShown ? osdText : "") << "\n";
  // Only top-level windows are enumerated, so a message box counts only when it is one of them.
  VisitState message;
  plat::EnumWindows(&FindMessageBox, reinterpret_cast<plat::LPARAM>(&message));
  out << "message shown " << (message.found ? 1 : 0) << "\n";

  // The texts on the windows as the screen shows them: front first, each
  // where the window is seen at its middle.
  const std::vector<plat::CompositeLayer> layers = plat::CollectCompositeLayers(RECT{0, 0, width, height});
  // Each layer is named by its window: the frame, the two bars, the on-screen display, anything
  // whose root ancestor is a message box, or other. Only page and bar layers get an owner, so
  // texts elsewhere carry an empty element name.
  for (const plat::CompositeLayer& layer : layers) {
    const char* window = "other";
    CSkinPage* owner = nullptr;
    if (layer.hwnd == frame.Window()) {
      window = "page";
      owner = page;
    } else if (frame.CaptionBar() && layer.hwnd == frame.CaptionBar()->Window()) {
      window = "caption";
      owner = frame.CaptionBar();
    } else if (frame.PlaybackBar() && layer.hwnd == frame.PlaybackBar()->Window()) {
      window = "playback";
      owner = frame.PlaybackBar();
    } else if (osd && layer.hwnd == osd->Window()) {
      window = "osd";
    } else if (IsMessageBox(plat::GetAncestor(layer.hwnd, plat::GA_ROOT))) {
      window = "message";
    }
    // Layers with no surface to read carry no trail texts and are skipped.
    if (!layer.surface) continue;
    const POINT client = owner ? ClientOrigin(owner->Owner()) : POINT{};
    for (const plat::TrailText& t : plat::TrailTextsOn(layer.surface.get())) {
      const RECT onScreen{t.rect.left + layer.origin.x, t.rect.top + layer.origin.y, t.rect.right + layer.origin.x,
                          t.rect.bottom + layer.origin.y};
      // A text counts only when its middle point is visible on this layer. For example, rect
      // 10,20,30,40 is tested at 20,30, so a text covered by a window in front is dropped.
      if (!layer.visible.contains((onScreen.left + onScreen.right) / 2, (onScreen.top + onScreen.bottom) / 2)) continue;
      // ElementOfText takes the rectangle in the owner's client coordinates. Without an owner the
      // shift is 0, 0 and the result is not used.
      const RECT inClient{onScreen.left - client.x, onScreen.top - client.y, onScreen.right - client.x,
                          onScreen.bottom - client.y};
      out << "text " << window << " " << DescriptionQuote(owner ? ElementOfText(*owner, inClient) : "") << " rect "
          << onScreen.left << " " << onScreen.top << " " << onScreen.right << " " << onScreen.bottom << " colour "
          << Hex(t.colour) << " " << DescriptionQuote(t.text) << "\n";
    }
  }
  return out.str();
}
