"""Draws the screens' sprites into content/resources/ui/ as PNG files, with Python's standard library only: the coin,
the stars, the halo, the trophy, the onboarding hand, the stamp badge, the emojis and the word art of the win and
lose screens (round-stroke letters with an outline and a drop shadow).

Every shape is a signed distance (negative inside) sampled once per pixel and blended with a one-pixel soft edge,
so the edges stay smooth at any size the screen UI draws them at.
"""

import glob
import hashlib
import math
import os
import shutil
import struct
import zlib

import content

# The folder the pictures go to; write_all sets it from content.OUT (make_courses.py --out writes elsewhere).
OUT = os.path.join(content.CONTENT, "resources", "ui")
SHIPPED = OUT


# -- the picture ---------------------------------------------------------------------------------------------------

class Picture:
    """An RGBA picture of floats in 0..1, with y down as in the file."""

    def __init__(self, w, h):
        self.w, self.h = w, h
        self.px = [[0.0, 0.0, 0.0, 0.0] for _ in range(w * h)]

    def blend(self, x, y, colour, cover):
        if cover <= 0:
            return
        p = self.px[y * self.w + x]
        a = colour[3] * min(cover, 1.0)
        out_a = a + p[3] * (1 - a)
        if out_a <= 0:
            return
        for i in range(3):
            p[i] = (colour[i] * a + p[i] * p[3] * (1 - a)) / out_a
        p[3] = out_a

    def fill(self, sdf, colour, box=None):
        """Paints where sdf(x, y) < 0 (pixels); `colour` may be a function of (x, y)."""
        x0, y0, x1, y1 = box or (0, 0, self.w, self.h)
        x0, y0 = max(0, int(x0)), max(0, int(y0))
        x1, y1 = min(self.w, int(x1) + 1), min(self.h, int(y1) + 1)
        for y in range(y0, y1):
            for x in range(x0, x1):
                d = sdf(x + 0.5, y + 0.5)
                if d < 0.5:
                    c = colour(x + 0.5, y + 0.5) if callable(colour) else colour
                    self.blend(x, y, c, 0.5 - d)

    def save(self, name):
        os.makedirs(OUT, exist_ok=True)
        raw = bytearray()
        for y in range(self.h):
            raw.append(0)
            for x in range(self.w):
                p = self.px[y * self.w + x]
                raw.extend(int(round(max(0.0, min(1.0, c)) * 255)) for c in p)
        def chunk(kind, data):
            body = kind + data
            return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xffffffff)
        png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", self.w, self.h, 8, 6, 0, 0, 0))
        png += chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b"")
        path = os.path.join(OUT, name + ".png")
        with open(path, "wb") as f:
            f.write(png)
        return "ui/%s.png" % name


def hexc(h, a=1.0):
    h = h.lstrip("#")
    return [int(h[i:i + 2], 16) / 255 for i in (0, 2, 4)] + [a]


def mix(c1, c2, t):
    t = max(0.0, min(1.0, t))
    return [c1[i] + (c2[i] - c1[i]) * t for i in range(4)]


def vgrad(top, bottom, y0, y1):
    return lambda x, y: mix(top, bottom, (y - y0) / max(1e-6, y1 - y0))


# -- distances -----------------------------------------------------------------------------------------------------

def circle(cx, cy, r):
    return lambda x, y: math.hypot(x - cx, y - cy) - r


def ellipse(cx, cy, rx, ry):
    # Close enough to a true distance for the round shapes drawn here.
    return lambda x, y: (math.hypot((x - cx) / rx, (y - cy) / ry) - 1) * min(rx, ry)


def seg_dist(x, y, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    l2 = dx * dx + dy * dy
    t = 0.0 if l2 == 0 else max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / l2))
    return math.hypot(x - ax - t * dx, y - ay - t * dy)


def capsule(ax, ay, bx, by, r):
    return lambda x, y: seg_dist(x, y, ax, ay, bx, by) - r


def rbox(cx, cy, hw, hh, r):
    def d(x, y):
        qx, qy = abs(x - cx) - hw + r, abs(y - cy) - hh + r
        return math.hypot(max(qx, 0), max(qy, 0)) + min(max(qx, qy), 0) - r
    return d


def polygon(points):
    def d(x, y):
        best = min(seg_dist(x, y, *points[i], *points[(i + 1) % len(points)]) for i in range(len(points)))
        inside = False
        j = len(points) - 1
        for i in range(len(points)):
            xi, yi = points[i]
            xj, yj = points[j]
            if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
                inside = not inside
            j = i
        return -best if inside else best
    return d


def union(*fs):
    return lambda x, y: min(f(x, y) for f in fs)


def grow(f, by):
    return lambda x, y: f(x, y) - by


def shift(f, dx, dy):
    return lambda x, y: f(x - dx, y - dy)


def star_points(cx, cy, outer, inner, n=5, turn=-90):
    pts = []
    for i in range(2 * n):
        a = math.radians(turn + i * 180 / n)
        r = outer if i % 2 == 0 else inner
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def arc(cx, cy, r, a0, a1, steps=10):
    return [(cx + r * math.cos(math.radians(a0 + (a1 - a0) * i / steps)),
             cy + r * math.sin(math.radians(a0 + (a1 - a0) * i / steps))) for i in range(steps + 1)]


def strokes(pic, lines, r, colour):
    """Round-capped polylines of radius r, painted once where they overlap (joints show no seams)."""
    cover = {}
    for line in lines:
        for (ax, ay), (bx, by) in zip(line, line[1:]):
            x0, y0 = max(0, int(min(ax, bx) - r - 2)), max(0, int(min(ay, by) - r - 2))
            x1, y1 = min(pic.w, int(max(ax, bx) + r + 3)), min(pic.h, int(max(ay, by) + r + 3))
            for y in range(y0, y1):
                for x in range(x0, x1):
                    c = 0.5 - (seg_dist(x + 0.5, y + 0.5, ax, ay, bx, by) - r)
                    if c > 0 and c > cover.get((x, y), 0):
                        cover[(x, y)] = c
    for (x, y), c in cover.items():
        pic.blend(x, y, colour(x + 0.5, y + 0.5) if callable(colour) else colour, c)


# -- shapes --------------------------------------------------------------------------------------------------------

INK = hexc("#2b2f6b")


def coin():
    p = Picture(128, 128)
    p.fill(shift(circle(64, 64, 58), 0, 5), hexc("#000000", 0.25))
    p.fill(circle(64, 64, 58), hexc("#b86a00"))
    p.fill(circle(64, 64, 52), vgrad(hexc("#ffe680"), hexc("#ffb000"), 12, 116))
    p.fill(grow(lambda x, y: abs(math.hypot(x - 64, y - 64) - 38), -3), hexc("#e08a00", 0.9))
    p.fill(polygon(star_points(64, 66, 24, 11)), hexc("#fff3b0"))
    p.fill(ellipse(46, 36, 16, 8), hexc("#ffffff", 0.55))
    return p.save("coin")


def star(name, body, rim):
    p = Picture(192, 192)
    pts = star_points(96, 104, 88, 40)
    p.fill(shift(grow(polygon(pts), 6), 0, 8), hexc("#000000", 0.22))
    p.fill(grow(polygon(pts), 7), hexc(rim))
    p.fill(polygon(pts), vgrad(mix(hexc(body), hexc("#ffffff"), 0.45), hexc(body), 20, 180))
    p.fill(polygon(star_points(96, 104, 40, 18)), hexc("#ffffff", 0.25))
    return p.save(name)


def halo():
    n = 256
    p = Picture(n, n)
    c = n / 2

    def colour(x, y):
        a = math.atan2(y - c, x - c)
        rr = math.hypot(x - c, y - c) / c
        ray = 0.5 + 0.5 * math.cos(a * 12)
        fade = max(0.0, 1 - rr) ** 1.3
        glow = max(0.0, 1 - rr * 1.6) ** 2
        return [1, 1, 1, min(1.0, fade * (0.25 + 0.55 * ray) + glow * 0.6)]
    p.fill(lambda x, y: -1, colour)
    return p.save("halo")


def trophy():
    p = Picture(320, 320)
    gold = vgrad(hexc("#fff0a0"), hexc("#f5a300"), 40, 260)
    cup = union(
        polygon([(78, 48), (242, 48), (236, 120)] + arc(160, 120, 76, 0, 180, 16)[1:-1] + [(84, 120)]),
        capsule(160, 180, 160, 230, 16),
        rbox(160, 252, 70, 18, 10),
        rbox(160, 284, 92, 16, 8),
    )
    def handles(x, y):
        if 92 <= x <= 228:
            return 99.0
        cx = 84 if x < 160 else 236
        return abs(math.hypot(x - cx, y - 100) - 34) - 9
    shape = union(cup, handles)
    p.fill(shift(grow(shape, 8), 0, 8), hexc("#000000", 0.22))
    p.fill(grow(shape, 8), hexc("#a85a00"))
    p.fill(shape, gold)
    p.fill(polygon(star_points(160, 112, 36, 16)), hexc("#fff7d1"))
    p.fill(capsule(104, 64, 112, 140, 7), hexc("#ffffff", 0.45))
    return p.save("trophy")


def hand():
    p = Picture(256, 256)
    shape = union(
        rbox(140, 178, 58, 52, 30),          # palm
        capsule(110, 150, 110, 40, 21),      # index finger, pointing up
        capsule(150, 150, 152, 118, 20),     # folded fingers
        capsule(186, 156, 188, 130, 18),
        capsule(88, 190, 60, 150, 19),       # thumb
    )
    p.fill(shift(grow(shape, 9), 4, 8), hexc("#000000", 0.25))
    p.fill(grow(shape, 9), INK)
    p.fill(shape, vgrad(hexc("#ffffff"), hexc("#ffe1cc"), 30, 230))
    p.fill(ellipse(110, 40, 9, 6), hexc("#ffd0d8", 0.9))
    return p.save("hand")


def badge():
    """The best-score stamp: a red seal with a scalloped rim (its words are a label drawn over it)."""
    p = Picture(256, 256)

    def seal(x, y):
        a = math.atan2(y - 128, x - 128)
        return math.hypot(x - 128, y - 128) - (112 + 6 * math.cos(a * 16))
    p.fill(shift(seal, 0, 6), hexc("#000000", 0.2))
    p.fill(seal, hexc("#d6283c"))
    p.fill(lambda x, y: abs(math.hypot(x - 128, y - 128) - 92) - 4, hexc("#ffffff", 0.9))
    p.fill(circle(128, 128, 84), vgrad(hexc("#ff5a6a"), hexc("#e0223a"), 44, 212))
    return p.save("badge")


def face(name, mouth, eyes):
    p = Picture(256, 256)
    p.fill(shift(circle(128, 128, 112), 0, 8), hexc("#000000", 0.22))
    p.fill(circle(128, 128, 114), hexc("#c27400"))
    p.fill(circle(128, 128, 106), vgrad(hexc("#ffe066"), hexc("#ffae1a"), 22, 234))
    p.fill(ellipse(96, 70, 34, 18), hexc("#ffffff", 0.35))
    eyes(p)
    mouth(p)
    return p.save(name)


def sad_eyes(p):
    for cx in (90, 166):
        p.fill(ellipse(cx, 118, 14, 20), INK)
        p.fill(circle(cx + 4, 110, 5), hexc("#ffffff"))
    strokes(p, [[(64, 84), (106, 96)], [(192, 84), (150, 96)]], 6, INK)


def sad_mouth(p):
    strokes(p, [arc(128, 206, 40, 220, 320, 10)], 8, INK)


def dizzy_eyes(p):
    for cx in (90, 166):
        strokes(p, [[(cx - 18, 100), (cx + 18, 136)], [(cx + 18, 100), (cx - 18, 136)]], 7, INK)


def dizzy_mouth(p):
    p.fill(ellipse(128, 182, 22, 26), INK)
    p.fill(ellipse(128, 192, 13, 11), hexc("#ff6b7d"))


def cry_eyes(p):
    for cx in (90, 166):
        strokes(p, [arc(cx, 124, 18, 200, 340, 8)], 7, INK)
        p.fill(union(circle(cx, 164, 12), capsule(cx, 140, cx, 160, 6)), hexc("#4fb7ff"))


def cry_mouth(p):
    p.fill(union(ellipse(128, 196, 36, 18)), INK)
    p.fill(ellipse(128, 204, 24, 8), hexc("#ff6b7d"))


def retry_icon():
    p = Picture(160, 160)
    lines = [arc(80, 80, 46, -60, 230, 20)]
    tip = arc(80, 80, 46, -60, -60, 1)[0]
    head = polygon([(tip[0] + 26, tip[1] - 8), (tip[0] - 22, tip[1] - 22), (tip[0] - 4, tip[1] + 26)])
    strokes(p, [[(x, y + 5) for x, y in l] for l in lines], 17, hexc("#000000", 0.25))
    strokes(p, lines, 17, INK)
    p.fill(grow(head, 6), INK)
    strokes(p, lines, 10, hexc("#ffffff"))
    p.fill(head, hexc("#ffffff"))
    return p.save("retry")


# -- word art ------------------------------------------------------------------------------------------------------

def _ell(cx, cy, rx, ry, a0, a1, steps=14):
    return [(cx + rx * math.cos(math.radians(a0 + (a1 - a0) * i / steps)),
             cy + ry * math.sin(math.radians(a0 + (a1 - a0) * i / steps))) for i in range(steps + 1)]


# Letters on a 4 × 6 grid, y up; each is (width, polylines).
LETTERS = {
    "A": (4, [[(0, 0), (2, 6), (4, 0)], [(0.8, 2.2), (3.2, 2.2)]]),
    "B": (3.8, [[(0, 3), (2.6, 3), (3.5, 3.8), (3.5, 5.2), (2.6, 6), (0, 6), (0, 0), (2.8, 0), (3.8, 0.9),
                 (3.8, 2.1), (2.6, 3)]]),
    "C": (4, [_ell(2, 3, 2, 3, 40, 320)]),
    "D": (4, [[(0, 0), (0, 6), (1.6, 6)] + _ell(1.6, 3, 2.4, 3, 90, -90)[1:-1] + [(1.6, 0), (0, 0)]]),
    "E": (3.6, [[(3.6, 6), (0, 6), (0, 0), (3.6, 0)], [(0, 3), (2.8, 3)]]),
    "G": (4, [_ell(2, 3, 2, 3, 40, 360), [(4, 3), (2.2, 3)]]),
    "H": (4, [[(0, 0), (0, 6)], [(4, 0), (4, 6)], [(0, 3), (4, 3)]]),
    "I": (0, [[(0, 0), (0, 6)]]),
    "K": (3.8, [[(0, 0), (0, 6)], [(3.8, 6), (0, 2.4)], [(1.3, 3.5), (3.8, 0)]]),
    "L": (3.4, [[(0, 6), (0, 0), (3.4, 0)]]),
    "M": (4.6, [[(0, 0), (0, 6), (2.3, 2.2), (4.6, 6), (4.6, 0)]]),
    "N": (4, [[(0, 0), (0, 6), (4, 0), (4, 6)]]),
    "O": (4.4, [_ell(2.2, 3, 2.2, 3, 0, 360, 24)]),
    "P": (3.8, [[(0, 0), (0, 6), (2.6, 6), (3.8, 5), (3.8, 4), (2.6, 3), (0, 3)]]),
    "R": (3.8, [[(0, 0), (0, 6), (2.6, 6), (3.8, 5), (3.8, 4), (2.6, 3), (0, 3)], [(1.8, 3), (3.8, 0)]]),
    "S": (3.8, [[(3.7, 5.1), (2.9, 6), (0.9, 6), (0.1, 5.1), (0.2, 4), (1.1, 3.3), (2.8, 2.8), (3.7, 2),
                 (3.7, 0.9), (2.9, 0), (0.9, 0), (0.1, 0.9)]]),
    "T": (4, [[(0, 6), (4, 6)], [(2, 6), (2, 0)]]),
    "U": (4, [[(0, 6), (0, 1.8)] + _ell(2, 1.8, 2, 1.8, 180, 360)[1:-1] + [(4, 1.8), (4, 6)]]),
    "W": (5, [[(0, 6), (1.2, 0), (2.5, 4), (3.8, 0), (5, 6)]]),
    "Y": (4, [[(0, 6), (2, 3), (4, 6)], [(2, 3), (2, 0)]]),
    "Z": (4, [[(0, 6), (4, 6), (0, 0), (4, 0)]]),
    "!": (0, [[(0, 6), (0, 2)], [(0, 0), (0, 0)]]),
    " ": (1.6, []),
}


def word(name, text, top, bottom, outline="#2b2f6b", unit=30):
    """A word in round strokes: fill gradient `top` to `bottom`, a thick outline and a soft shadow."""
    r, o, gap = 0.8, 0.55, 0.9
    pad = r + o + 0.6
    widths = [LETTERS[ch][0] for ch in text]
    total = sum(widths) + gap * (len(text) - 1) + 2 * r * len(text)
    w = int((total + 2 * pad) * unit)
    h = int((6 + 2 * pad + 0.6) * unit)
    pic = Picture(w, h)
    lines = []
    x = pad + r
    for ch, cw in zip(text, widths):
        for line in LETTERS[ch][1]:
            lines.append([((x + px) * unit, (pad + 6 - py) * unit) for px, py in line])
        x += cw + 2 * r + gap
    rp, op = r * unit, (r + o) * unit
    shadow_dy = 0.5 * unit
    strokes(pic, [[(px, py + shadow_dy) for px, py in l] for l in lines], op, hexc("#000000", 0.3))
    strokes(pic, lines, op, hexc(outline))
    strokes(pic, lines, rp, vgrad(hexc(top), hexc(bottom), pad * unit, (pad + 6) * unit))
    # A shine along the upper half of each stroke.
    strokes(pic, [[(px - 0.15 * unit, py - 0.3 * unit) for px, py in l] for l in lines], rp * 0.32,
            hexc("#ffffff", 0.35))
    return pic.save(name)


_Real = Picture


# -- all of them ---------------------------------------------------------------------------------------------------

def write_all():
    """Draws every sprite into content.OUT's resources/ui, again only when this script has changed since the
    shipped ones were drawn (then they are copied); returns their resource paths by role."""
    global OUT, Picture
    OUT = os.path.join(content.OUT, "resources", "ui")
    digest = hashlib.sha256(open(__file__, "rb").read()).hexdigest()
    stamp = os.path.join(SHIPPED, ".drawn-by")
    fresh = os.path.exists(stamp) and open(stamp).read().strip() == digest
    if fresh and OUT != SHIPPED:
        os.makedirs(OUT, exist_ok=True)
        for path in glob.glob(os.path.join(SHIPPED, "*.png")) + [stamp]:
            shutil.copy(path, OUT)
    if fresh:
        Picture = _Skip
    try:
        return _write_all()
    finally:
        Picture = _Real
        if not fresh:
            with open(os.path.join(OUT, ".drawn-by"), "w") as f:
                f.write(digest + "\n")


class _Skip:
    """Stands in for Picture when the files are up to date: draws nothing, names the file."""

    def __init__(self, w, h):
        self.w, self.h = 0, 0

    def fill(self, *a, **k):
        pass

    def blend(self, *a, **k):
        pass

    def save(self, name):
        return "ui/%s.png" % name


def _write_all():
    faces = [face("emoji_sad", sad_mouth, sad_eyes), face("emoji_dizzy", dizzy_mouth, dizzy_eyes),
             face("emoji_cry", cry_mouth, cry_eyes)]
    return {
        "coin": coin(),
        "star_on": star("star_on", "#ffc61a", "#b86a00"),
        "star_off": star("star_off", "#9aa0c8", "#5a6090"),
        "halo": halo(),
        "trophy": trophy(),
        "hand": hand(),
        "badge": badge(),
        "retry": retry_icon(),
        "nice_words": [word("word_great", "GREAT!", "#fff27a", "#ff9d1a"),
                       word("word_awesome", "AWESOME!", "#9ff2ff", "#2f9bff"),
                       word("word_super", "SUPER!", "#ffb3e6", "#ff4fa3"),
                       word("word_amazing", "AMAZING!", "#c9ff8a", "#38c95a")],
        "fail_words": [word("word_oops", "OOPS!", "#ffd0d6", "#ff4f63", outline="#5a1030"),
                       word("word_so_close", "SO CLOSE!", "#ffe3b3", "#ff8a2a", outline="#5a2a10"),
                       word("word_too_bad", "TOO BAD!", "#e0d4ff", "#8a63ff", outline="#2b1a5a")],
        "emojis": faces,
    }


if __name__ == "__main__":
    for role, path in write_all().items():
        print(role, path)
