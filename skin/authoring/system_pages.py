"""The settings, record hub, disc authoring and rename pages."""
from skin_page import ACCENT, DIM, ENTRY_COLOURS, PLAIN, page
from shared_parts import navigation_keys, pill

p = page("Setting\\SettingMain", 1920, 1080, "Setting/setting_bg.bmp", "System settings")
p.text("SETTINGS", (120, 124, 900, 72), label=True, align="LEFT", colours=ACCENT, font="FONT2")
rows = [
    ("BOOTSELECTION", "Setting BootSelection", "Setting BootSelection"),
    ("SCREENRATIO", "Setting ScreenRatio", "Setting ScreenRatio"),
    ("WIDESCREENMODE", "Setting WideScreenMode", "Setting WideScreenMode"),
    ("RESOLUTION", "Setting Display Resolution", "Setting Resolution"),
    ("LANGUAGE", "Setting System Language", "Setting Language"),
    ("SUBWOOFER", "Enable Subwoofer", "Setting Enable Subwoofer"),
    ("AUDIOEFFECT", "Audio output", "Setting Audio output"),
    ("AUDIOOUTPUT", "Movie AudioOutput Option", "Setting AudioOutput"),
    ("OSDDURATION", "OSD Option", "OSD"),
    ("SOUNDEFFECT", "Sound Effect Option", "Sound Effect"),
]
options = p.list("Setting Options", (120, 220, 1760, 700))
for i, (label, value, action) in enumerate(rows):
    y = 224 + i * 70
    options.action(action + " Left", "Common/arrow_left.bmp", (860, y, 64, 64))
    options.action(action + " Right", "Common/arrow_right.bmp", (1516, y, 64, 64))
for i, (label, value, action) in enumerate(rows):
    y = 224 + i * 70
    options.text(label, (140, y + 10, 700, 44), label=True, align="LEFT", colours=DIM)
    options.text(value, (936, y + 10, 568, 44), align="CENTER", colours=PLAIN)
options.text("Setting Display Device Ratio", (1610, 520, 270, 40), align="CENTER", colours=DIM)
for name, image in (("Setting 4X3 Letterbox", "Setting/preview_43_letterbox.bmp"),
                    ("Setting 4X3 Panscan", "Setting/preview_43_panscan.bmp"),
                    ("Setting 4X3 WIDEFILL", "Setting/preview_43_widefill.bmp"),
                    ("Setting 16X9 Letterbox", "Setting/preview_169_letterbox.bmp"),
                    ("Setting 16X9 WIDEFILL", "Setting/preview_169_widefill.bmp")):
    options.picture(name, image, (1610, 300, 270, 200))
menu = p.list("Setting Menu", (120, 950, 1200, 84))
pill(menu, "Home", "HOME", (120, 950, 300, 84), "home")
pill(menu, "Setting Default Enter", "DEFAULTS", (450, 950, 400, 84), "defaults")
pill(menu, "Setting About Enter", "ABOUT", (880, 950, 300, 84), "about", link="Setting\\About")
navigation_keys(p)

p = page("Setting\\About", 1920, 1080, "Setting/setting_bg.bmp", "About the program")
p.text("ABOUT", (120, 124, 900, 72), label=True, align="LEFT", colours=ACCENT, font="FONT2")
p.text("Setting About Content", (120, 260, 1680, 180), align="MULTIPLELINE", colours=PLAIN)
p.text("Setting About Version", (120, 500, 1680, 52), align="LEFT", colours=PLAIN)
p.text("Setting About Copyright", (120, 600, 1680, 120), align="MULTIPLELINE", colours=DIM)
menu = p.list("Setting About Menu", (120, 950, 300, 84))
pill(menu, "Setting Setting Return", "RETURN", (120, 950, 300, 84), "back", link="Setting\\SettingMain")
navigation_keys(p, escape="Back")

# ------------------------------------------------------------------ record pages

def record_header(p):
    p.still("Title Image", "Common/Title_Record.BMP", (120, 124, 96, 96))

p = page("Record\\RecordMain", 1920, 1080, "Record/record_bg.bmp", "Record hub: choice of the media kind")
record_header(p)
media = p.list("Record Media List", (240, 300, 1440, 400))
kinds = (("Record Video", "video"), ("Record Audio", "music"), ("Record Photo", "photo"))
for i, (action, icon) in enumerate(kinds):
    media.action(action, "Record/tile_%s.bmp" % icon, (240 + i * 520, 300, 400, 400))
for i, (action, icon) in enumerate(kinds):
    media.text("LIST_ITEM%d" % (i + 1), (256 + i * 520, 600, 368, 60), colours=ENTRY_COLOURS, dependency=action,
               fit=True)
navigation_keys(p)

p = page("Record\\RecordDevice", 1920, 1080, "Record/record_bg.bmp", "Record hub: choice of the device")
record_header(p)
p.text("Module Text", (240, 130, 1440, 72), align="CENTER", colours=ACCENT, font="FONT2")
devices = p.list("Record Device List", (240, 260, 1440, 520))
device_rows = (("Record CDDVD", "Record CDDVD Title Text", "disc"),
               ("Record USB", "Record USB Device Title Text", "usb"),
               ("Record SmartMedia", "Record Smart Media Title Text", "smartmedia"),
               ("Record MemoryStick", "Record Memory Stick Title Text", "memorystick"),
               ("Record CompactFlash", "Record Compact Flash Title Text", "compactflash"),
               ("Record SecureDigital", "Record Secure Digital Title Text", "securedigital"))
for i, (action, _, icon) in enumerate(device_rows):
    devices.action(action, "Record/device_%s.bmp" % icon, (240 + (i % 3) * 500, 260 + (i // 3) * 280, 440, 240))
for i, (action, title, _) in enumerate(device_rows):
    devices.text(title, (256 + (i % 3) * 500, 260 + (i // 3) * 280 + 176, 408, 48), colours=ENTRY_COLOURS,
                 dependency=action, fit=True)
back = p.list("Record Device Menu", (240, 880, 340, 84))
pill(back, "Record Return To Main", "RETURN", (240, 880, 340, 84), "back")
navigation_keys(p)

p = page("Record\\Recording", 1920, 1080, "Record/record_bg.bmp", "Record hub: copy progress")
record_header(p)
p.text("Module Text", (240, 130, 1440, 72), align="CENTER", colours=ACCENT, font="FONT2")
p.text("Current Record File Name", (240, 290, 1440, 48), align="LEFT", colours=PLAIN)
p.progress("Copy File Progress", "Common/progress_wide.bmp", (240, 360, 1440, 36))
p.text("Record File Percentage", (1380, 410, 300, 44), align="RIGHT", colours=PLAIN)
p.progress("Copy Total Progress", "Common/progress_wide.bmp", (240, 520, 1440, 36))
p.text("Total File Size", (240, 570, 900, 44), align="LEFT", colours=DIM)
p.text("Record Total Percentage", (1380, 570, 300, 44), align="RIGHT", colours=PLAIN)
stop = p.list("Record Progress Menu", (240, 700, 1440, 220))
stop.action("Record Return To Device Selection", "Common/pill_stop_400.bmp", (760, 820, 400, 84))
stop.text("Record Wait Message", (240, 700, 1440, 56), colours=DIM, fit=True)
stop.text("Record Stop Button", (844, 837, 280, 50), align="LEFT", colours=ENTRY_COLOURS,
          dependency="Record Return To Device Selection", fit=True)
# Shown only when part of the files to burn could not be gathered: burn the others.
pill(stop, "Record Burn Copied", "BURN", (1220, 820, 400, 84), "burning")
navigation_keys(p)

# ---------------------------------------------------------------- authoring page

p = page("Authoring\\Preview", 1920, 1080, "Authoring/authoring_bg.bmp", "Disc authoring and burning progress")
p.text("BURN", (120, 124, 800, 72), label=True, align="LEFT", colours=ACCENT, font="FONT2")
p.text("Authoring Module Title", (1100, 130, 700, 60), align="RIGHT", colours=PLAIN, font="FONT2")
p.still("Authoring Video", "Authoring/preview_area.bmp", (120, 220, 960, 540))
info = p.list("Authoring Info List", (1140, 220, 660, 540))
info.action("Authoring DiscType Left", "Common/arrow_left.bmp", (1420, 324, 64, 64))
info.action("Authoring DiscType Right", "Common/arrow_right.bmp", (1736, 324, 64, 64))
labels = ("SOURCE", "DISCTYPE", "DISCREMAINS", "FILESIZE", "ELEMENTS")
for i, key in enumerate(labels):
    info.text(key, (1140, 240 + i * 104, 280, 44), label=True, align="LEFT", colours=DIM)
info.text("Authoring Module Option", (1420, 240, 380, 44), align="LEFT", colours=PLAIN)
info.text("Authoring DiscType Option", (1492, 334, 236, 44), align="CENTER", colours=PLAIN)
info.text("Authoring DiscRemains", (1420, 448, 380, 44), align="LEFT", colours=PLAIN)
info.text("Authoring FileSize", (1420, 552, 380, 44), align="LEFT", colours=PLAIN)
info.text("Authoring Element Size", (1420, 656, 380, 44), align="CENTER", colours=PLAIN)
p.text("Authoring BurningProgress Info", (120, 800, 1680, 52), align="CENTER", colours=PLAIN)
menu = p.list("Authoring Menu", (120, 950, 1570, 84))
pill(menu, "Authoring Burn", "BURN", (120, 950, 320, 84), "burning")
pill(menu, "Authoring StopBurn", "STOPBURN", (470, 950, 420, 84), "stop")
pill(menu, "Authoring Return", "RETURN", (920, 950, 320, 84), "back")
# Steps the preview through the job's elements.
pill(menu, "Authoring Preview", "NEXTPREVIEW", (1270, 950, 420, 84), "photo")
navigation_keys(p)

# ----------------------------------------------------------------- rename page

KEYPAD = [chr(c) for c in range(ord("A"), ord("Z") + 1)] + [str(d) for d in range(10)] + \
    ["AA", "OO", "UU", "BS", "ENTER", "SPACE", ".", ",", "-", "_", ";", "(", ")", "&", "+", "#", "*"]
assert len(KEYPAD) == 53
p = page("Common\\Rename", 1920, 1080, "Common/rename_bg.bmp", "On-screen key pad for renaming")
p.text("RENAME", (175, 124, 900, 72), label=True, align="LEFT", colours=ACCENT, font="FONT2")
pad = p.list("Rename KeyPad", (175, 220, 1570, 750))
for i, label in enumerate(KEYPAD):
    col, row = i % 11, i // 11
    r = (175 + col * 144, 400 + row * 110, 130, 96)
    pad.item("Key " + label, "Common/key.bmp", r, text_r=(r[0] + 4, r[1] + 30, 122, 36))
pad.text("Rename EditText", (199, 256, 1522, 64), align="LEFT", colours=PLAIN)
pad.picture("Rename Field", "Common/edit_field.bmp", (175, 240, 1570, 96))
p.note("list_item_count", "Rename KeyPad", "53")
