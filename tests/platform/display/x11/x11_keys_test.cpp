#include "platform/display/x11/x11_keys.h"

#include <gtest/gtest.h>

#include "platform/win/keys.h"

// After the platform's names: the X headers define macros of their own.
#include <X11/XF86keysym.h>
#include <X11/keysym.h>

namespace {

using namespace plat;
using namespace plat::display;

// Server key numbers (evdev + 8) of a few keys, by position.
constexpr unsigned kKeyA = 38, kKeyQ = 24, kKeyM = 58, kKey1 = 10, kKey0 = 19, kKeyF5 = 71, kKeyKp7 = 79;

TEST(X11Keys, KeySymbolsBecomeVirtualKeys) {
  struct Case {
    unsigned long sym;
    unsigned keycode;
    UINT vk;
  };
  const Case cases[] = {
      {XK_a, kKeyA, 0x41},
      {XK_z, 52, 0x5A},
      {XK_A, kKeyA, 0x41},
      {XK_q, kKeyA, 0x51},  // the layout's meaning wins over the position (AZERTY)
      {XK_0, kKey0, 0x30},
      {XK_9, 18, 0x39},
      {XK_F1, 67, 0x70},
      {XK_F5, kKeyF5, 0x74},
      {XK_F12, 96, 0x7B},
      // The keypad gives its digits with Num Lock on or off.
      {XK_KP_0, 90, 0x60},
      {XK_KP_Insert, 90, 0x60},
      {XK_KP_7, kKeyKp7, 0x67},
      {XK_KP_Home, kKeyKp7, 0x67},
      {XK_KP_Prior, 81, 0x69},
      {XK_KP_Begin, 84, 0x65},
      {XK_KP_Delete, 91, VK_DECIMAL},
      {XK_KP_Add, 86, VK_ADD},
      {XK_KP_Divide, 106, VK_DIVIDE},
      {XK_KP_Enter, 104, VK_RETURN},
      {XK_Left, 113, 0x25},
      {XK_Up, 111, 0x26},
      {XK_Right, 114, 0x27},
      {XK_Down, 116, 0x28},
      {XK_Prior, 112, 0x21},
      {XK_Next, 117, 0x22},
      {XK_Return, 36, 0x0D},
      {XK_Escape, 9, 0x1B},
      {XK_space, 65, 0x20},
      {XK_BackSpace, 22, 0x08},
      {XK_Tab, 23, 0x09},
      {XK_ISO_Left_Tab, 23, 0x09},  // shift+Tab
      {XK_Delete, 119, 0x2E},
      {XK_period, 60, 0xBE},
      {XK_backslash, 51, 0xDC},
      {XK_Shift_L, 50, VK_SHIFT},
      {XK_Control_R, 105, VK_CONTROL},
      {XK_Alt_L, 64, VK_MENU},
      {XK_Caps_Lock, 66, VK_CAPITAL},
      {XK_Super_L, 133, VK_LWIN},
      // A key whose layout meaning is no Latin letter or digit keeps its
      // position.
      {XK_Cyrillic_ef, kKeyA, 0x41},
      {XK_Cyrillic_shorti, kKeyQ, 0x51},
      {XK_Cyrillic_softsign, kKeyM, 0x4D},
      {XK_eacute, 11, 0x32},  // é on the 2 key
      {XK_ampersand, kKey1, 0x31},
      {XK_agrave, kKey0, 0x30},
      // Nothing for keys without one, media keys among them.
      {XK_eacute, 255, 0},
      {XF86XK_AudioPlay, 172, 0},
      {0 /* no symbol */, 0, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(VirtualKeyFromX(c.sym, c.keycode), c.vk) << "keysym 0x" << std::hex << c.sym << " key " << std::dec
                                                        << c.keycode;
}

TEST(X11Keys, MediaKeysBecomeApplicationCommands) {
  const std::pair<unsigned long, int> cases[] = {
      {XF86XK_AudioPlay, APPCOMMAND_MEDIA_PLAY_PAUSE},
      {XF86XK_AudioPause, APPCOMMAND_MEDIA_PLAY_PAUSE},
      {XF86XK_AudioStop, APPCOMMAND_MEDIA_STOP},
      {XF86XK_AudioNext, APPCOMMAND_MEDIA_NEXTTRACK},
      {XF86XK_AudioPrev, APPCOMMAND_MEDIA_PREVIOUSTRACK},
      {XF86XK_AudioRewind, APPCOMMAND_MEDIA_REWIND},
      {XF86XK_AudioForward, APPCOMMAND_MEDIA_FAST_FORWARD},
      {XF86XK_AudioRaiseVolume, APPCOMMAND_VOLUME_UP},
      {XF86XK_AudioLowerVolume, APPCOMMAND_VOLUME_DOWN},
      {XF86XK_AudioMute, APPCOMMAND_VOLUME_MUTE},
      {XF86XK_Back, APPCOMMAND_BROWSER_BACKWARD},
      {XF86XK_HomePage, APPCOMMAND_BROWSER_HOME},
      {XK_a, 0},
      {XK_Return, 0},
  };
  for (const auto& [sym, command] : cases) EXPECT_EQ(AppCommandFromX(sym), command) << "keysym 0x" << std::hex << sym;
}

TEST(X11Keys, KeySymbolsTypeTheirCharacters) {
  const std::pair<unsigned long, std::string> cases[] = {
      {XK_a, "a"},
      {XK_A, "A"},
      {XK_space, " "},
      {XK_asciitilde, "~"},
      {XK_eacute, "\xC3\xA9"},
      {XK_ydiaeresis, "\xC3\xBF"},
      {XK_EuroSign, "\xE2\x82\xAC"},
      {0x01000444, "\xD1\x84"},          // a Unicode symbol: Cyrillic ef
      {0x0101F600, "\xF0\x9F\x98\x80"},  // beyond the first plane
      {XK_KP_5, "5"},
      {XK_KP_Decimal, "."},
      // Keys that type nothing.
      {XK_Return, ""},
      {XK_BackSpace, ""},
      {XK_Left, ""},
      {XK_Shift_L, ""},
      {XK_F1, ""},
      {XF86XK_AudioPlay, ""},
      {0 /* no symbol */, ""},
  };
  for (const auto& [sym, text] : cases) EXPECT_EQ(TextFromKeySym(sym), text) << "keysym 0x" << std::hex << sym;
}

}  // namespace
