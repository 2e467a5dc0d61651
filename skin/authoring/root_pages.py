"""The home pages: module tiles, clock and accessory pills."""
from skin_page import ACCENT, DIM, ENTRY_COLOURS, PLAIN, page
from shared_parts import WINDOW_BUTTONS

MODULE_TILES = [
    ("Movie Entry", "MOVIES", "movie"), ("Music Entry", "MUSIC", "music"), ("Photo Entry", "PHOTOS", "photo"),
    ("Video Entry", "VIDEOS", "video"), ("TV Entry", "TV", "tv"), ("Radio Entry", "RADIO", "radio"),
    ("Burning Entry", "BURNNING", "burning"), ("Web Entry", "WEB", "web"), ("Setting Entry", "SETTINGS", "settings"),
    ("Help Entry", "HELP", "help"),
]

def root_page(path, tiles, comment, sx=1.0, sy=1.0, width=1920, height=1080):
    def S(r):
        x, y, w, h = r
        left, top = round(x * sx), round(y * sy)
        return (left, top, round((x + w) * sx) - left, round((y + h) * sy) - top)
    p = page(path, width, height, "Root/root_bg.bmp", comment)
    p.text("MARIVEL", S((72, 40, 520, 64)), label=True, align="LEFT", colours=ACCENT, font="FONT2")
    p.text("Time", S((960, 36, 620, 50)), align="CENTER", colours=PLAIN)
    p.text("Date", S((960, 90, 620, 36)), align="CENTER", colours=DIM)
    # The home page's own window buttons, drawn on its darker background.
    for (action, image), left in zip(WINDOW_BUTTONS, (1620, 1708, 1708, 1796)):
        p.button(action, image.replace("Common/", "Root/"), S((left, 40, 72, 72)))
    p.text("Module", S((120, 250, 400, 400)))
    p.text("Module Name", S((60, 676, 520, 80)), align="CENTER", colours=ACCENT, font="FONT2")
    p.text("UserName", S((72, 990, 800, 44)), align="LEFT", colours=DIM)
    modules = p.list("Root Module List", S((640, 230, 1200, 536)))
    columns = 5 if len(tiles) > 6 else 4
    def tile_place(i):
        # Rows are centred in the list: a short last row sits in the middle.
        col, row = i % columns, i // columns
        in_row = min(columns, len(tiles) - row * columns)
        return 640 + (5 - in_row) * 123 + col * 246, 230 + row * 286
    for i, (action, key, _) in enumerate(tiles):
        tx, ty = tile_place(i)
        modules.action(action, "Root/tile_%s.bmp" % _, S((tx, ty, 216, 250)))
        if action == "Web Entry":
            modules.action("Updated Web Entry", "Root/tile_web_updated.bmp", S((tx, ty, 216, 250)))
    for i, (action, key, _) in enumerate(tiles):
        tx, ty = tile_place(i)
        modules.text(key, S((tx + 8, ty + 184, 200, 44)), label=True, colours=ENTRY_COLOURS, dependency=action)
    accessory = p.list("Root Accessary List", S((1260, 860, 580, 84)))
    for name, key, r, icon in (("Help", "HELP", (1260, 860, 280, 84), "Root/pill_help.bmp"),
                               ("To PC", "TOPC", (1560, 860, 280, 84), "Root/pill_topc.bmp")):
        x, y, w, h = S(r)
        accessory.action(name, icon, (x, y, w, h))
        accessory.text(key, (x + h, y + h // 4, w - h - h // 3, h - 2 * (h // 4)), label=True, align="LEFT",
                       colours=ENTRY_COLOURS, dependency=name)
    p.hotkey("VK_F1_", "Help")
    return p

root_page("Root", MODULE_TILES, "Home menu, 1920x1080")
# Pages keep their proportions on every screen, so the wide-screen home page
# is the full-HD design at two thirds: a 16:9 screen shows it as the
# 1920x1080 page, a 1280x800 one with bands above and below like every page.
root_page("ROOT1280X800", MODULE_TILES,
          "Home menu for wide screens; the full-HD design at two thirds, in the proportions of every page",
          sx=1280 / 1920, sy=720 / 1080, width=1280, height=720)
root_page("Root_4Module", [t for t in MODULE_TILES if t[0] in
                           ("Movie Entry", "Music Entry", "Photo Entry", "Video Entry", "Setting Entry", "Help Entry")],
          "Home menu with the four media modules")
