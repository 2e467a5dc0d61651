// CEditWrapper: key and character filtering and the reports to the parent.
#include "lounge/shell/edit_wrapper.h"

#include "platform/win/controls/controls.h"
#include "platform/win/keys.h"
#include "platform/win/message.h"
#include "platform/win/window.h"

namespace {

// Main-row digit keys have virtual-key codes equal to the characters '0' to '9', and the numeric
// pad has its own range, so a field with EDIT_ADMIT_DIGITS takes digits from both.
bool IsDigitKey(plat::UINT vk) {
  return (vk >= '0' && vk <= '9') || (vk >= plat::VK_NUMPAD0 && vk <= plat::VK_NUMPAD9);
}

bool IsNavigateKey(plat::UINT vk) { return vk == plat::VK_UP || vk == plat::VK_DOWN; }

}  // namespace

// Editing, confirming, leaving and arrow keys pass whatever the flags say. For example, with only
// EDIT_ADMIT_DIGITS set, VK_NUMPAD3 and '7' pass while VK_OEM_PERIOD and 'A' are refused.
bool CEditWrapper::AdmitsKey(plat::DWORD flags, plat::UINT vk) {
  switch (vk) {
    case plat::VK_BACK:
    case plat::VK_RETURN:
    case plat::VK_ESCAPE:  // reported, so that the page can leave the field's page
    case plat::VK_LEFT:
    case plat::VK_UP:
    case plat::VK_RIGHT:
    case plat::VK_DOWN: return true;
    default: break;
  }
  if (IsDigitKey(vk)) return (flags & EDIT_ADMIT_DIGITS) != 0;
  if (vk == plat::VK_OEM_PERIOD) return (flags & EDIT_ADMIT_PERIOD) != 0;
  return (flags & EDIT_ADMIT_OTHER) != 0;
}

// Backspace and carriage return always pass so the text can still be corrected and confirmed. For
// example, flags EDIT_ADMIT_DIGITS | EDIT_ADMIT_PERIOD admit "12.5" one character at a time but
// refuse '-'.
bool CEditWrapper::AdmitsChar(plat::DWORD flags, plat::UINT ch) {
  if (ch == '\b' || ch == '\r') return true;
  if (ch >= '0' && ch <= '9') return (flags & EDIT_ADMIT_DIGITS) != 0;
  if (ch == '.') return (flags & EDIT_ADMIT_PERIOD) != 0;
  return (flags & EDIT_ADMIT_OTHER) != 0;
}

CEditWrapper::~CEditWrapper() {
  if (!m_hwnd || !plat::IsWindow(m_hwnd)) return;
  // The edit's own procedure sees its destruction, so it frees its state.
  plat::SetWindowLongPtr(m_hwnd, plat::GWLP_WNDPROC, reinterpret_cast<plat::LONG_PTR>(m_editProc));
  // The user data is cleared so that nothing looking the window up afterwards finds this wrapper.
  plat::SetWindowLongPtr(m_hwnd, plat::GWLP_USERDATA, 0);
  plat::DestroyWindow(m_hwnd);
}

bool CEditWrapper::Create(plat::DWORD style, const plat::RECT& rect, plat::HWND parent, int id) {
  // A wrapper holds one window at a time, so a second Create while the first exists returns false
  // instead of replacing it.
  if (m_hwnd && plat::IsWindow(m_hwnd)) return false;
  plat::RegisterControlClasses();
  m_hwnd = plat::CreateWindowEx(0, plat::WC_EDIT, "", style, rect.left, rect.top, rect.right - rect.left,
                                rect.bottom - rect.top, parent, reinterpret_cast<plat::HMENU>(static_cast<intptr_t>(id)),
                                nullptr, nullptr);
  if (!m_hwnd) return false;
  // `this` must be in the user data before the procedure is swapped, because Proc looks the
  // wrapper up there on the very next message.
  plat::SetWindowLongPtr(m_hwnd, plat::GWLP_USERDATA, reinterpret_cast<plat::LONG_PTR>(this));
  // SetWindowLongPtr returns the edit class's own procedure, which OnMessage passes messages on to
  // and the destructor puts back.
  m_editProc = reinterpret_cast<plat::WNDPROC>(
      plat::SetWindowLongPtr(m_hwnd, plat::GWLP_WNDPROC, reinterpret_cast<plat::LONG_PTR>(&CEditWrapper::Proc)));
  return true;
}

plat::LRESULT CEditWrapper::Proc(plat::HWND hwnd, plat::UINT msg, plat::WPARAM wParam, plat::LPARAM lParam) {
  auto* self = reinterpret_cast<CEditWrapper*>(plat::GetWindowLongPtr(hwnd, plat::GWLP_USERDATA));
  // A message that arrives while the user data is empty, such as one after WM_NCDESTROY, gets
  // default handling.
  if (!self) return plat::DefWindowProc(hwnd, msg, wParam, lParam);
  return self->OnMessage(msg, wParam, lParam);
}

void CEditWrapper::Report(plat::UINT msg, plat::WPARAM key) {
  plat::HWND parent = plat::GetParent(m_hwnd);
  if (!parent) return;
  // Up and Down move the keyboard focus from the edit to the parent before the post.
  if (msg == WM_EDIT_NAVIGATE_KEY) plat::SetFocus(parent);
  // The report is posted, so the parent handles it after this message returns. wParam tells the
  // parent which edit sent it.
  plat::PostMessage(parent, msg, reinterpret_cast<plat::WPARAM>(m_hwnd), static_cast<plat::LPARAM>(key));
}

plat::LRESULT CEditWrapper::OnMessage(plat::UINT msg, plat::WPARAM wParam, plat::LPARAM lParam) {
  // These are copied because WM_NCDESTROY clears m_hwnd before the call to the edit's procedure at
  // the end.
  plat::HWND hwnd = m_hwnd;
  plat::WNDPROC editProc = m_editProc;
  switch (msg) {
    case plat::WM_KEYDOWN: {
      const auto vk = static_cast<plat::UINT>(wParam);
      if (AdmitsKey(m_flags, vk)) Report(IsNavigateKey(vk) ? WM_EDIT_NAVIGATE_KEY : WM_EDIT_KEY, vk);
      // Key-downs never reach the edit's own procedure, admitted or not.
      return 0;
    }
    case plat::WM_CHAR:
      if (!AdmitsChar(m_flags, static_cast<plat::UINT>(wParam))) return 0;
      Report(WM_EDIT_KEY, wParam);
      // The admitted character falls through to the edit's procedure so it enters the text.
      break;
    case plat::WM_NCDESTROY:
      // Destroyed with its parent: the wrapper no longer has a window.
      plat::SetWindowLongPtr(hwnd, plat::GWLP_USERDATA, 0);
      m_hwnd = nullptr;
      break;
    default: break;
  }
  return plat::CallWindowProc(editProc, hwnd, msg, wParam, lParam);
}
