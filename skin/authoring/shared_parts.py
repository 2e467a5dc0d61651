"""Parts that pages of several modules share: window buttons, navigation keys, pills, transport keys."""
from skin_page import ENTRY_COLOURS

WINDOW_BUTTONS = [("Minimize", "Common/btn_minimize.bmp"), ("Maximize", "Common/btn_maximize.bmp"),
                  ("Restore", "Common/btn_restore.bmp"), ("Close", "Common/btn_close.bmp")]

def navigation_keys(p, escape="Home"):
    p.hotkey("VK_ESCAPE_", escape)
    p.hotkey("VK_BACK_", "Back")

def pill(lst, name, key, r, icon, link=None):
    """A pill-shaped menu entry with its label drawn from the string table."""
    x, y, w, h = r
    icon_image = "Common/pill_%s_%d.bmp" % (icon, w)
    if link:
        lst.link(name, icon_image, link, r)
    else:
        lst.action(name, icon_image, r)
    lst.text(key, (x + h, y + h // 4, w - h - h // 3, h - 2 * (h // 4)), label=True, align="LEFT",
             colours=ENTRY_COLOURS, dependency=name)

def transport_keys(play_pause, stop, nxt, prev, ff, rew):
    keys = [("VK_SPACE_", play_pause), ("VK_S_", stop), ("VK_N_", nxt), ("VK_P_", prev), ("VK_F_", ff),
            ("VK_B_", rew), ("VK_ADD_", "Vol Up"), ("VK_SUBTRACT_", "Vol Down"), ("VK_F8_", "Vol Mute Unmute")]
    return [k for k in keys if k[1]]
