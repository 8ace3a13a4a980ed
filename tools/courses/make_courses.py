#!/usr/bin/env python3
"""Writes the race's content: the runner, effect and course-piece templates under content/templates/race/, the
level UI with its sprites (screens.py) and the three level scenes (content/scenes/Level1..3.json). Run it from
anywhere with Python 3, in a checkout or in a copy of the tree without one; the files it writes depend only on
this script and the shipped level files:

    python3 tools/courses/make_courses.py                # rewrites the files under content/
    python3 tools/courses/make_courses.py --out DIR      # writes them under DIR instead (scripts/check-content.sh)

The race behaviours the files name are declared in content.GAME_CLASSES; the script refuses to run while one of
them is not registered by the game's sources.

docs/courses.md describes the layout language used below.
"""

import argparse
import math
import os
import sys

import content
import courses
import demos_ai
import looks
import pieces
import powerups
import runners
import screens
from content import copy, mesh, obj, r
from courses import FORK, HONEY, S, Course, level_scene, run
from powerups import GAP


# -- scenery ------------------------------------------------------------------------------------------------------

def tree(n, x, z, rng):
    return copy("backdrop/Tree", name="Tree %d" % n, pos=(x, -1.5, z), rot=(0, rng.uniform(0, 360), 0),
                scale=r(rng.uniform(0.9, 1.5)))


def bush(n, x, z, rng):
    colour = rng.choice(["#5fbf4a", "#76d35e", "#4fae45"])
    flower = rng.choice(["#ff6f91", "#ffd23f", "#ffffff", "#b58cff"])
    s = rng.uniform(0.8, 1.3)
    return obj("Bush %d" % n, pos=(x, -1.5, z), scale=r(s), children=[
        obj("Leaves", pos=(0, 0.4, 0), scale=(1.4, 0.9, 1.2), behaviours=[mesh("sphere", colour)]),
        obj("Flower 1", pos=(0.3, 0.8, 0.35), scale=0.22, behaviours=[mesh("sphere", flower)]),
        obj("Flower 2", pos=(-0.35, 0.75, 0.2), scale=0.2, behaviours=[mesh("sphere", flower)]),
    ])


def cactus(n, x, z, rng):
    return copy("backdrop/Cactus", name="Cactus %d" % n, pos=(x, -1.5, z), rot=(0, rng.uniform(0, 360), 0),
                scale=r(rng.uniform(0.9, 1.6)))


def mesa(n, x, z, rng):
    h = rng.uniform(4, 12)
    w = rng.uniform(3, 7)
    colour = rng.choice(["#c8643c", "#d97b4f", "#b85a36", "#e08d5a"])
    return obj("Rock %d" % n, pos=(x, -1.5 + h / 2, z), rot=(0, rng.uniform(0, 90), 0), children=[
        obj("Body", scale=(w, h, w * rng.uniform(0.7, 1.2)), behaviours=[mesh("box", colour)]),
        obj("Band", pos=(0, h * 0.18, 0), scale=(w * 1.04, h * 0.08, w * 1.04 * 0.95),
            behaviours=[mesh("box", "#f2b27a")]),
    ])


def boulder(n, x, z, rng):
    s = rng.uniform(0.8, 2.0)
    return obj("Boulder %d" % n, pos=(x, -1.5 + s * 0.3, z), rot=(0, rng.uniform(0, 360), 0),
               scale=(s * 1.3, s * 0.8, s), behaviours=[mesh("sphere", rng.choice(["#c47a52", "#a8613f"]))])


def pine(n, x, z, rng):
    return copy("backdrop/Pine", name="Pine %d" % n, pos=(x, -1.5, z), rot=(0, rng.uniform(0, 360), 0),
                scale=r(rng.uniform(0.9, 1.6)))


def candy_cane(n, x, z, rng):
    parts = []
    for i in range(6):
        parts.append(obj("Band %d" % (i + 1), pos=(0, 0.3 + i * 0.6, 0), scale=(0.35, 0.3, 0.35),
                         behaviours=[mesh("cylinder", "#ff3b4f" if i % 2 == 0 else "#ffffff")]))
    parts.append(obj("Hook", pos=(0.35, 3.75, 0), rot=(0, 0, 90), scale=(0.35, 0.45, 0.35),
                     behaviours=[mesh("capsule", "#ff3b4f")]))
    return obj("Candy Cane %d" % n, pos=(x, -1.5, z), rot=(0, rng.uniform(0, 360), 0),
               scale=r(rng.uniform(0.8, 1.3)), children=parts)


def gumdrop(n, x, z, rng):
    s = rng.uniform(0.8, 1.6)
    colour = rng.choice(["#ff6fa8", "#7ad7ff", "#b58cff", "#8ef29a", "#ffd23f"])
    return obj("Gumdrop %d" % n, pos=(x, -1.5, z), scale=r(s), children=[
        obj("Drop", pos=(0, 0.5, 0), scale=(1.2, 1.1, 1.2), behaviours=[mesh("sphere", colour)]),
        obj("Sugar", pos=(0.2, 0.95, 0.2), scale=0.15, behaviours=[mesh("sphere", "#ffffff")]),
    ])


def snow_mound(n, x, z, rng):
    s = rng.uniform(1.5, 3.5)
    return obj("Snow Mound %d" % n, pos=(x, -1.5, z), scale=(s * 1.5, s * 0.5, s),
               behaviours=[mesh("sphere", "#ffffff", castShadows=False)])


# -- obstacles (solid, tagged "Obstacle": the AI runners steer round them) ------------------------------------------

def obstacle_templates():
    from content import box_collider, write
    shapes = {
        "race/HayBale": ("A hay bale on the track: solid, tagged \"Obstacle\".", [
            obj("Bale", pos=(0, 0.6, 0), rot=(0, 0, 90), scale=(1.2, 0.7, 1.2), behaviours=[mesh("cylinder", "#f0c75e")]),
            obj("Band", pos=(0, 0.6, 0), rot=(0, 0, 90), scale=(1.24, 0.08, 1.24), behaviours=[mesh("cylinder", "#b8862e")]),
        ], (1.4, 1.2, 1.2)),
        "race/Crate": ("A wooden crate on the track: solid, tagged \"Obstacle\".", [
            obj("Box", pos=(0, 0.6, 0), scale=1.2, behaviours=[mesh("box", "#c98a4b")]),
            obj("Slat", pos=(0, 0.6, 0), scale=(1.24, 0.2, 1.24), behaviours=[mesh("box", "#8a5a2b")]),
        ], (1.2, 1.2, 1.2)),
        "race/Barrel": ("A barrel on the track: solid, tagged \"Obstacle\".", [
            obj("Body", pos=(0, 0.65, 0), scale=(1.0, 0.65, 1.0), behaviours=[mesh("cylinder", "#8f5a3c")]),
            obj("Hoop", pos=(0, 0.9, 0), scale=(1.04, 0.05, 1.04), behaviours=[mesh("cylinder", "#3b3f5c")]),
            obj("Hoop 2", pos=(0, 0.4, 0), scale=(1.04, 0.05, 1.04), behaviours=[mesh("cylinder", "#3b3f5c")]),
        ], (1.0, 1.3, 1.0)),
        "race/Boulder": ("A boulder on the track: solid, tagged \"Obstacle\".", [
            obj("Rock", pos=(0, 0.55, 0), scale=(1.5, 1.2, 1.3), behaviours=[mesh("sphere", "#b86a45")]),
        ], (1.3, 1.1, 1.1)),
        "race/Snowman": ("A snowman on the track: solid, tagged \"Obstacle\".", [
            obj("Base", pos=(0, 0.5, 0), scale=1.1, behaviours=[mesh("sphere", "#ffffff")]),
            obj("Middle", pos=(0, 1.25, 0), scale=0.8, behaviours=[mesh("sphere", "#ffffff")]),
            obj("Head", pos=(0, 1.85, 0), scale=0.55, behaviours=[mesh("sphere", "#ffffff")]),
            obj("Nose", pos=(0, 1.85, -0.32), rot=(90, 0, 0), scale=(0.08, 0.14, 0.08), behaviours=[mesh("capsule", "#ff8a1f")]),
            obj("Hat", pos=(0, 2.15, 0), scale=(0.4, 0.2, 0.4), behaviours=[mesh("cylinder", "#262842")]),
            obj("Scarf", pos=(0, 1.58, 0), scale=(0.62, 0.06, 0.62), behaviours=[mesh("cylinder", "#ff3b4f")]),
        ], (1.0, 2.2, 1.0)),
        "race/GiftBox": ("A gift box on the track: solid, tagged \"Obstacle\".", [
            obj("Box", pos=(0, 0.6, 0), scale=1.2, behaviours=[mesh("box", "#7ad7ff")]),
            obj("Ribbon X", pos=(0, 0.6, 0), scale=(1.24, 1.24, 0.25), behaviours=[mesh("box", "#ff3b4f")]),
            obj("Ribbon Z", pos=(0, 0.6, 0), scale=(0.25, 1.24, 1.24), behaviours=[mesh("box", "#ff3b4f")]),
            obj("Bow", pos=(0, 1.3, 0), scale=(0.5, 0.25, 0.3), behaviours=[mesh("sphere", "#ff3b4f")]),
        ], (1.2, 1.2, 1.2)),
    }
    for name, (comment, kids, size) in shapes.items():
        root = obj(name.split("/")[1], tag="Obstacle",
                   behaviours=[box_collider(size, center=(0, size[1] / 2, 0))], children=kids)
        write("templates/%s.json" % name, root, comment + " Its root stands on the track's surface.")


def rail_variants():
    from content import write
    for name, body, cap, comment in [
        ("RailMeadow", "#fc94ad", "#ffffff", "The meadow's rail: pink with a white cap."),
        ("RailCanyon", "#d9774a", "#fff1d6", "The canyon's rail: terracotta with a cream cap."),
        ("RailCandy", "#ff3b4f", "#ffffff", "The snowfield's candy rail: red with a white cap."),
    ]:
        write("templates/race/%s.json" % name, copy("race/Rail", name=name, overrides={
            "": {"MeshRenderer": {"colour": body}}, "Cap": {"MeshRenderer": {"colour": cap}}}), comment)


# -- the three courses -------------------------------------------------------------------------------------------

def meadow():
    layout = (
        S(8, 0)
        + S(8, 0, ("boost", 4, 0))
        + S(8, 0, ("obstacle", 4, -2.7, 0))
        + S(8, 0, ("wall", 1.5, 3.1), ("cp",))
        + S(8, 10, ("shield", 4, 2.4))
        + run(2, 8, 10)
        + S(8, 0, ("ball", 4))
        + S(8, 0, ("water", 2.2, -3.0, 2.0, 3.2), ("cp",))
        + FORK(1)
        + S(8, -9, ("cp",), ("rifle", 5, 0))
        + S(8, -9, ("obstacle", 4, 2.7, 1))
        + S(8, -9, ("wall", 1.5, -3.1))
        + S(8, 0, ("bonus", 4), ("cp",), ("star", 6.5, -2.4))
        + S(8, 0, ("hammer", 4, 2.4), ("starobj", 6, -2.4))
        + S(8, 0, ("pusher", 4, 1))
        + S(8, 0, ("water", 2.2, 3.0, 2.0, 3.2), ("cp",))
        + S(8, 0, ("jetpack", 4, 0))
        + HONEY()
        + S(8, 0, ("cp",))
        + GAP(-1)
        + S(8, 11, ("cp",))
        + run(2, 8, 11)
        + S(8, 0, ("ball", 4, -1, 1.4))
        + S(8, 0, ("wall", 1.5, 3.1), ("cp",))
        + S(8, 0, ("obstacle", 4, -2.7, 0))
        + S(8, -11, ("bazooka", 4, 0))
        + run(2, 8, -11)
        + S(8, 0, ("cp",), ("boost", 4, 2.4))
        + S(8, 0, ("pusher", 4, -1))
        + S(8, 0, ("obstacle", 4, 2.7, 1), ("cp",))
        + S(8, 0)
        + S(14, 0)
    )
    return Course("Level1", layout)


def canyon():
    layout = (
        S(8, 0)
        + S(8, 0, ("boost", 4, 0))
        + S(8, -8, ("obstacle", 4, 2.7, 0))
        + S(8, -8, ("cp",))
        + S(8, -8, ("wall", 1.5, -3.1))
        + S(8, 0, ("ball", 4, 1, 1.5))
        + S(8, 0, ("cp",), ("rifle", 4, -2.4))
        + FORK(-1)
        + S(8, 12, ("cp",), ("star", 4, 0))
        + S(8, 12, ("starobj", 6, 0), ("obstacle", 4, -2.7, 1))
        + S(8, 12, ("water", 2.2, 3.0, 2.0, 3.2))
        + S(8, 0, ("pusher", 4, 1), ("cp",))
        + S(8, 0, ("wall", 1.5, 3.1), ("hammer", 5, -2.4))
        + S(8, 0, ("bonus", 4), ("jetpack", 5, 0))
        + run(2, 8, -12)
        + S(8, -12, ("cp",))
        + S(8, 0, ("ball", 4, -1, 1.3))
        + S(8, 0, ("obstacle", 4, 2.7, 0), ("cp",))
        + S(8, 0, ("shield", 4, 0))
        + HONEY()
        + S(8, 0, ("cp",))
        + GAP(1)
        + S(8, 10, ("water", 2.2, -3.0, 2.0, 3.2), ("cp",))
        + S(8, 10)
        + S(8, 10, ("cp",), ("bazooka", 4, 2.4))
        + FORK(1)
        + S(8, 0, ("wall", 1.5, -3.1), ("boost", 5, 2.4))
        + S(8, -10, ("cp",))
        + S(8, -10, ("ball", 4))
        + S(8, 0, ("obstacle", 4, -2.7, 1), ("cp",))
        + S(8, 0)
        + S(14, 0)
    )
    return Course("Level2", layout)


def snowfield():
    layout = (
        S(8, 0)
        + S(8, 0, ("hammer", 4, 0))
        + S(8, 0, ("wall", 1.5, -3.1))
        + S(8, 14, ("cp",), ("boost", 4, 2.4))
        + S(8, 14, ("obstacle", 4, -2.7, 0))
        + S(8, 0, ("ball", 4))
        + S(8, -14, ("cp",))
        + S(8, -14, ("water", 2.2, 3.0, 2.0, 3.2))
        + S(8, 0, ("pusher", 4, -1), ("cp",))
        + S(8, 0, ("obstacle", 4, 2.7, 1), ("shield", 4, -2.4))
        + FORK(1)
        + S(8, 0, ("bonus", 4), ("cp",), ("bazooka", 6, 0))
        + S(8, 0, ("jetpack", 4, -2.4))
        + HONEY()
        + S(8, 0, ("cp",))
        + GAP(-1)
        + S(8, -12, ("wall", 1.5, 3.1), ("cp",))
        + S(8, -12, ("cp",), ("star", 4, 0))
        + S(8, -12, ("ball", 4, -1, 1.3), ("starobj", 7, 0))
        + S(8, 0, ("obstacle", 4, -2.7, 0), ("cp",))
        + S(8, 12, ("water", 2.2, -3.0, 2.0, 3.2))
        + S(8, 12, ("cp",), ("rifle", 4, 0))
        + S(8, 12, ("pusher", 4, 1))
        + S(8, 0, ("wall", 1.5, -3.1), ("cp",))
        + FORK(-1)
        + S(8, 0, ("obstacle", 4, 2.7, 1))
        + S(8, 10, ("cp",))
        + S(8, 10, ("ball", 4, 1, 1.4))
        + S(8, 0, ("water", 2.2, 3.0, 2.0, 3.2), ("cp",))
        + S(8, -10)
        + S(8, -10, ("obstacle", 4, -2.7, 0), ("cp",))
        + S(8, 0)
        + S(14, 0)
    )
    return Course("Level3", layout)


# Each AI runner: colour, name, Speed, RotationSpeed, CheckPointDetectionThreshold, PathRandomization,
# LookingRangeForward, CheckForObstacles.
THEMES = {
    "Level1": {
        "seed": 11, "track": "#a3adf7", "track_side": "#8790d9", "rail": "race/RailMeadow", "ground": "#8fd16b",
        "sky": "#a3d6f7", "ball": "#ff4f6d", "obstacles": ["race/HayBale", "race/Crate"],
        "scenery": [tree, tree, bush], "density": 1, "clouds": 10,
        "ai": [("#4dbfff", "Bolt", 8.6, 3.0, 3.0, 1.2, 8, True),
               ("#f266bf", "Pip", 8.1, 2.6, 2.5, 1.0, 7, True),
               ("#7ad65c", "Zuzu", 9.2, 3.6, 3.5, 1.4, 9, True),
               ("#9466f2", "Mango", 7.7, 2.2, 2.2, 0.8, 6, False),
               ("#ffd23f", "Dash", 8.9, 3.3, 3.8, 1.6, 10, True)],
    },
    "Level2": {
        "seed": 22, "track": "#f2c38b", "track_side": "#d9a46a", "rail": "race/RailCanyon", "ground": "#e8b877",
        "sky": "#ffd6a3", "ball": "#3aa7ff", "obstacles": ["race/Barrel", "race/Boulder"],
        "scenery": [cactus, mesa, mesa, boulder], "density": 1, "clouds": 5,
        "ai": [("#3aa7ff", "Kiki", 8.8, 3.2, 3.2, 1.3, 8, True),
               ("#7ad65c", "Tofu", 8.0, 2.4, 2.6, 0.9, 7, True),
               ("#f266bf", "Bolt", 9.3, 3.8, 3.6, 1.5, 9.5, True),
               ("#ffffff", "Pip", 7.6, 2.1, 2.2, 0.8, 6.5, True),
               ("#9466f2", "Zuzu", 8.5, 3.0, 3.9, 1.0, 8.5, False)],
    },
    "Level3": {
        "seed": 33, "track": "#fbe3f0", "track_side": "#e3b8cf", "rail": "race/RailCandy", "ground": "#eef6ff",
        "sky": "#dbe6ff", "ball": "#8ef29a", "obstacles": ["race/Snowman", "race/GiftBox"],
        "scenery": [pine, pine, candy_cane, gumdrop, snow_mound], "density": 1, "clouds": 6,
        "ai": [("#ff3b4f", "Mango", 8.7, 3.1, 3.0, 1.2, 8, True),
               ("#3aa7ff", "Dash", 8.2, 2.7, 2.4, 1.0, 7.5, True),
               ("#7ad65c", "Kiki", 9.4, 3.9, 3.4, 1.4, 10, True),
               ("#ffd23f", "Tofu", 7.8, 2.3, 2.8, 0.9, 6, True),
               ("#9466f2", "Pip", 8.9, 3.4, 3.8, 1.0, 9, False)],
    },
}

COMMENTS = {
    "Level1": "Level 1, the meadow: a lavender track with pink rails winding through green grass and trees.",
    "Level2": "Level 2, the canyon: a sandstone track with terracotta rails between red rock towers and cacti.",
    "Level3": "Level 3, the candy snowfield: a pink-white track with candy rails between pines, canes and gumdrops.",
}

BODY = """
The race: the course (track, rails, the Path whose children are the path points, hazards, start and finish), the
scenery, the player's runner and five AI runners at the start line, the race camera with the touch area and the
ranking display, the Race object with RacePositionCtrl, then the level UI and, last, the managers."""


def main():
    parser = argparse.ArgumentParser(description="Writes the race's templates and level scenes.")
    parser.add_argument("--out", help="folder to write the content into (default: the tree's content/)")
    args = parser.parse_args()
    missing = content.unregistered_classes()
    if missing:
        print("make_courses: no ENGINE_REGISTER under %s for %s; the content would not load"
              % (os.path.join(content.ROOT, "game"), ", ".join(missing)), file=sys.stderr)
        return 1
    if args.out:
        content.OUT = os.path.abspath(args.out)
    looks.write_all()
    runners.write_all()
    pieces.write_all()
    powerups.write_templates()
    obstacle_templates()
    rail_variants()
    screens.write_all()
    for make in (meadow, canyon, snowfield):
        c = make()
        n = len(c.points)
        assert 30 <= n <= 60, (c.name, n)
        for i in range(n - 1):
            d = math.dist(c.points[i], c.points[i + 1])
            assert 6 - 1e-6 <= d <= 10 + 1e-6 or i == n - 2, (c.name, i, d)
        assert math.dist(c.points[-2], c.points[-1]) > 7
        theme = dict(THEMES[c.name])
        theme["kept"] = courses.kept_parts(c.name)
        level_scene(c.name, c, theme, COMMENTS[c.name] + BODY)
        print("%s: %d path points, %.0f units, about %.0f s at speed 9" % (c.name, n, c.length(), c.length() / 9))
    pickups_demo()
    demos_ai.state_machine_demo()
    return 0


def pickups_demo():
    """The demo scene of pick-ups ("PowerUps"): a short course in the meadow's colours with every pick-up in a row."""
    c = Course("PowerUps", powerups.demo_layout(S, run))
    # The AI runners start behind the player's runner, which takes the pick-ups on the racing line first.
    theme = dict(THEMES["Level1"], seed=44, kept=courses.kept_parts("Level1"), extras=powerups.demo_extras(c),
                 adaptive=False,
                 grid=[(-2.6, -6.2), (0, -6.6), (2.6, -6.2), (-1.3, -7.7), (1.3, -7.7)])
    level_scene(c.name, c, theme, """
The demo scene of pick-ups: a short course with every power-up and weapon, raced like a level (the runners, the
camera and the level's UI are those of the courses; the AI runners start behind the player's runner): jetpacks
that land on ground, a boost beside a sentry whose bazooka fires across the track, a star and a StarObj, a
trampoline across a gap, a shield in front of a sentry's rifle fire, another star and a bazooka, hammers, rifles,
and a jetpack whose flight ends over the second gap.""" + BODY)
    print("%s: %d path points, %.0f units" % (c.name, len(c.points), c.length()))


if __name__ == "__main__":
    sys.exit(main())
