/*
 * Translates X key symbols into the platform's virtual keys, application commands and UTF-8 text.
 * VirtualKeyFromX tries the letter, digit, function and keypad ranges and then a table of named
 * symbols. Only when none of them matches does it fall back to the key's physical position through
 * a small QWERTY table. TextFromKeySym maps Latin-1, Unicode-range and a few keypad symbols to one
 * code point and encodes it with AppendUtf8.
 */
#include "platform/display/x11/x11_keys.h"

#include "platform/win/keys.h"

// After the platform's names: the X headers define macros of their own.
#include <X11/XF86keysym.h>
#include <X11/keysym.h>

namespace plat::display {

namespace {

// Server key numbers of the letter and digit keys by position (a US
// keyboard's legends), for layouts whose symbols there are not Latin.
constexpr unsigned kKeycodeOffset = 8;
// Each entry is an evdev code (server key number minus kKeycodeOffset). The zeros only pad the
// shorter rows and are never compared, since the search below stops at the end of the matching
// legend string.
constexpr unsigned char kLetterRows[][10] = {
    {16, 17, 18, 19, 20, 21, 22, 23, 24, 25},  // Q W E R T Y U I O P
    {30, 31, 32, 33, 34, 35, 36, 37, 38, 0},   // A S D F G H J K L
    {44, 45, 46, 47, 48, 49, 50, 0, 0, 0},     // Z X C V B N M
};
constexpr const char* kLetterLegends[] = {"QWERTYUIOP", "ASDFGHJKL", "ZXCVBNM"};

// For example, keycode 24 gives code 16, found at row 0 index 0, so the result is 'Q'; keycode 10
// gives code 2 and so '1'.
UINT VirtualKeyFromPosition(unsigned keycode) {
  // Key numbers below the offset have no evdev code and give 0.
  if (keycode < kKeycodeOffset) return 0;
  const unsigned code = keycode - kKeycodeOffset;
  // 1..9 then 0 on evdev codes 2..11.
  if (code >= 2 && code <= 10) return static_cast<UINT>('1' + (code - 2));
  if (code == 11) return '0';
  for (int row = 0; row < 3; ++row)
    for (int i = 0; kLetterLegends[row][i]; ++i)
      if (kLetterRows[row][i] == code) return static_cast<UINT>(kLetterLegends[row][i]);
  return 0;
}

// Encodes one code point in one to four bytes chosen by range; for 0x20AC the three-byte branch
// gives E2 82 AC. TextFromKeySym only passes values up to 0x10FFFF.
void AppendUtf8(std::string& out, unsigned long cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

}  // namespace

UINT VirtualKeyFromX(unsigned long keysym, unsigned keycode) {
  // Upper and lower case give the same letter key, as virtual keys name keys rather than
  // characters.
  if (keysym >= XK_a && keysym <= XK_z) return static_cast<UINT>('A' + (keysym - XK_a));
  if (keysym >= XK_A && keysym <= XK_Z) return static_cast<UINT>('A' + (keysym - XK_A));
  if (keysym >= XK_0 && keysym <= XK_9) return static_cast<UINT>('0' + (keysym - XK_0));
  // These symbols are consecutive, so F1..F12 map to VK_F1 onward by their offset from XK_F1.
  if (keysym >= XK_F1 && keysym <= XK_F12) return VK_F1 + static_cast<UINT>(keysym - XK_F1);
  if (keysym >= XK_KP_0 && keysym <= XK_KP_9) return VK_NUMPAD0 + static_cast<UINT>(keysym - XK_KP_0);
  switch (keysym) {
    // The keypad without Num Lock: its keys still give their digits.
    case XK_KP_Insert: return VK_NUMPAD0;
    case XK_KP_End: return VK_NUMPAD0 + 1;
    case XK_KP_Down: return VK_NUMPAD0 + 2;
    case XK_KP_Next: return VK_NUMPAD0 + 3;
    case XK_KP_Left: return VK_NUMPAD0 + 4;
    case XK_KP_Begin: return VK_NUMPAD0 + 5;
    case XK_KP_Right: return VK_NUMPAD0 + 6;
    case XK_KP_Home: return VK_NUMPAD0 + 7;
    case XK_KP_Up: return VK_NUMPAD0 + 8;
    case XK_KP_Prior: return VK_NUMPAD0 + 9;
    case XK_KP_Delete:
    case XK_KP_Decimal: return VK_DECIMAL;
    case XK_KP_Add: return VK_ADD;
    case XK_KP_Subtract: return VK_SUBTRACT;
    case XK_KP_Multiply: return VK_MULTIPLY;
    case XK_KP_Divide: return VK_DIVIDE;
    case XK_KP_Enter:
    case XK_Return: return VK_RETURN;
    case XK_Escape: return VK_ESCAPE;
    case XK_space: return VK_SPACE;
    case XK_BackSpace: return VK_BACK;
    case XK_Tab:
    case XK_ISO_Left_Tab: return VK_TAB;
    case XK_Delete: return VK_DELETE;
    case XK_Insert: return VK_INSERT;
    case XK_Home: return VK_HOME;
    case XK_End: return VK_END;
    case XK_Prior: return VK_PRIOR;
    case XK_Next: return VK_NEXT;
    case XK_Left: return VK_LEFT;
    case XK_Up: return VK_UP;
    case XK_Right: return VK_RIGHT;
    case XK_Down: return VK_DOWN;
    case XK_Shift_L:
    case XK_Shift_R: return VK_SHIFT;
    case XK_Control_L:
    case XK_Control_R: return VK_CONTROL;
    case XK_Alt_L:
    case XK_Alt_R:
    // The level-3 shift (AltGr) is reported as the Alt key.
    case XK_ISO_Level3_Shift: return VK_MENU;
    case XK_Super_L: return VK_LWIN;
    case XK_Super_R: return VK_RWIN;
    case XK_Menu: return VK_APPS;
    case XK_Caps_Lock: return VK_CAPITAL;
    case XK_Num_Lock: return VK_NUMLOCK;
    case XK_Scroll_Lock: return VK_SCROLL;
    case XK_Pause: return VK_PAUSE;
    case XK_Print: return VK_SNAPSHOT;
    case XK_period: return VK_OEM_PERIOD;
    case XK_comma: return VK_OEM_COMMA;
    case XK_minus: return VK_OEM_MINUS;
    case XK_equal: return VK_OEM_PLUS;
    case XK_semicolon: return VK_OEM_1;
    case XK_slash: return VK_OEM_2;
    case XK_grave: return VK_OEM_3;
    case XK_bracketleft: return VK_OEM_4;
    case XK_backslash: return VK_OEM_5;
    case XK_bracketright: return VK_OEM_6;
    case XK_apostrophe: return VK_OEM_7;
    default: break;
  }
  // Reached only when the symbol is not recognised above, so a recognised symbol always wins over
  // the key's position.
  return VirtualKeyFromPosition(keycode);
}

// Returns 0 for any symbol not listed, including every ordinary key.
int AppCommandFromX(unsigned long keysym) {
  switch (keysym) {
    case XF86XK_AudioPlay:
    // Play and Pause both give the single play/pause command.
    case XF86XK_AudioPause: return APPCOMMAND_MEDIA_PLAY_PAUSE;
    case XF86XK_AudioStop: return APPCOMMAND_MEDIA_STOP;
    case XF86XK_AudioNext: return APPCOMMAND_MEDIA_NEXTTRACK;
    case XF86XK_AudioPrev: return APPCOMMAND_MEDIA_PREVIOUSTRACK;
    case XF86XK_AudioRewind: return APPCOMMAND_MEDIA_REWIND;
    case XF86XK_AudioForward: return APPCOMMAND_MEDIA_FAST_FORWARD;
    case XF86XK_AudioRaiseVolume: return APPCOMMAND_VOLUME_UP;
    case XF86XK_AudioLowerVolume: return APPCOMMAND_VOLUME_DOWN;
    case XF86XK_AudioMute: return APPCOMMAND_VOLUME_MUTE;
    case XF86XK_Back: return APPCOMMAND_BROWSER_BACKWARD;
    case XF86XK_HomePage: return APPCOMMAND_BROWSER_HOME;
    default: return 0;
  }
}

std::string TextFromKeySym(unsigned long keysym) {
  unsigned long cp = 0;
  // Symbols 0x00..0x1F and 0x7F..0x9F fall in no range and type nothing. Unicode-range symbols
  // drop the 0x01000000 offset, so 0x010003A9 becomes 0x3A9.
  if ((keysym >= 0x20 && keysym <= 0x7E) || (keysym >= 0xA0 && keysym <= 0xFF))
    cp = keysym;  // Latin-1 symbols are their own code points
  else if (keysym >= 0x01000100 && keysym <= 0x0110FFFF)
    cp = keysym - 0x01000000;  // Unicode symbols
  else if (keysym >= XK_KP_0 && keysym <= XK_KP_9)
    cp = '0' + (keysym - XK_KP_0);
  else if (keysym == XK_KP_Decimal)
    cp = '.';
  else if (keysym == XK_KP_Add)
    cp = '+';
  else if (keysym == XK_KP_Subtract)
    cp = '-';
  else if (keysym == XK_KP_Multiply)
    cp = '*';
  else if (keysym == XK_KP_Divide)
    cp = '/';
  else if (keysym == XK_KP_Space)
    cp = ' ';
  else if (keysym == XK_EuroSign)
    cp = 0x20AC;
  // A zero code point leaves the string empty, which is how the result says that nothing is typed.
  std::string out;
  if (cp) AppendUtf8(out, cp);
  return out;
}

}  // namespace plat::display
