// Small helpers shared by the controls: drawing, painting and their
// window classes.
#pragma once

#include "platform/gdi/gdi.h"
#include "platform/win/input.h"
#include "platform/win/window.h"

namespace plat::controls {

inline void FillColor(HDC hdc, const RECT& rect, COLORREF color) {
  HBRUSH brush = CreateSolidBrush(color);
  FillRect(hdc, &rect, brush);
  DeleteObject(brush);
}

inline void FrameColor(HDC hdc, const RECT& rect, COLORREF color) {
  HBRUSH brush = CreateSolidBrush(color);
  FrameRect(hdc, &rect, brush);
  DeleteObject(brush);
}

inline RECT Inset(RECT r, int by) { return RECT{r.left + by, r.top + by, r.right - by, r.bottom - by}; }

// Answers WM_PAINT: `paint(hdc, client)` draws the whole client area
// between BeginPaint and EndPaint.
template <class Paint>
void PaintClient(HWND hwnd, Paint paint) {
  PAINTSTRUCT ps;
  HDC hdc = BeginPaint(hwnd, &ps);
  if (!hdc) return;
  RECT client{};
  GetClientRect(hwnd, &client);
  paint(hdc, client);
  EndPaint(hwnd, &ps);
}

// Registers a control's window class with its cursor (IDC_...).
inline void RegisterControlClass(const char* name, WNDPROC proc, UINT style, const char* cursor) {
  WNDCLASS wc;
  wc.style = style;
  wc.lpfnWndProc = proc;
  wc.hCursor = LoadCursor(nullptr, cursor);
  wc.lpszClassName = name;
  RegisterClass(&wc);
}

// Sends a WM_COMMAND notification to the control's parent (or owner).
void NotifyParent(HWND control, WORD code);

}  // namespace plat::controls
