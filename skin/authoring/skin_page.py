"""The page model: a layout page, its lists, and the register every page lands in."""
import os
from xml.sax.saxutils import quoteattr

HERE = os.path.dirname(os.path.abspath(__file__))
SKIN = os.path.dirname(HERE)

# Text colours as COLORREF values (0x00BBGGRR).
def cref(rgb):
    r, g, b = (rgb >> 16) & 255, (rgb >> 8) & 255, rgb & 255
    return "%06X" % ((b << 16) | (g << 8) | r)

TEXT_MAIN = 0xEEF3FA
TEXT_DIM = 0x8FA3BF
TEXT_ACCENT = 0x7FB2FF
ON_NORMAL = 0xD8E2F0
ON_HIGHLIGHT = 0x0E2350
ON_PRESSED = 0xFFFFFF
# Disabled labels stay readable (4.5:1 on the disabled plate) but dimmer than the rest.
ON_DISABLED = 0x7D8797
ENTRY_COLOURS = (ON_NORMAL, ON_HIGHLIGHT, ON_PRESSED, ON_DISABLED)
PLAIN = (TEXT_MAIN, TEXT_MAIN, TEXT_MAIN, TEXT_DIM)
DIM = (TEXT_DIM, TEXT_DIM, TEXT_DIM, TEXT_DIM)
ACCENT = (TEXT_ACCENT, TEXT_ACCENT, TEXT_ACCENT, TEXT_DIM)


class Page:
    def __init__(self, path, width, height, background, comment):
        self.path = path
        self.width = width
        self.height = height
        self.depth = len(path.split("\\"))
        self.lines = []
        self.manifest = []
        self.comment = comment
        self.background = background

    def img(self, name):
        # Images lie in Layout/Img; the page folder is Layout/XML/<page path>.
        return "..\\" * (self.depth + 1) + "Img\\" + name.replace("/", "\\")

    def note(self, kind, name, extra=""):
        self.manifest.append((kind, name, extra))

    @staticmethod
    def pos(tag, r):
        x, y, w, h = r
        return '<%s left="%d" top="%d" width="%d" height="%d"/>' % (tag, x, y, w, h)

    def text_xml(self, tag, name, r, align="CENTER", colours=PLAIN, font="FONT1", dependency=None, fit=None):
        parts = ["<%s value=%s>" % (tag, quoteattr(name)), self.pos("position", r)]
        if dependency:
            parts.append("<dependency value=%s/>" % quoteattr(dependency))
        parts.append('<font value="%s"/>' % font)
        parts.append('<color normalcolor="%s" highlightcolor="%s" pressedcolor="%s" disabledcolor="%s"/>'
                     % tuple(cref(c) for c in colours))
        parts.append('<align value="%s"/>' % align)
        if fit is not None:
            parts.append('<dynamic_fit value="%s"/>' % ("TRUE" if fit else "FALSE"))
        parts.append("</%s>" % tag)
        return "".join(parts)

    def button(self, action, image, r):
        self.lines.append('<action value=%s><image value=%s/>%s</action>'
                          % (quoteattr(action), quoteattr(self.img(image)), self.pos("position", r)))
        self.note("button", action)

    def text(self, name, r, label=False, **kw):
        self.lines.append(self.text_xml("text", name, r, **kw))
        self.note("text", name, "string" if label else "")

    def still(self, name, image, r):
        self.lines.append('<still_image value=%s><image value=%s/>%s</still_image>'
                          % (quoteattr(name), quoteattr(self.img(image)), self.pos("position", r)))
        self.note("still_image", name)

    def progress(self, name, image, r):
        self.lines.append('<progress value=%s><image value=%s/>%s</progress>'
                          % (quoteattr(name), quoteattr(self.img(image)), self.pos("position", r)))
        self.note("progress", name)

    def hotkey(self, key, action):
        self.lines.append('<hotkey id=%s value=%s/>' % (quoteattr(key), quoteattr(action)))
        self.note("hotkey", key, action)

    def list(self, name, r, image=""):
        lst = List(self, name, r, image)
        self.lines.append(lst)
        self.note("list", name)
        return lst

    def write(self):
        folder = os.path.join(SKIN, "layouts", *self.path.split("\\"))
        os.makedirs(folder, exist_ok=True)
        out = ['<?xml version="1.0" encoding="UTF-8"?>',
               "<!-- %s -->" % self.comment,
               "<layout>",
               '  <image value=%s/>' % quoteattr(self.img(self.background)),
               "  " + self.pos("position", (0, 0, self.width, self.height))]
        for line in self.lines:
            if isinstance(line, List):
                out.extend("  " + l for l in line.render())
            else:
                out.append("  " + line)
        out.append("</layout>")
        with open(os.path.join(folder, "layout.xml"), "w", newline="\n") as f:
            f.write("\n".join(out) + "\n")


class List:
    def __init__(self, page, name, r, image):
        self.page, self.name, self.r, self.image = page, name, r, image
        self.entries = []

    def item(self, name, image, r, text_r=None):
        p = self.page
        s = '<list_item value=%s><image value=%s/>%s' % (quoteattr(name), quoteattr(p.img(image)), p.pos("position", r))
        if text_r:
            s += p.pos("text_position", text_r)
        self.entries.append(("list_item", s + "</list_item>"))

    def action(self, name, image, r):
        p = self.page
        self.entries.append(("list_action", '<list_action value=%s><image value=%s/>%s</list_action>'
                             % (quoteattr(name), quoteattr(p.img(image)), p.pos("position", r))))
        p.note("list_action", name, self.name)

    def link(self, name, image, target, r):
        p = self.page
        self.entries.append(("list_link", '<list_link value=%s><image value=%s/><hyperlink value=%s/>%s</list_link>'
                             % (quoteattr(name), quoteattr(p.img(image)), quoteattr(target), p.pos("position", r))))
        p.note("list_link", name, self.name)

    def text(self, name, r, label=False, **kw):
        self.entries.append(("list_text", self.page.text_xml("list_text", name, r, **kw)))
        self.page.note("list_text", name, self.name + ("|string" if label else ""))

    def picture(self, name, image, r):
        p = self.page
        self.entries.append(("list_image", '<list_image value=%s><image value=%s/>%s</list_image>'
                             % (quoteattr(name), quoteattr(p.img(image)), p.pos("position", r))))
        p.note("list_image", name, self.name)

    def render(self):
        p = self.page
        image = p.img(self.image) if self.image else ""
        out = ['<list value=%s>' % quoteattr(self.name),
               "  " + p.pos("position", self.r),
               '  <image value=%s/>' % quoteattr(image)]
        # Entries of one kind stay together, in the order the reader numbers them.
        for kind in ("list_item", "list_action", "list_link", "list_text", "list_image"):
            out.extend("  " + s for k, s in self.entries if k == kind)
        out.append("</list>")
        return out


PAGES = []

def page(*args):
    p = Page(*args)
    PAGES.append(p)
    return p
