"""The floating bars: the caption bar and each module's playback bar."""
from skin_page import ACCENT, PLAIN, page
from shared_parts import transport_keys

p = page("FloatingBar\\CaptionBar", 1920, 96, "Bar/caption_bg.bmp",
         "Caption bar; magenta is transparent. Buttons other than Home and Back keep to the right edge")
p.button("Home", "Bar/cap_home.bmp", (16, 12, 72, 72))
p.button("Back", "Bar/cap_back.bmp", (100, 12, 72, 72))
p.text("MARIVEL", (200, 22, 520, 52), label=True, align="LEFT", colours=ACCENT, font="FONT2")
p.button("Help", "Bar/cap_help.bmp", (1560, 12, 72, 72))
p.button("Minimize", "Bar/cap_minimize.bmp", (1644, 12, 72, 72))
p.button("Maximize", "Bar/cap_maximize.bmp", (1728, 12, 72, 72))
p.button("Restore", "Bar/cap_restore.bmp", (1728, 12, 72, 72))
p.button("Close", "Bar/cap_close.bmp", (1812, 12, 72, 72))

VOLUME = [("Vol Mute", "vol_mute"), ("Vol Unmute", "vol_unmute"), ("Vol Down", "vol_down"), ("Vol Up", "vol_up")]

def playback_bar(name, groups, texts=(), keys=()):
    """groups: lists of slots; a slot is a list of (action, icon) drawn at one place (toggles share a place)."""
    p = page("FloatingBar\\PlaybackBar\\" + name, 1920, 180, "Bar/playback_bg.bmp",
             "Playback bar; magenta is transparent")
    x = 200
    for group in groups:
        for slot in group:
            for action, icon in slot:
                p.button(action, "Bar/btn_%s.bmp" % icon, (x, 34, 88, 88))
            x += 94
        x += 24
    # Volume at the right end of the panel.
    p.button("Vol Mute", "Bar/btn_vol_mute.bmp", (1340, 34, 88, 88))
    p.button("Vol Unmute", "Bar/btn_vol_unmute.bmp", (1340, 34, 88, 88))
    p.button("Vol Down", "Bar/btn_vol_down.bmp", (1438, 34, 88, 88))
    p.progress("Vol Progress", "Bar/progress_volume.bmp", (1536, 70, 120, 16))
    p.button("Vol Up", "Bar/btn_vol_up.bmp", (1666, 34, 88, 88))
    for text, r, align in texts:
        p.text(text, r, align=align, colours=PLAIN)
    for key, action in keys:
        p.hotkey(key, action)
    return p

playback_bar("MoviePlaybackBar", [
    [[("Movie Play", "play"), ("Movie Pause", "pause")], [("Movie Stop", "stop")]],
    [[("Movie PreChapter", "previous")], [("Movie Rewind", "rewind")], [("Movie FastForeward", "fastforward")],
     [("Movie NextChapter", "next")]],
    [[("Movie FW_MainMenu", "menu")], [("Movie Language", "language")], [("Movie Subtitle", "subtitle")],
     [("Movie Angle", "angle")], [("Movie VideoDesktop", "desktop")]],
], texts=[("Movie Time", (200, 130, 600, 36), "LEFT")],
    keys=transport_keys("Movie Play Pause", "Movie Stop", "Movie NextChapter", "Movie PreChapter",
                        "Movie FastForeward", "Movie Rewind"))

playback_bar("MusicPlaybackBar", [
    [[("Music Play", "play"), ("Music Pause", "pause")], [("Music Stop", "stop")]],
    [[("Music Previous Track", "previous")], [("Music Rewind", "rewind")], [("Music Fastforward", "fastforward")],
     [("Music Next Track", "next")]],
    [[("Music Repeat All", "repeat"), ("Music Repeat All Focus", "repeat_on")],
     [("Music Shuffle", "shuffle"), ("Music Shuffle Focus", "shuffle_on")],
     [("Music Visualization", "visualization"), ("Music Visualization Focus", "visualization_on")],
     [("Music Previous Effect", "effect_previous")], [("Music Next Effect", "effect_next")]],
], keys=transport_keys("Music Play Pause", "Music Stop", "Music Next Track", "Music Previous Track",
                       "Music Fastforward", "Music Rewind"))

playback_bar("PhotoPlaybackBar", [
    [[("Photo Slideshow Play", "play"), ("Photo Slideshow Pause", "pause")], [("Photo Slideshow Stop", "stop")]],
    [[("Photo Slideshow PreviousSlide", "previous")], [("Photo Slideshow Rewind", "rewind")],
     [("Photo Slideshow Fastforward", "fastforward")], [("Photo Slideshow NextSlide", "next")]],
    [[("Photo PreviousImage", "image_previous")], [("Photo NextImage", "image_next")],
     [("Photo Rotate Left", "rotate_left")], [("Photo Rotate Right", "rotate_right")]],
], keys=transport_keys("Photo Slideshow Play Pause", "Photo Slideshow Stop", "Photo Slideshow NextSlide",
                       "Photo Slideshow PreviousSlide", "Photo Slideshow Fastforward", "Photo Slideshow Rewind"))

playback_bar("VideoPlaybackBar", [
    [[("Video Play", "play"), ("Video Pause", "pause")], [("Video Stop", "stop")]],
    [[("Video Previous Video", "previous")], [("Video Rewind", "rewind")], [("Video FastForeward", "fastforward")],
     [("Video Next Video", "next")]],
    [[("Video Take Snapshot", "snapshot")]],
], texts=[("Video Time", (200, 130, 600, 36), "LEFT")],
    keys=transport_keys("Video Play Pause", "Video Stop", "Video Next Video", "Video Previous Video",
                        "Video FastForeward", "Video Rewind"))

playback_bar("TVPlaybackBar", [
    [[("TV Play", "play"), ("TV Pause", "pause")], [("TV Stop", "stop")], [("TV Record", "record")]],
    [[("TV Rewind", "rewind")], [("TV FastForeward", "fastforward")]],
    [[("TV Prev Channel", "channel_down")], [("TV Next Channel", "channel_up")]],
], keys=transport_keys(None, "TV Stop", "TV Next Channel", "TV Prev Channel", "TV FastForeward", "TV Rewind")
    + [("VK_SPACE_", "TV Pause"), ("VK_R_", "TV Record")])

playback_bar("RadioPlaybackBar", [
    [[("Radio Play", "play"), ("Radio Pause", "pause")], [("Radio Stop", "stop")], [("Radio Record", "record")]],
    [[("Radio Previous", "previous")], [("Radio Rewind", "rewind")], [("Radio Fastforward", "fastforward")],
     [("Radio Next", "next")]],
], texts=[("Radio Signal Type Text", (1040, 40, 120, 40), "CENTER"),
          ("Radio Frequency Text", (980, 80, 240, 48), "CENTER"),
          ("Radio Record Time Text", (980, 128, 240, 40), "CENTER")],
    keys=transport_keys("Radio Play", "Radio Stop", "Radio Next", "Radio Previous", "Radio Fastforward",
                        "Radio Rewind") + [("VK_R_", "Radio Record")])
