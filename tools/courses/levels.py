"""Courses four to ten: the beach, the autumn wood, the jungle, the glacier, the volcano, the neon city and the
moon. Each has its own palette, sky, light and scenery, and a layout in the layout language of courses.py
(docs/courses.md). Their obstacles are rail blocks: turned 45° and set into the rail (3.9 off the centre line),
so that a runner sliding along the rail, or meeting one at any angle, is turned aside towards the middle of the
track; a block standing free on the track leaves a runner that meets it square on, or squeezes between it and
the rail, stuck there until it is steered away. Difficulty rises gently from one to the next: more hazards per stretch, faster balls, more
pushers, a second fork, honey patch or gap, and AI runners a little quicker and keener."""

from content import beh, copy, mesh, obj, r
from courses import FORK, HILL, HONEY, S, Course, run
from powerups import GAP


# -- scenery --------------------------------------------------------------------------------------------------------

def palm(n, x, z, rng):
    lean = rng.uniform(-12, 12)
    leaves = [obj("Frond %d" % (i + 1), pos=(0, 4.1, 0), rot=(0, i * 72 + rng.uniform(-10, 10), 28),
                  scale=(2.6, 0.12, 0.7), behaviours=[mesh("sphere", rng.choice(["#3fae5a", "#58c46b"]))])
              for i in range(5)]
    return obj("Palm %d" % n, pos=(x, -1.5, z), rot=(0, rng.uniform(0, 360), lean), scale=r(rng.uniform(0.9, 1.3)),
               children=[obj("Trunk", pos=(0, 2, 0), scale=(0.35, 2, 0.35), behaviours=[mesh("cylinder", "#b98a55")]),
                         obj("Coconuts", pos=(0, 3.9, 0), scale=0.45, behaviours=[mesh("sphere", "#6b4a2b")])] + leaves)


def umbrella(n, x, z, rng):
    colour = rng.choice(["#ff5f6d", "#ffd23f", "#3aa7ff", "#ff9f43"])
    return obj("Umbrella %d" % n, pos=(x, -1.5, z), rot=(rng.uniform(-8, 8), 0, rng.uniform(-8, 8)), children=[
        obj("Pole", pos=(0, 1.1, 0), scale=(0.08, 1.1, 0.08), behaviours=[mesh("cylinder", "#ffffff")]),
        obj("Canopy", pos=(0, 2.2, 0), scale=(2.4, 0.5, 2.4), behaviours=[mesh("sphere", colour)]),
        obj("Towel", pos=(0.9, 0.02, 0.6), scale=(0.9, 0.02, 1.8), behaviours=[mesh("box", "#ffffff")]),
    ])


def maple(n, x, z, rng):
    crown = rng.choice(["#e8742c", "#d9502b", "#f2a33a", "#c9402f"])
    return copy("backdrop/Tree", name="Maple %d" % n, pos=(x, -1.5, z), rot=(0, rng.uniform(0, 360), 0),
                scale=r(rng.uniform(0.9, 1.5)), overrides={
                    "Crown": {"MeshRenderer": {"colour": crown}},
                    "Crown Top": {"MeshRenderer": {"colour": rng.choice(["#f5b942", "#ef8a3c"])}}})


def leaf_pile(n, x, z, rng):
    s = rng.uniform(1.0, 2.2)
    return obj("Leaf Pile %d" % n, pos=(x, -1.5, z), scale=(s * 1.4, s * 0.35, s),
               behaviours=[mesh("sphere", rng.choice(["#e07b39", "#c95b2c", "#f0a04b"]), castShadows=False)])


def jungle_tree(n, x, z, rng):
    h = rng.uniform(3, 6)
    return obj("Jungle Tree %d" % n, pos=(x, -1.5, z), rot=(0, rng.uniform(0, 360), 0), children=[
        obj("Trunk", pos=(0, h / 2, 0), scale=(0.45, h / 2, 0.45), behaviours=[mesh("cylinder", "#6b4a2b")]),
        obj("Canopy", pos=(0, h, 0), scale=(3.2, 1.6, 3.2), behaviours=[mesh("sphere", "#2f8f3a")]),
        obj("Canopy 2", pos=(0.8, h + 0.7, 0.3), scale=(2.0, 1.2, 2.0), behaviours=[mesh("sphere", "#3fae4a")]),
        obj("Vine", pos=(0.9, h - 1.2, 0), scale=(0.06, 1.2, 0.06), behaviours=[mesh("cylinder", "#4fc35e")]),
    ])


def fern(n, x, z, rng):
    s = rng.uniform(0.7, 1.4)
    return obj("Fern %d" % n, pos=(x, -1.5, z), scale=r(s), children=[
        obj("Leaf %d" % (i + 1), pos=(0, 0.4, 0), rot=(0, i * 60, 35), scale=(1.6, 0.1, 0.45),
            behaviours=[mesh("sphere", "#4fbf52")]) for i in range(6)] + [
        obj("Bloom", pos=(0, 0.7, 0), scale=0.3, behaviours=[mesh("sphere", rng.choice(["#ff4f8b", "#ffb13b"]))])])


def ice_spire(n, x, z, rng):
    h = rng.uniform(3, 9)
    return obj("Ice Spire %d" % n, pos=(x, -1.5 + h / 2, z), rot=(rng.uniform(-10, 10), rng.uniform(0, 90), 0),
               children=[obj("Crystal", scale=(1.2, h, 1.2), rot=(0, 45, 0), behaviours=[mesh("box", "#bfefff")]),
                         obj("Shard", pos=(0.9, -h * 0.25, 0.3), rot=(0, 20, 15), scale=(0.6, h * 0.45, 0.6),
                             behaviours=[mesh("box", "#e6fbff")])])


def snow_drift(n, x, z, rng):
    s = rng.uniform(1.5, 3.5)
    return obj("Snow Drift %d" % n, pos=(x, -1.5, z), scale=(s * 1.6, s * 0.45, s),
               behaviours=[mesh("sphere", "#f4fbff", castShadows=False)])


def lava_rock(n, x, z, rng):
    h = rng.uniform(2, 7)
    w = rng.uniform(2, 5)
    return obj("Lava Rock %d" % n, pos=(x, -1.5 + h / 2, z), rot=(0, rng.uniform(0, 90), 0), children=[
        obj("Body", scale=(w, h, w * rng.uniform(0.7, 1.2)), behaviours=[mesh("box", rng.choice(["#3b2a2a", "#4a3030"]))]),
        obj("Glow", pos=(0, h / 2, 0), scale=(w * 0.7, 0.12, w * 0.6), behaviours=[mesh("box", "#ff6a1f")]),
    ])


def ember(n, x, z, rng):
    s = rng.uniform(0.6, 1.4)
    return obj("Ember Pool %d" % n, pos=(x, -1.48, z), scale=(s * 2.4, 0.05, s * 1.8),
               behaviours=[mesh("sphere", rng.choice(["#ff4a1c", "#ff8a1f"]), castShadows=False)])


def tower(n, x, z, rng):
    h = rng.uniform(6, 20)
    w = rng.uniform(3, 6)
    neon = rng.choice(["#ff3bd4", "#3bf0ff", "#b8ff3b", "#ffd23f"])
    return obj("Tower %d" % n, pos=(x, -1.5 + h / 2, z), rot=(0, rng.uniform(0, 90), 0), children=[
        obj("Block", scale=(w, h, w), behaviours=[mesh("box", rng.choice(["#2a2f5c", "#343a6e", "#23284d"]))]),
        obj("Neon Band", pos=(0, h * 0.3, 0), scale=(w * 1.03, 0.25, w * 1.03), behaviours=[mesh("box", neon)]),
        obj("Roof Light", pos=(0, h / 2 + 0.2, 0), scale=0.4, behaviours=[mesh("sphere", neon)]),
    ])


def street_lamp(n, x, z, rng):
    return obj("Lamp %d" % n, pos=(x, -1.5, z), children=[
        obj("Post", pos=(0, 1.6, 0), scale=(0.1, 1.6, 0.1), behaviours=[mesh("cylinder", "#8a8fb8")]),
        obj("Light", pos=(0, 3.3, 0), scale=0.45, behaviours=[mesh("sphere", rng.choice(["#3bf0ff", "#ff3bd4"]))]),
    ])


def crater(n, x, z, rng):
    s = rng.uniform(2, 5)
    return obj("Crater %d" % n, pos=(x, -1.5, z), children=[
        obj("Rim", scale=(s, 0.35, s), behaviours=[mesh("cylinder", "#9a9aa8")]),
        obj("Floor", pos=(0, 0.2, 0), scale=(s * 0.8, 0.2, s * 0.8), behaviours=[mesh("cylinder", "#6f6f7d")]),
    ])


def moon_rock(n, x, z, rng):
    s = rng.uniform(0.8, 2.4)
    return obj("Moon Rock %d" % n, pos=(x, -1.5 + s * 0.3, z), rot=(0, rng.uniform(0, 360), 0),
               scale=(s * 1.3, s * 0.8, s), behaviours=[mesh("sphere", rng.choice(["#b5b5c2", "#8d8d9c"]))])


def antenna(n, x, z, rng):
    return obj("Antenna %d" % n, pos=(x, -1.5, z), children=[
        obj("Mast", pos=(0, 2, 0), scale=(0.12, 2, 0.12), behaviours=[mesh("cylinder", "#d8d8e6")]),
        obj("Dish", pos=(0, 4.1, 0), rot=(35, 0, 0), scale=(1.8, 0.2, 1.8), behaviours=[mesh("cylinder", "#ffffff")]),
        obj("Beacon", pos=(0, 4.4, 0), scale=0.25, behaviours=[mesh("sphere", "#ff3b4f")]),
    ])


# -- light ----------------------------------------------------------------------------------------------------------

def light(sun_colour, intensity, angle, ambient, ground_ambient, sky_top, fog=(55, 160), shadow=0.7):
    """The level's Sun and Environment."""
    return {
        "Sun": obj("Sun", rot=angle, behaviours=[beh("Sun", colour=sun_colour, intensity=intensity, shadows=True,
                                                      shadowStrength=shadow, shadowDistance=40)]),
        "Environment": obj("Environment", behaviours=[beh(
            "Environment", ambientColour=ambient, groundAmbientColour=ground_ambient, skyGradient=True,
            skyTopColour=sky_top, fogStart=fog[0], fogEnd=fog[1])]),
    }


# -- the courses ----------------------------------------------------------------------------------------------------

def beach():
    """Gentle bends along the shore, one fork, pools of sea water, the first pusher pair."""
    layout = (
        S(8, 0)
        + S(8, 0, ("boost", 4, 0))
        + S(8, 9, ("obstacle", 4, 3.9, 0))
        + S(8, 9, ("cp",), ("shield", 4, -2.4))
        + S(8, 0, ("water", 2.2, 3.0, 2.0, 3.2))
        + S(8, 0, ("ball", 4, 1, 1.5))
        + S(8, -9, ("cp",))
        + S(8, -9, ("wall", 1.5, -3.1), ("rifle", 5, 2.4))
        + S(8, 0, ("bonus", 4))
        + S(8, 0, ("cp",), ("jetpack", 4, 0))
        + FORK(-1)
        + S(8, 10, ("cp",), ("star", 4, 0))
        + S(8, 10, ("starobj", 6, 0), ("obstacle", 4, -3.9, 1))
        + S(8, 0, ("pusher", 4, 1))
        + S(8, 0, ("water", 2.2, -3.0, 2.0, 3.2), ("cp",))
        + HONEY()
        + S(8, 0, ("cp",))
        + GAP(1)
        + S(8, -10, ("cp",), ("hammer", 4, 2.4))
        + S(8, -10, ("ball", 4))
        + S(8, 0, ("wall", 1.5, 3.1))
        + S(8, 0, ("cp",), ("bazooka", 4, 0))
        + S(8, 8, ("pusher", 4, -1))
        + run(2, 8, 8)
        + S(8, 0, ("obstacle", 4, 3.9, 0), ("cp",))
        + S(8, -8, ("boost", 4, -2.4))
        + S(8, -8, ("water", 2.2, 3.0, 2.0, 3.2), ("cp",))
        + S(8, 0, ("obstacle", 4, -3.9, 1))
        + S(8, 0)
        + S(14, 0)
    )
    return Course("Level4", layout)


def autumn():
    """Longer S-bends through the wood, hay and barrels, a fork to the right and a honey patch."""
    layout = (
        S(8, 0)
        + S(8, 0, ("hammer", 4, 0))
        + S(8, -10, ("obstacle", 4, 3.9, 0))
        + S(8, -10, ("cp",), ("boost", 4, 2.4))
        + S(8, -10, ("wall", 1.5, 3.1))
        + S(8, 0, ("ball", 4, -1, 1.4), ("cp",))
        + S(8, 12, ("water", 2.2, -3.0, 2.0, 3.2))
        + S(8, 12, ("cp",), ("shield", 4, 0))
        + S(8, 12, ("obstacle", 4, -3.9, 1))
        + S(8, 0, ("pusher", 4, 1), ("cp",))
        + FORK(1)
        + S(8, 0, ("bonus", 4), ("cp",), ("rifle", 5, 0))
        + S(8, -12, ("wall", 1.5, -3.1))
        + S(8, -12, ("ball", 4, 1, 1.3), ("cp",))
        + S(8, 0, ("jetpack", 4, -2.4))
        + HILL(1.2)
        + HONEY()
        + S(8, 0, ("cp",))
        + GAP(-1)
        + S(8, 10, ("cp",), ("star", 4, 0))
        + S(8, 10, ("starobj", 6, 0), ("water", 2.2, 3.0, 2.0, 3.2))
        + S(8, 0, ("obstacle", 4, 3.9, 0), ("cp",))
        + S(8, 0, ("pusher", 4, -1))
        + S(8, -10, ("wall", 1.5, 3.1), ("cp",))
        + S(8, -10, ("bazooka", 4, 2.4))
        + S(8, 0, ("ball", 4))
        + S(8, 0, ("obstacle", 4, -3.9, 1), ("cp",))
        + S(8, 8)
        + S(8, 8, ("boost", 4, 0), ("cp",))
        + S(8, 0)
        + S(14, 0)
    )
    return Course("Level5", layout)


def jungle():
    """A winding jungle trail: two forks, quick balls and the first obstacle chicanes."""
    layout = (
        S(8, 0)
        + S(8, 0, ("boost", 4, 0))
        + S(8, 11, ("obstacle", 4, -3.9, 0))
        + S(8, 11, ("cp",), ("obstacle", 4, 3.9, 1))
        + S(8, 0, ("ball", 4, 1, 1.3))
        + S(8, -11, ("wall", 1.5, 3.1), ("cp",))
        + S(8, -11, ("rifle", 4, -2.4))
        + FORK(-1)
        + S(8, 0, ("cp",), ("water", 2.2, 3.0, 2.0, 3.2))
        + S(8, 12, ("pusher", 4, -1))
        + S(8, 12, ("cp",), ("star", 4, 0))
        + S(8, 0, ("starobj", 6, 0), ("ball", 4, -1, 1.2))
        + S(8, 0, ("bonus", 4), ("cp",))
        + S(8, -12, ("wall", 1.5, -3.1), ("shield", 5, 2.4))
        + S(8, -12, ("obstacle", 4, 3.9, 0), ("cp",))
        + HONEY()
        + S(8, 0, ("cp",), ("hammer", 4, 0))
        + GAP(1)
        + S(8, 9, ("cp",), ("jetpack", 4, 0))
        + S(8, 9, ("water", 2.2, -3.0, 2.0, 3.2))
        + S(8, 0, ("obstacle", 4, -3.9, 1), ("cp",))
        + FORK(1)
        + S(8, 0, ("ball", 4))
        + S(8, -9, ("cp",), ("bazooka", 4, 0))
        + S(8, -9, ("pusher", 4, 1))
        + S(8, 0, ("wall", 1.5, 3.1), ("cp",))
        + S(8, 0, ("obstacle", 4, 3.9, 0), ("boost", 4, -2.4))
        + S(8, 0, ("cp",))
        + S(8, 0)
        + S(14, 0)
    )
    return Course("Level6", layout)


def glacier():
    """Long sweeping bends on the ice: two honey patches (frozen over), two gaps and snowmen."""
    layout = (
        S(8, 0)
        + S(8, 0, ("shield", 4, 0))
        + S(8, 0, ("wall", 1.5, -3.1))
        + S(8, 12, ("cp",), ("obstacle", 4, 3.9, 0))
        + S(8, 12, ("ball", 4, -1, 1.3))
        + S(8, 0, ("water", 2.2, -3.0, 2.0, 3.2), ("cp",))
        + HONEY()
        + S(8, 0, ("cp",), ("boost", 4, 0))
        + GAP(-1)
        + S(8, -12, ("cp",), ("hammer", 4, 2.4))
        + S(8, -12, ("pusher", 4, 1))
        + S(8, -12, ("obstacle", 4, -3.9, 1), ("cp",))
        + S(8, 0, ("ball", 4, 1, 1.2))
        + FORK(1)
        + S(8, 0, ("bonus", 4), ("cp",), ("star", 5, 0))
        + S(8, 0, ("starobj", 6, 0), ("wall", 1.5, 3.1))
        + S(8, 10, ("water", 2.2, 3.0, 2.0, 3.2), ("cp",))
        + S(8, 10, ("rifle", 4, 0))
        + HILL(1.5)
        + HONEY()
        + S(8, 0, ("cp",), ("jetpack", 4, -2.4))
        + GAP(1)
        + S(8, 0, ("cp",), ("obstacle", 4, 3.9, 0))
        + S(8, -10, ("pusher", 4, -1))
        + S(8, -10, ("ball", 4), ("cp",))
        + S(8, 0, ("wall", 1.5, -3.1), ("bazooka", 5, 2.4))
        + S(8, 0, ("obstacle", 4, -3.9, 1), ("cp",))
        + S(8, 0)
        + S(14, 0)
    )
    return Course("Level7", layout)


def volcano():
    """Over black rock between lava: lava pools each side, three pushers, quick balls, a fork each way."""
    layout = (
        S(8, 0)
        + S(8, 0, ("boost", 4, 0))
        + S(8, -10, ("water", 2.2, 3.0, 2.0, 3.2))
        + S(8, -10, ("cp",), ("obstacle", 4, -3.9, 0))
        + S(8, 0, ("ball", 4, 1, 1.2))
        + S(8, 0, ("pusher", 4, 1), ("cp",))
        + S(8, 12, ("wall", 1.5, -3.1), ("shield", 5, 2.4))
        + S(8, 12, ("water", 2.2, -3.0, 2.0, 3.2), ("cp",))
        + FORK(-1)
        + S(8, 0, ("cp",), ("hammer", 4, 0))
        + S(8, -12, ("ball", 4, -1, 1.1))
        + S(8, -12, ("obstacle", 4, 3.9, 1), ("cp",))
        + S(8, 0, ("bonus", 4), ("star", 6, -2.4))
        + S(8, 0, ("starobj", 6, 0), ("pusher", 4, -1), ("cp",))
        + HONEY()
        + S(8, 0, ("cp",), ("jetpack", 4, 0))
        + GAP(1)
        + S(8, 10, ("cp",), ("water", 2.2, 3.0, 2.0, 3.2))
        + S(8, 10, ("rifle", 4, 0))
        + S(8, 0, ("wall", 1.5, 3.1), ("cp",))
        + FORK(1)
        + S(8, 0, ("ball", 4, 1, 1.1))
        + S(8, -10, ("cp",), ("pusher", 4, 1))
        + S(8, -10, ("obstacle", 4, -3.9, 0), ("bazooka", 5, 2.4))
        + S(8, 0, ("water", 2.2, -3.0, 2.0, 3.2), ("cp",))
        + S(8, 0, ("obstacle", 4, 3.9, 1))
        + S(8, 0, ("cp",), ("boost", 4, -2.4))
        + S(8, 0)
        + S(14, 0)
    )
    return Course("Level8", layout)


def neon_city():
    """Night streets: tight zig-zags between towers, walls on both sides, two forks, two gaps."""
    layout = (
        S(8, 0)
        + S(8, 0, ("rifle", 4, 0))
        + S(8, 13, ("wall", 1.5, 3.1))
        + S(8, 13, ("cp",), ("obstacle", 4, -3.9, 0))
        + S(8, -13, ("ball", 4, -1, 1.1))
        + S(8, -13, ("pusher", 4, -1), ("cp",))
        + S(8, 0, ("wall", 1.5, -3.1), ("boost", 5, 2.4))
        + FORK(1)
        + S(8, 0, ("cp",), ("water", 2.2, -3.0, 2.0, 3.2))
        + S(8, -12, ("obstacle", 4, 3.9, 1))
        + S(8, -12, ("ball", 4, 1, 1.0), ("cp",))
        + S(8, 0, ("bonus", 4), ("star", 6, 0))
        + S(8, 0, ("starobj", 6, 0), ("pusher", 4, 1), ("cp",))
        + HONEY()
        + S(8, 0, ("cp",), ("shield", 4, 0))
        + GAP(-1)
        + S(8, 12, ("cp",), ("wall", 1.5, 3.1))
        + S(8, 12, ("hammer", 4, -2.4))
        + S(8, 0, ("obstacle", 4, -3.9, 0), ("cp",))
        + HILL(1.8)
        + FORK(-1)
        + S(8, 0, ("ball", 4, -1, 1.0))
        + S(8, 11, ("cp",), ("jetpack", 4, 0))
        + S(8, 11, ("water", 2.2, 3.0, 2.0, 3.2))
        + S(8, 0, ("cp",))
        + GAP(1)
        + S(8, -11, ("cp",), ("pusher", 4, -1))
        + S(8, -11, ("obstacle", 4, 3.9, 1), ("bazooka", 5, -2.4))
        + S(8, 0, ("wall", 1.5, -3.1), ("cp",))
        + S(8, 0)
        + S(14, 0)
    )
    return Course("Level9", layout)


def moon():
    """The finale on the moon: the longest course, every hazard twice or more, three forks, two honey patches."""
    layout = (
        S(8, 0)
        + S(8, 0, ("boost", 4, 0))
        + S(8, 10, ("obstacle", 4, 3.9, 0))
        + S(8, 10, ("cp",), ("ball", 4, 1, 1.1))
        + S(8, 0, ("wall", 1.5, -3.1), ("hammer", 5, 2.4))
        + S(8, -10, ("water", 2.2, 3.0, 2.0, 3.2), ("cp",))
        + S(8, -10, ("pusher", 4, 1))
        + FORK(-1)
        + S(8, 0, ("cp",), ("rifle", 4, 0))
        + S(8, 12, ("obstacle", 4, -3.9, 1))
        + S(8, 12, ("ball", 4, -1, 1.0), ("cp",))
        + HONEY()
        + S(8, 0, ("cp",), ("shield", 4, -2.4))
        + GAP(1)
        + S(8, -12, ("cp",), ("star", 4, 0))
        + S(8, -12, ("starobj", 6, 0), ("wall", 1.5, 3.1))
        + S(8, 0, ("bonus", 4), ("cp",))
        + HILL(2.0)
        + FORK(1)
        + S(8, 0, ("pusher", 4, -1))
        + S(8, 11, ("cp",), ("water", 2.2, -3.0, 2.0, 3.2))
        + S(8, 11, ("obstacle", 4, 3.9, 0), ("jetpack", 5, -2.4))
        + S(8, 0, ("ball", 4, 1, 1.0), ("cp",))
        + HONEY()
        + S(8, 0, ("cp",))
        + GAP(-1)
        + S(8, -11, ("cp",), ("wall", 1.5, -3.1))
        + S(8, -11, ("bazooka", 4, 0))
        + S(8, 0, ("obstacle", 4, -3.9, 1), ("cp",))
        + FORK(-1)
        + S(8, 0, ("pusher", 4, 1), ("boost", 5, 2.4))
        + S(8, 0, ("cp",), ("ball", 4))
        + S(8, 0)
        + S(14, 0)
    )
    return Course("Level10", layout)


COURSES = [beach, autumn, jungle, glacier, volcano, neon_city, moon]


def _ai(base, keen):
    """Five AI runners: colour, name, Speed, RotationSpeed, CheckPointDetectionThreshold, PathRandomization,
    LookingRangeForward, CheckForObstacles. `base` lifts every speed, `keen` their turning and look-ahead."""
    names, colours = base
    rows = [(8.6, 3.0, 3.0, 1.2, 8, True), (8.1, 2.6, 2.5, 1.0, 7, True), (9.2, 3.6, 3.5, 1.4, 9, True),
            (7.7, 2.2, 2.2, 0.8, 6, False), (8.9, 3.3, 3.8, 1.6, 10, True)]
    out = []
    for (speed, turn, thr, spread, look, obstacles), name, colour in zip(rows, names, colours):
        out.append((colour, name, round(min(9.5, speed + keen * 0.1), 2), round(min(4.0, turn + keen * 0.05), 2),
                    thr, spread, min(10, look + keen * 0.2), obstacles))
    return out


THEMES = {
    "Level4": {
        "obstacle_turn": (45, 0), "obstacle_scale": 1.4, "seed": 44, "track": "#fff0c9", "track_side": "#e8d39a", "rail": "race/RailBeach", "ground": "#f7dc9b",
        "sky": "#8fe3ff", "ball": "#ff6f3c", "obstacles": ["race/Crate", "race/Barrel"],
        "scenery": [palm, palm, umbrella], "density": 1, "clouds": 8,
        "water_overrides": {"Water": {"MeshRenderer": {"colour": [0.1, 0.78, 0.85, 0.92]}}},
        "ai": _ai((["Coral", "Pip", "Bolt", "Sunny", "Zuzu"],
                   ["#ff6f91", "#3aa7ff", "#ffd23f", "#7ad65c", "#9466f2"]), 1),
        "kept": light("#fff6e0", 1.2, (48, 20, 0), "#a7cfe0", "#d9c48f", "#3fb5f2"),
    },
    "Level5": {
        "obstacle_turn": (45, 0), "obstacle_scale": 1.4, "seed": 55, "track": "#e9c8a8", "track_side": "#c9a27e", "rail": "race/RailAutumn", "ground": "#b9a05a",
        "sky": "#f7d6a8", "ball": "#7a3fd1", "obstacles": ["race/HayBale", "race/Barrel"],
        "scenery": [maple, maple, leaf_pile], "density": 1, "clouds": 6,
        "ai": _ai((["Maple", "Tofu", "Kiki", "Rusty", "Dash"],
                   ["#e8742c", "#3aa7ff", "#f266bf", "#7ad65c", "#ffd23f"]), 2),
        "kept": light("#ffe2b8", 1.1, (36, 40, 0), "#c79a7a", "#8f7a55", "#d98a4e", fog=(50, 150)),
    },
    "Level6": {
        "obstacle_turn": (45, 0), "obstacle_scale": 1.4, "seed": 66, "track": "#c9e8a8", "track_side": "#9cc47a", "rail": "race/RailJungle", "ground": "#3f9a45",
        "sky": "#bff2d0", "ball": "#ff3b8b", "obstacles": ["race/Boulder", "race/HayBale"],
        "scenery": [jungle_tree, jungle_tree, fern], "density": 2, "clouds": 4,
        "water_overrides": {"Water": {"MeshRenderer": {"colour": [0.3, 0.7, 0.45, 0.92]}}},
        "ai": _ai((["Kiwi", "Mango", "Bolt", "Pip", "Zuzu"],
                   ["#ff9f43", "#f266bf", "#3aa7ff", "#ffffff", "#ffd23f"]), 3),
        "kept": light("#f0ffe0", 1.05, (50, -20, 0), "#7fb88a", "#4f7a4f", "#4fbf8a", fog=(45, 140)),
    },
    "Level7": {
        "obstacle_turn": (45, 0), "obstacle_scale": 1.4, "seed": 77, "track": "#e6f7ff", "track_side": "#b5dcef", "rail": "race/RailIce", "ground": "#f4fbff",
        "sky": "#cfeeff", "ball": "#ff3b4f", "obstacles": ["race/Snowman", "race/Boulder"],
        "scenery": [ice_spire, ice_spire, snow_drift], "density": 1, "clouds": 6,
        "ai": _ai((["Frost", "Kiki", "Dash", "Tofu", "Pip"],
                   ["#3aa7ff", "#ff3b4f", "#7ad65c", "#ffd23f", "#9466f2"]), 4),
        "kept": light("#f2f8ff", 1.2, (30, -35, 0), "#9fb8dc", "#8aa0bf", "#6f9ee8"),
    },
    "Level8": {
        "obstacle_turn": (45, 0), "obstacle_scale": 1.4, "seed": 88, "track": "#5a4a4f", "track_side": "#3b2f33", "rail": "race/RailVolcano", "ground": "#2b2226",
        "sky": "#ffb38a", "ball": "#ffd23f", "obstacles": ["race/Boulder", "race/Barrel"],
        "scenery": [lava_rock, lava_rock, ember], "density": 1, "clouds": 0,
        "water_overrides": {"Water": {"MeshRenderer": {"colour": [1.0, 0.38, 0.08, 0.95]}},
                            "Shine": {"MeshRenderer": {"colour": [1.0, 0.85, 0.3, 0.6]}}},
        "ai": _ai((["Ember", "Bolt", "Zuzu", "Mango", "Dash"],
                   ["#ff6a1f", "#3aa7ff", "#7ad65c", "#f266bf", "#ffffff"]), 5),
        "kept": light("#ffd0a8", 1.15, (40, 60, 0), "#b07a6a", "#5a3a33", "#e0603a", fog=(45, 130)),
    },
    "Level9": {
        "obstacle_turn": (45, 0), "obstacle_scale": 1.4, "seed": 99, "track": "#3b4480", "track_side": "#2a3066", "rail": "race/RailNeon", "ground": "#1b1f3d",
        "sky": "#1f2a5c", "ball": "#3bf0ff", "obstacles": ["race/Crate", "race/Barrel"],
        "scenery": [tower, tower, street_lamp], "density": 1, "clouds": 0,
        "ai": _ai((["Neon", "Kiki", "Pip", "Tofu", "Bolt"],
                   ["#ff3bd4", "#3bf0ff", "#b8ff3b", "#ffd23f", "#ff9f43"]), 6),
        "kept": light("#c8d0ff", 0.95, (55, -40, 0), "#5a63a8", "#2f3466", "#0f1433", fog=(50, 140), shadow=0.5),
    },
    "Level10": {
        "obstacle_turn": (45, 0), "obstacle_scale": 1.4, "seed": 110, "track": "#c9c9d6", "track_side": "#9d9dac", "rail": "race/RailMoon", "ground": "#8d8d9c",
        "sky": "#141833", "ball": "#ff9f43", "obstacles": ["race/Boulder", "race/Crate"],
        "scenery": [crater, crater, moon_rock, antenna], "density": 1, "clouds": 0,
        "water_overrides": {"Water": {"MeshRenderer": {"colour": [0.45, 0.3, 0.9, 0.9]}}},
        "ai": _ai((["Luna", "Dash", "Mango", "Zuzu", "Orbit"],
                   ["#ffffff", "#3aa7ff", "#f266bf", "#ffd23f", "#7ad65c"]), 7),
        "kept": light("#ffffff", 1.25, (35, 25, 0), "#8a8fb0", "#55586b", "#060818", fog=(60, 170), shadow=0.8),
    },
}

COMMENTS = {
    "Level4": "Level 4, the beach: a sand-white track with sea-blue rails along the shore, palms and umbrellas.",
    "Level5": "Level 5, the autumn wood: a fawn track with russet rails between maples and piles of leaves.",
    "Level6": "Level 6, the jungle: a leaf-green trail with bamboo rails under tall trees and ferns.",
    "Level7": "Level 7, the glacier: an ice-blue track with frosted rails between ice spires and snow drifts.",
    "Level8": "Level 8, the volcano: a basalt track with ember rails over black rock and lava pools.",
    "Level9": "Level 9, the neon city: an indigo street with glowing rails between towers at night.",
    "Level10": "Level 10, the moon: a grey track with silver rails between craters under a black sky.",
}

RAILS = [
    ("RailBeach", "#3ab8e0", "#ffffff", "The beach's rail: sea blue with a white cap."),
    ("RailAutumn", "#b5532a", "#f2c27a", "The autumn wood's rail: russet with a straw cap."),
    ("RailJungle", "#8fb84a", "#e8f2a8", "The jungle's bamboo rail: green with a pale cap."),
    ("RailIce", "#9fdcf2", "#ffffff", "The glacier's rail: frosted blue with a snow cap."),
    ("RailVolcano", "#ff6a1f", "#ffd23f", "The volcano's rail: ember orange with a yellow cap."),
    ("RailNeon", "#ff3bd4", "#3bf0ff", "The neon city's rail: magenta with a cyan cap."),
    ("RailMoon", "#d8d8e6", "#7ad7ff", "The moon's rail: silver with a blue cap."),
]
