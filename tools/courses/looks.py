"""The runners' looks and the resources they draw from, all made here:

  content/resources/namelist.txt, cities.txt   one entry per line, written by us
  content/resources/flags/*.png                country flags drawn from their stripes, crosses and discs
  content/resources/looks/*.png                the atlases: clothes (4 x 5 patterns), hair colours, skin tones,
                                               mouths; eye shapes and pupils
  content/resources/looks/*.obj                the meshes: the shirt, the head, and the variants whose names carry
                                               "_nose", "_hair" and "_eyebrow", each with its texture coordinates
                                               inside the first cell of its atlas

and the face that RandomizableCharacter drives (`character()`), which runners.py puts on the runner model's head.
Pictures are written with the standard library only (zlib, struct).
"""

import math
import os
import struct
import zlib

import content
from content import beh, obj, ref



def res():
    """The resources folder being written (content/resources/, or the one under make_courses --out)."""
    return os.path.join(content.OUT, "resources")

LOOKS = "resources/looks/"


# -- pictures -----------------------------------------------------------------------------------------------------

def hexrgb(h, a=255):
    h = h.lstrip("#")
    return (int(h[0:2], 16), int(h[2:4], 16), int(h[4:6], 16), a)


def write_png(rel, w, h, pixel):
    """A w x h RGBA picture; pixel(x, y) gives (r, g, b, a) with y = 0 the top row."""
    rows = bytearray()
    for y in range(h):
        rows.append(0)
        for x in range(w):
            rows.extend(bytes(pixel(x, y)))
    def chunk(kind, data):
        c = struct.pack(">I", len(data)) + kind + data
        return c + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + chunk(b"IEND", b"")
    path = os.path.join(res(), rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(png)


# -- flags --------------------------------------------------------------------------------------------------------

def h_stripes(*colours):
    return lambda u, v: colours[min(len(colours) - 1, int(v * len(colours)))]


def v_stripes(*colours):
    return lambda u, v: colours[min(len(colours) - 1, int(u * len(colours)))]


def nordic(field, cross, inner=None):
    def f(u, v):
        x, y = u * 18, v * 12
        if inner and (7 <= x < 9 or 5 <= y < 7):
            return inner
        if 6 <= x < 10 or 4 <= y < 8:
            return cross
        return field
    return f


def disc(field, dot, cx=0.5, radius=0.3):
    def f(u, v):
        return dot if (u - cx) ** 2 * 2.25 + (v - 0.5) ** 2 < radius ** 2 else field
    return f


def swiss(u, v):
    x, y = abs(u - 0.5) * 1.5, abs(v - 0.5)
    return "#ffffff" if (x < 0.07 and y < 0.27) or (y < 0.07 and x < 0.27) else "#da291c"


def greece(u, v):
    blue, white = "#0d5eaf", "#ffffff"
    if u < 0.37 and v < 5 / 9:
        x, y = u / 0.37, v / (5 / 9)
        return white if (0.4 < x < 0.6 or 0.4 < y < 0.6) else blue
    return blue if int(v * 9) % 2 == 0 else white


def spain(u, v):
    return "#ffc400" if 0.25 <= v < 0.75 else "#c60b1e"


def czech(u, v):
    if u < 0.5 * (1 - abs(v - 0.5) * 2):
        return "#11457e"
    return "#ffffff" if v < 0.5 else "#d7141a"


FLAGS = {
    "at": h_stripes("#ed2939", "#ffffff", "#ed2939"),
    "be": v_stripes("#000000", "#fdda24", "#ef3340"),
    "bd": disc("#006a4e", "#f42a41", cx=0.45),
    "co": lambda u, v: "#fcd116" if v < 0.5 else ("#003893" if v < 0.75 else "#ce1126"),
    "cz": czech,
    "de": h_stripes("#000000", "#dd0000", "#ffce00"),
    "dk": nordic("#c8102e", "#ffffff"),
    "ee": h_stripes("#0072ce", "#000000", "#ffffff"),
    "es": spain,
    "fi": nordic("#ffffff", "#002f6c"),
    "fr": v_stripes("#0055a4", "#ffffff", "#ef4135"),
    "gr": greece,
    "hu": h_stripes("#ce2939", "#ffffff", "#477050"),
    "id": h_stripes("#ff0000", "#ffffff"),
    "ie": v_stripes("#169b62", "#ffffff", "#ff883e"),
    "is": nordic("#02529c", "#ffffff", "#dc1e35"),
    "it": v_stripes("#009246", "#ffffff", "#ce2b37"),
    "jp": disc("#ffffff", "#bc002d"),
    "lt": h_stripes("#fdb913", "#006a44", "#c1272d"),
    "ng": v_stripes("#008751", "#ffffff", "#008751"),
    "nl": h_stripes("#ae1c28", "#ffffff", "#21468b"),
    "no": nordic("#ba0c2f", "#ffffff", "#00205b"),
    "pe": v_stripes("#d91023", "#ffffff", "#d91023"),
    "pl": h_stripes("#ffffff", "#dc143c"),
    "ch": swiss,
    "se": nordic("#006aa7", "#fecc00"),
    "ua": h_stripes("#0057b7", "#ffd700"),
    "lv": lambda u, v: "#ffffff" if 0.4 <= v < 0.6 else "#9e3039",
}


def write_flags():
    w, h = 48, 32
    for code, pattern in sorted(FLAGS.items()):
        def pixel(x, y, pattern=pattern):
            # a thin dark edge so that light flags stand out over the sky
            if x == 0 or y == 0 or x == w - 1 or y == h - 1:
                return (40, 42, 80, 255)
            return hexrgb(pattern((x + 0.5) / w, (y + 0.5) / h))
        write_png("flags/%s.png" % code, w, h, pixel)


# -- atlases ------------------------------------------------------------------------------------------------------

WHITE = hexrgb("#ffffff")

# The clothes: 20 patterns, 4 columns x 5 rows of 0.25 x 0.05 of the picture, row 0 at the top. The shirt takes the
# runner's colour multiplied in, so each pattern is white with a darker accent that reads in any colour.
CLOTH_ACCENTS = ["#ff5a5f", "#2f3a8f", "#ffb400", "#1b998b", "#6c4ab6"]


def cloth_pattern(c, u, v):
    """Pattern c at (u, v) in 0..1 of its cell (u round the body, v up it)."""
    accent = hexrgb(CLOTH_ACCENTS[c % 5])
    kind = c // 5 * 5 + c % 5
    k = kind % 10
    if k == 0:
        return WHITE
    if k == 1:
        return accent if int(v * 6) % 2 == 0 else WHITE                     # hoops
    if k == 2:
        return accent if int(u * 8) % 2 == 0 else WHITE                     # pinstripes
    if k == 3:
        return accent if v < 0.35 else WHITE                                # two-tone
    if k == 4:
        return accent if ((u * 8) % 1 - 0.5) ** 2 + ((v * 6) % 1 - 0.5) ** 2 < 0.09 else WHITE   # dots
    if k == 5:
        return accent if abs((v * 4) % 1 - abs((u * 8) % 2 - 1)) < 0.25 else WHITE            # zigzag
    if k == 6:
        return accent if 0.4 < v < 0.6 else WHITE                           # one band
    if k == 7:
        return accent if (int(u * 8) + int(v * 6)) % 2 == 0 else WHITE      # checks
    if k == 8:
        return accent if abs(u - 0.5) < 0.12 or v > 0.85 else WHITE         # racing stripe
    return accent if v > 0.5 else WHITE                                     # top half


def write_atlases():
    # clothes: 256 x 320, each cell 64 x 16
    cw, ch = 64, 16
    def cloth(x, y):
        col, row = x // cw, y // ch
        if row >= 5:
            return WHITE
        c = row * 4 + col
        return cloth_pattern(c, (x % cw + 0.5) / cw, 1 - (y % ch + 0.5) / ch)
    write_png("looks/cloth_atlas.png", 256, 320, cloth)

    # hair colours: cells of 1/8 x 1/8, the 8 used ones in the bottom two rows (h mod 4 across, h div 4 up)
    hair = ["#3b2417", "#6b4226", "#e8c15a", "#c4572d", "#1e1e24", "#ff7eb6", "#5aa9ff", "#b9b9c9"]
    skin = ["#ffdcc0", "#f0b993", "#c98b62", "#8d5a3b"]

    def grid(colours, across):
        def pixel(x, y):
            col, row_from_bottom = x // 16, (127 - y) // 16
            i = row_from_bottom * across + col
            if col < across and 0 <= i < len(colours):
                r, g, b, a = hexrgb(colours[i])
                # a soft sheen towards the top of each cell
                t = 1 + 0.08 * ((127 - y) % 16) / 16
                return (min(255, int(r * t)), min(255, int(g * t)), min(255, int(b * t)), a)
            return WHITE
        return pixel
    write_png("looks/hair_atlas.png", 128, 128, grid(hair, 4))
    write_png("looks/skin_atlas.png", 128, 128, grid(skin, 8))

    # mouths: three cells of 1/6 across (normal/happy smile, sad frown, open), on a transparent ground
    def mouth(x, y):
        cell, u, v = x // 32, (x % 32 + 0.5) / 32, 1 - (y + 0.5) / 32
        dark = hexrgb("#8a2f3a")
        if cell == 0:
            curve = 0.35 + 1.2 * (u - 0.5) ** 2
            on = abs(v - curve) < 0.1 and 0.12 < u < 0.88
        elif cell == 1:
            curve = 0.6 - 1.2 * (u - 0.5) ** 2
            on = abs(v - curve) < 0.1 and 0.12 < u < 0.88
        elif cell == 2:
            on = (u - 0.5) ** 2 + ((v - 0.45) * 1.3) ** 2 < 0.07
        else:
            on = False
        return dark if on else (0, 0, 0, 0)
    write_png("looks/mouth_atlas.png", 192, 32, mouth)


def write_eyes():
    """Eye shapes (white with a dark rim) and pupils (a colour with a glint), on transparent pictures."""
    n = 32
    shapes = {
        "round": lambda u, v: (u - 0.5) ** 2 + (v - 0.5) ** 2,
        "tall": lambda u, v: ((u - 0.5) * 1.3) ** 2 + ((v - 0.5) * 0.85) ** 2,
        "sleepy": lambda u, v: (u - 0.5) ** 2 + (v - 0.5) ** 2 if v < 0.62 else 9,
        "wide": lambda u, v: ((u - 0.5) * 0.85) ** 2 + ((v - 0.5) * 1.25) ** 2,
    }
    for name, d in shapes.items():
        def pixel(x, y, d=d):
            u, v = (x + 0.5) / n, 1 - (y + 0.5) / n
            r2 = d(u, v)
            if r2 < 0.16:
                return WHITE
            if r2 < 0.22:
                return hexrgb("#262842")
            return (0, 0, 0, 0)
        write_png("looks/eye_%s.png" % name, n, n, pixel)
    for name, colour in [("brown", "#5b3a1e"), ("blue", "#2f7bd9"), ("green", "#2e9e5b"), ("dark", "#1c1c28"),
                         ("hazel", "#9b6b2f")]:
        def pixel(x, y, colour=colour):
            u, v = (x + 0.5) / n, 1 - (y + 0.5) / n
            r2 = (u - 0.5) ** 2 + (v - 0.5) ** 2
            if (u - 0.62) ** 2 + (v - 0.64) ** 2 < 0.012:
                return WHITE
            if r2 < 0.1:
                return hexrgb("#111118") if r2 < 0.03 else hexrgb(colour)
            return (0, 0, 0, 0)
        write_png("looks/pupil_%s.png" % name, n, n, pixel)


EYE_SHAPES = ["round", "tall", "sleepy", "wide"]
EYE_COLOURS = ["brown", "blue", "green", "dark", "hazel"]


# -- meshes -------------------------------------------------------------------------------------------------------

class Mesh:
    """An OBJ model built from ellipsoids and boxes, every corner's texture coordinate inside one atlas cell."""

    def __init__(self, cell):
        self.cell = cell  # (u0, v0, u1, v1)
        self.v, self.vt, self.vn, self.f = [], [], [], []

    def uv(self, s, t):
        u0, v0, u1, v1 = self.cell
        # a margin of a tenth of the cell keeps smooth sampling off the neighbours
        return (u0 + (u1 - u0) * (0.1 + 0.8 * s), v0 + (v1 - v0) * (0.1 + 0.8 * t))

    def ellipsoid(self, centre, radii, rings=8, segments=12, top=1.0):
        """An ellipsoid; `top` < 1 keeps only the upper part (a cap), down to that fraction below the equator."""
        cx, cy, cz = centre
        base = len(self.v)
        lowest = math.pi * (0.5 + 0.5 * top) if top < 1 else math.pi
        for i in range(rings + 1):
            th = lowest * i / rings
            for j in range(segments + 1):
                ph = 2 * math.pi * j / segments
                n = (math.sin(th) * math.sin(ph), math.cos(th), math.sin(th) * math.cos(ph))
                self.v.append((cx + radii[0] * n[0], cy + radii[1] * n[1], cz + radii[2] * n[2]))
                self.vn.append(n)
                self.vt.append(self.uv(j / segments, 1 - i / rings))
        for i in range(rings):
            for j in range(segments):
                a = base + i * (segments + 1) + j
                b = a + segments + 1
                self.f.append((a, b, b + 1))
                self.f.append((a, b + 1, a + 1))

    def box(self, centre, size, tilt=0.0):
        cx, cy, cz = centre
        hx, hy, hz = (s / 2 for s in size)
        ca, sa = math.cos(math.radians(tilt)), math.sin(math.radians(tilt))
        def at(x, y, z):
            # tilt turns about the forward axis
            return (cx + x * ca - y * sa, cy + x * sa + y * ca, cz + z)
        faces = [((1, 0, 0), (0, 1, 0), (0, 0, 1)), ((-1, 0, 0), (0, 0, 1), (0, 1, 0)),
                 ((0, 1, 0), (0, 0, 1), (1, 0, 0)), ((0, -1, 0), (1, 0, 0), (0, 0, 1)),
                 ((0, 0, 1), (1, 0, 0), (0, 1, 0)), ((0, 0, -1), (0, 1, 0), (1, 0, 0))]
        for n, a, b in faces:
            base = len(self.v)
            for s, t in ((-1, -1), (1, -1), (1, 1), (-1, 1)):
                p = [n[k] * (hx, hy, hz)[k] + s * a[k] * (hx, hy, hz)[k] + t * b[k] * (hx, hy, hz)[k]
                     for k in range(3)]
                self.v.append(at(*p))
                nx, ny, nz = n
                self.vn.append((nx * ca - ny * sa, nx * sa + ny * ca, nz))
                self.vt.append(self.uv((s + 1) / 2, (t + 1) / 2))
            self.f.append((base, base + 1, base + 2))
            self.f.append((base, base + 2, base + 3))

    def quad(self, centre, size):
        """A flat face looking along +Z, its texture across the whole cell."""
        cx, cy, cz = centre
        w, h = size[0] / 2, size[1] / 2
        base = len(self.v)
        for s, t in ((0, 0), (1, 0), (1, 1), (0, 1)):
            self.v.append((cx + (s * 2 - 1) * w, cy + (t * 2 - 1) * h, cz))
            self.vn.append((0, 0, 1))
            u0, v0, u1, v1 = self.cell
            self.vt.append((u0 + (u1 - u0) * s, v0 + (v1 - v0) * t))
        self.f.append((base, base + 1, base + 2))
        self.f.append((base, base + 2, base + 3))

    def write(self, name, comment):
        path = os.path.join(res(), "looks", name + ".obj")
        lines = ["# " + comment, "# Written by tools/courses/make_courses.py (looks.py): change the script, not this file."]
        lines += ["v %.4f %.4f %.4f" % p for p in self.v]
        lines += ["vt %.4f %.4f" % t for t in self.vt]
        lines += ["vn %.4f %.4f %.4f" % n for n in self.vn]
        lines += ["f %d/%d/%d %d/%d/%d %d/%d/%d" % tuple(i + 1 for k in tri for i in (k, k, k)) for tri in self.f]
        with open(path, "w", encoding="utf-8") as fh:
            fh.write("\n".join(lines) + "\n")
        return LOOKS + name + ".obj"


CLOTH_CELL = (0, 0.95, 0.25, 1.0)
HAIR_CELL = (0, 0, 0.125, 0.125)
SKIN_CELL = (0, 0, 0.125, 0.125)
MOUTH_CELL = (0, 0, 1 / 6, 1.0)

# Sizes are the model's own (the head ball is 0.64 across, its centre 0.3 above the head's pivot).
HEAD_C = (0, 0.3, 0)


def write_meshes():
    out = {}
    m = Mesh(CLOTH_CELL)
    m.ellipsoid((0, 0, 0), (0.5, 1.0, 0.5), rings=10, segments=16)
    out["shirt"] = m.write("shirt", "The runner's shirt, one unit across (its object scales it; clothes atlas, first cell).")
    m = Mesh(SKIN_CELL)
    m.ellipsoid(HEAD_C, (0.32, 0.32, 0.32), rings=10, segments=16)
    out["head"] = m.write("head", "The head (skin atlas, first cell).")
    m = Mesh(MOUTH_CELL)
    m.quad((0, 0, 0), (0.2, 0.12))
    out["mouth"] = m.write("mouth", "The mouth: a small face across one cell of the mouth atlas.")

    # hair: a cap, a mohawk, a bun, pigtails, a big afro, a fringe (hair atlas, first cell)
    hairs = {}
    m = Mesh(HAIR_CELL)
    m.ellipsoid((0, 0.34, -0.02), (0.345, 0.33, 0.35), top=0.25)
    hairs["cap"] = m.write("hair_cap_hair", "Hair: a short cap.")
    m = Mesh(HAIR_CELL)
    m.ellipsoid((0, 0.34, -0.02), (0.34, 0.3, 0.345), top=0.1)
    for k in range(5):
        a = math.radians(-60 + k * 30)
        m.ellipsoid((0, 0.3 + 0.32 * math.cos(a), 0.32 * math.sin(a) - 0.02), (0.06, 0.16, 0.09), rings=5,
                    segments=8)
    hairs["mohawk"] = m.write("hair_mohawk_hair", "Hair: a mohawk of five tufts.")
    m = Mesh(HAIR_CELL)
    m.ellipsoid((0, 0.34, -0.02), (0.345, 0.33, 0.35), top=0.25)
    m.ellipsoid((0, 0.68, -0.12), (0.16, 0.14, 0.16), rings=6, segments=10)
    hairs["bun"] = m.write("hair_bun_hair", "Hair: a cap with a bun on top.")
    m = Mesh(HAIR_CELL)
    m.ellipsoid((0, 0.34, -0.02), (0.345, 0.33, 0.35), top=0.25)
    m.ellipsoid((-0.36, 0.3, -0.08), (0.1, 0.2, 0.1), rings=6, segments=10)
    m.ellipsoid((0.36, 0.3, -0.08), (0.1, 0.2, 0.1), rings=6, segments=10)
    hairs["pigtails"] = m.write("hair_pigtails_hair", "Hair: a cap with two pigtails.")
    m = Mesh(HAIR_CELL)
    m.ellipsoid((0, 0.42, -0.05), (0.45, 0.42, 0.44), top=0.2)
    hairs["afro"] = m.write("hair_afro_hair", "Hair: a big round afro.")
    m = Mesh(HAIR_CELL)
    m.ellipsoid((0, 0.34, -0.02), (0.345, 0.33, 0.35), top=0.25)
    m.ellipsoid((0, 0.5, -0.3), (0.26, 0.26, 0.14), rings=6, segments=10)
    m.ellipsoid((0, 0.28, -0.36), (0.18, 0.3, 0.1), rings=6, segments=10)
    hairs["ponytail"] = m.write("hair_ponytail_hair", "Hair: a cap with a long tail down the back.")
    out["hairs"] = hairs

    # noses (skin atlas, first cell: they take the skin's offset)
    noses = {}
    m = Mesh(SKIN_CELL)
    m.ellipsoid((0, 0.27, 0.32), (0.06, 0.05, 0.05), rings=5, segments=8)
    noses["button"] = m.write("nose_button_nose", "Nose: a little button.")
    m = Mesh(SKIN_CELL)
    m.ellipsoid((0, 0.28, 0.33), (0.05, 0.07, 0.09), rings=5, segments=8)
    noses["long"] = m.write("nose_long_nose", "Nose: a long one.")
    m = Mesh(SKIN_CELL)
    m.ellipsoid((0, 0.26, 0.32), (0.085, 0.065, 0.06), rings=5, segments=8)
    noses["round"] = m.write("nose_round_nose", "Nose: a big round one.")
    out["noses"] = noses

    # eyebrows (hair atlas: they take the hair's offset)
    brows = {}
    for name, tilt, lift in [("flat", 0, 0), ("raised", -14, 0.03), ("cross", 16, -0.01)]:
        m = Mesh(HAIR_CELL)
        m.box((-0.12, 0.5 + lift, 0.27), (0.13, 0.03, 0.04), tilt)
        m.box((0.12, 0.5 + lift, 0.27), (0.13, 0.03, 0.04), -tilt)
        brows[name] = m.write("brows_%s_eyebrow" % name, "Eyebrows: %s." % name)
    out["brows"] = brows

    # extras that wear the clothes' offset: a headband and a scarf
    m = Mesh(CLOTH_CELL)
    m.ellipsoid((0, 0.42, 0), (0.335, 0.06, 0.335), rings=4, segments=16)
    out["headband"] = m.write("headband", "An extra: a headband in the clothes' pattern.")
    m = Mesh(CLOTH_CELL)
    m.ellipsoid((0, -0.04, 0), (0.3, 0.07, 0.27), rings=4, segments=16)
    m.ellipsoid((0.12, -0.18, -0.26), (0.07, 0.16, 0.04), rings=4, segments=8)
    out["scarf"] = m.write("scarf", "An extra: a scarf with a loose end down the back.")
    return out


MESHES = {}


def write_all():
    os.makedirs(os.path.join(res(), "looks"), exist_ok=True)
    write_names()
    write_flags()
    write_atlases()
    write_eyes()
    MESHES.update(write_meshes())


# -- the character --------------------------------------------------------------------------------------------------

def textured(mesh_name, texture, colour="#ffffff", **extra):
    fields = {"mesh": mesh_name, "colour": colour, "texture": "looks/" + texture}
    fields.update(extra)
    return beh("MeshRenderer", **fields)


def sprite(texture, size):
    return beh("SpriteRenderer", texture="looks/" + texture, size=list(size), faceCamera=False)


def character(root, name, head_path):
    """The face and the variants on a runner model's head: the object named `name` ("Baby" is drawn completely at
    creation, any other keeps its cells) carries RandomizableCharacter, and its children are the nose, hair and
    eyebrow variants. `root` is the template's root name (for references), `head_path` the head's path below it."""
    from content import game
    if not MESHES:
        MESHES.update(write_meshes())
    base = "%s/%s/" % (root, head_path)
    me = base + name + "/"
    kids = []
    for k, path in enumerate(MESHES["noses"].values()):
        kids.append(obj("Nose %d_nose" % k, behaviours=[textured(path, "skin_atlas.png")]))
    for k, path in enumerate(MESHES["hairs"].values()):
        kids.append(obj("Hair %d_hair" % k, behaviours=[textured(path, "hair_atlas.png")]))
    for k, path in enumerate(MESHES["brows"].values()):
        kids.append(obj("Brows %d_eyebrow" % k, behaviours=[textured(path, "hair_atlas.png")]))
    eye_y, eye_x = 0.36, 0.12
    # Eye pictures lie in their object's plane and face a camera looking along the object's +Z: turned round, they
    # face out of the runner's face.
    kids += [
        obj("Eye L", pos=(-eye_x, eye_y, 0.3), rot=(0, 180, 0), behaviours=[sprite("eye_round.png", (0.17, 0.2))]),
        obj("Eye R", pos=(eye_x, eye_y, 0.3), rot=(0, 180, 0), behaviours=[sprite("eye_round.png", (0.17, 0.2))]),
        obj("Pupil L", pos=(-eye_x + 0.01, eye_y - 0.01, 0.315), rot=(0, 180, 0),
            behaviours=[sprite("pupil_brown.png", (0.1, 0.1))]),
        obj("Pupil R", pos=(eye_x - 0.01, eye_y - 0.01, 0.315), rot=(0, 180, 0),
            behaviours=[sprite("pupil_brown.png", (0.1, 0.1))]),
        obj("Mouth", pos=(0, 0.19, 0.305), behaviours=[textured(MESHES["mouth"], "mouth_atlas.png", unlit=True,
                                                                castShadows=False)]),
        obj("Headband", behaviours=[textured(MESHES["headband"], "cloth_atlas.png")]),
    ]
    looks = game("RandomizableCharacter",
                 EyeColors=["looks/pupil_%s.png" % c for c in EYE_COLOURS],
                 EyeShapes=[{"EyeExpressions": ["looks/eye_%s.png" % s]} for s in EYE_SHAPES],
                 _RightPupilRenderer=ref(me + "Pupil R"), _LeftPupilRenderer=ref(me + "Pupil L"),
                 _RightEyeRenderer=ref(me + "Eye R"), _LeftEyeRenderer=ref(me + "Eye L"),
                 _mouthRenderer=ref(me + "Mouth"), _skinRenderer=ref(base + "Ball"),
                 _clothRenderer=ref("%s/Body" % root),
                 _extraRenderers=[ref(me + "Headband"), ref("%s/Body/Scarf" % root)])
    # every eye and pupil picture in one texture: the faces of a whole crowd are drawn with one call
    eyes = beh("SpriteAtlas", name="looks/eyes",
               pictures=["looks/eye_%s.png" % s for s in EYE_SHAPES] + ["looks/pupil_%s.png" % c for c in EYE_COLOURS])
    return obj(name, behaviours=[looks, eyes], children=kids)


def head_ball():
    """The head's ball, wearing the skin atlas."""
    if not MESHES:
        MESHES.update(write_meshes())
    return textured(MESHES["head"], "skin_atlas.png")


def shirt(colour):
    if not MESHES:
        MESHES.update(write_meshes())
    return textured(MESHES["shirt"], "cloth_atlas.png", colour=colour, blobShadow=True, blobShadowRadius=0.5)


def scarf():
    if not MESHES:
        MESHES.update(write_meshes())
    return obj("Scarf", pos=(0, 0.9, 0), scale=(1 / 0.74, 1 / 0.4, 1 / 0.62),
               behaviours=[textured(MESHES["scarf"], "cloth_atlas.png")])


# -- names and cities -----------------------------------------------------------------------------------------------

NAMES = """Ava Noah Mila Leo Zoe Finn Ruby Milo Iris Theo Luna Axel Nora Otis Ivy Jude Cleo Kai Maya Eli Rosa
Hugo Lena Omar Tess Arlo Nina Ravi Elsa Remy Yara Cole Ines Dario Wren Jonas Alma Felix Sana Bruno Lila Marco
Freya Tomas Mira Pablo Ada Nico Juno Sami Vera Lukas Zara Emil Dina Oskar Pia Rafa Lotte Anton Keira Malik Sofia
Tariq Hana Viktor Elif Mateo Noor Stellan Amara Jasper Liv Dante Kiko Bea Rufus Suki Ezra Maren Idris Coco Basil
Nell Yusuf Greta Caio Rhea Aksel Tilda Ozzy Lumi Benji Aiko Flynn Dora Kofi Edda Marlo Priya Sven Alba Bodhi
Ines Tobi Clara Rio Fenna Chidi Lotta Arash Mina Piet Zeynep Quinn Aurel Ebba Nils Kaya Davi Runa Mika Olek
Selma Tiago Hedda Ilya Maeve Zane Elin Koa Lucia Sasha Boris Yuki Fritz Nadia Levi Ottilie Rumi""".split()

CITIES = """Lisbon Porto Madrid Seville Valencia Lyon Marseille Nantes Bordeaux Brussels Ghent Antwerp Amsterdam
Utrecht Rotterdam Hamburg Munich Cologne Leipzig Dresden Vienna Graz Zurich Geneva Basel Milan Turin Naples Bologna
Florence Palermo Athens Thessaloniki Sofia Bucharest Belgrade Zagreb Ljubljana Budapest Prague Brno Krakow Gdansk
Warsaw Wroclaw Vilnius Riga Tallinn Helsinki Tampere Stockholm Gothenburg Malmo Oslo Bergen Copenhagen Aarhus
Reykjavik Dublin Cork Galway Edinburgh Glasgow Cardiff Bristol Leeds Kyiv Lviv Odesa Istanbul Izmir Ankara Tbilisi
Yerevan Cairo Tunis Casablanca Lagos Accra Nairobi Kampala Dakar Osaka Kyoto Sapporo Fukuoka Seoul Busan Taipei
Manila Jakarta Bandung Hanoi Bangkok Dhaka Mumbai Pune Lima Cusco Bogota Medellin Quito Santiago Montevideo
Toronto Montreal Vancouver Boston Chicago Denver Austin Portland""".split()


def write_names():
    assert len(set(NAMES)) >= 100 and len(set(CITIES)) >= 100, (len(set(NAMES)), len(set(CITIES)))
    for rel, entries in (("namelist.txt", NAMES), ("cities.txt", CITIES)):
        seen, out = set(), []
        for e in entries:
            if e not in seen:
                seen.add(e)
                out.append(e)
        with open(os.path.join(res(), rel), "w", encoding="utf-8") as f:
            f.write("\n".join(out) + "\n")


# -- in the level: name tags over the AI runners and the roster -------------------------------------------------------

AI_COUNT = 5


def name_tags():
    """The screen canvas of the AI runners' name tags: a flag and a random name in a dark pill, pinned over each
    runner's "Tag Anchor" and laid out by NameTagLayout (inside the screen, giving way to each other, hidden behind
    the camera and on the success screen). It draws under the level's views."""
    from content import game
    tags = []
    for n in range(1, AI_COUNT + 1):
        tags.append(obj("AI %d" % n, behaviours=[
            beh("UiRect", anchorMin=[0.5, 0.5], anchorMax=[0.5, 0.5], pivot=[0.5, 0], sizeDelta=[250, 66]),
            beh("CanvasGroup", interactable=False, blocksPointer=False),
            dict(beh("UIFollowWorldPosition", worldObjectToFollow=ref("Runners/AI %d/Tag Anchor" % n)), enabled=False),
        ], children=[
            obj("Pill", behaviours=[
                beh("UiRect", anchorMin=[0, 0], anchorMax=[1, 1], sizeDelta=[0, 0]),
                beh("UiImage", colour=[0.1, 0.12, 0.26, 0.62], cornerRadius=33, raycastTarget=False)]),
            obj("Flag", behaviours=[
                beh("UiRect", anchorMin=[0, 0.5], anchorMax=[0, 0.5], pivot=[0, 0.5], anchoredPosition=[12, 0],
                    sizeDelta=[60, 40]),
                beh("UiImage", colour="#ffffff", raycastTarget=False),
                beh("RandomFlagSprite")]),
            obj("Name", behaviours=[
                beh("UiRect", anchorMin=[0, 0], anchorMax=[1, 1], pivot=[0, 0.5], anchoredPosition=[40, 0],
                    sizeDelta=[-88, 0]),
                beh("UiText", text="", fontSize=44, colour="#ffffff", outlineWidth=4, outlineColour="#2a2d52",
                    autoSize=True),
                beh("RandomNameText")]),
        ]))
    layout = game("NameTagLayout", _tags=[ref("Name Tags/AI %d" % n) for n in range(1, AI_COUNT + 1)], _margin=16,
                  _maxDepth=70, _crowdedAlpha=0.35)
    return obj("Name Tags", behaviours=[beh("Canvas", referenceResolution=[1080, 1920], scaleMode="SHRINK",
                                            sortOrder=-1)] + ([layout] if layout else []), children=tags)


def roster():
    """RaceRoster for the Race object: every runner with its name, flag and looks, logged once at the start."""
    from content import game
    face = "PlayerSkin/Rig/Head/Baby"
    runners = [ref("Runners/Player")] + [ref("Runners/AI %d" % n) for n in range(1, AI_COUNT + 1)]
    return game("RaceRoster", Runners=runners,
                Names=[None] + [ref("Name Tags/AI %d/Name" % n) for n in range(1, AI_COUNT + 1)],
                Flags=[None] + [ref("Name Tags/AI %d/Flag" % n) for n in range(1, AI_COUNT + 1)],
                Looks=[ref("Runners/Player/Model/Rig/Head/Baby")] +
                      [ref("Runners/AI %d/%s" % (n, face)) for n in range(1, AI_COUNT + 1)])
