"""Parts that pages of several modules share: window buttons, navigation keys, pills, transport keys,
browsing grids."""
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

def browse_grid(p, name, folder, cell, columns, rows, text_top, text_height, up_level=None):
    """A browsing grid of cells in the images of `folder`; the page draws each cell's picture above its text,
    which starts `text_top` below the cell's top. `up_level` names the action of an "up one level" pill."""
    w, h = cell
    grid = p.list(name, (640, 220, 300 * columns, 240 * rows))
    for i in range(columns * rows):
        x, y = 640 + (i % columns) * 300, 220 + (i // columns) * 240
        grid.item("%s %d" % (name, i + 1), folder + "/grid_cell.bmp", (x, y, w, h),
                  text_r=(x + 12, y + text_top, w - 24, text_height))
    grid.action("pageup", folder + "/page_up.bmp", (1840, 220, 64, 64))
    grid.action("pagedown", folder + "/page_down.bmp", (1840, 220 + 240 * rows - 64, 64, 64))
    if up_level:
        grid.action(up_level, folder + "/pill_up.bmp", (1480, 950, 420, 84))
        grid.text("UPONELEVEL", (1564, 971, 308, 42), label=True, align="LEFT", colours=ENTRY_COLOURS,
                  dependency=up_level)
    p.note("list_item_count", name, str(columns * rows))
    return grid
