#!/usr/bin/env python3
"""Writes the default skin's layout files and the manifest of element names.

The layouts in skin/layouts/ and skin/manifest/elements.txt are produced by
this script and committed; edit the page descriptions and rerun it:

    python3 skin/authoring/make_layouts.py

The pages are described one module per group beside this script
(root_pages.py, movie_pages.py, ...); skin_page.py holds the page model and
shared_parts.py the parts several modules use. Image names refer to the
bitmaps that skin_generator draws into Layout/Img/<group>/; their sizes there
match the rectangles used here on the 1920x1080 pages, so that nothing is
stretched on a full-HD screen.
"""
import importlib
import os
import sys

# The page modules are imported once per run; no byte-code beside the sources.
sys.dont_write_bytecode = True

from skin_page import PAGES, SKIN  # noqa: E402

# Each module registers its pages when it is imported; the manifest lists the
# pages in this order.
PAGE_MODULES = ("root_pages", "system_pages", "movie_pages", "music_pages", "tv_pages", "radio_pages",
                "bar_pages", "video_pages", "photo_pages")


def main():
    for name in PAGE_MODULES:
        importlib.import_module(name)
    for p in PAGES:
        p.write()
    lines = ["# Element names per page that the program's code and the layouts share.",
             "# Written by skin/authoring/make_layouts.py; the skin check verifies every line.",
             "# page<TAB>kind<TAB>name<TAB>extra",
             "#   kind: button, text, still_image, progress, list, list_action, list_link, list_text, list_image,",
             "#         hotkey (name = key text, extra = action), list_item_count (extra = number of item slots)",
             "#   extra of list entries: the list's name; \"|string\" (or \"string\" for a text) marks a text whose",
             "#   name is a string-table key drawn as it stands."]
    for p in PAGES:
        for kind, name, extra in p.manifest:
            lines.append("\t".join((p.path, kind, name, extra)))
    os.makedirs(os.path.join(SKIN, "manifest"), exist_ok=True)
    with open(os.path.join(SKIN, "manifest", "elements.txt"), "w", newline="\n") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
