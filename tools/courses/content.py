"""Small builders for the content files: objects, behaviours and the few value shapes the loader reads.

Every builder returns plain dicts and lists that json.dump writes as the scene and template format of
docs/content-format.md. Numbers are rounded so that the files stay readable and diff well.
"""

import json
import math
import os
import re

ROOT = os.path.normpath(os.path.join(os.path.dirname(__file__), "..", ".."))
# Where the generator reads the parts of the shipped level files it keeps (the Sun, the Environment).
CONTENT = os.path.join(ROOT, "content")
# Where write() puts the files: the content folder, or another one (make_courses.py --out, for checking).
OUT = CONTENT


def r(v, digits=3):
    """A number (or a list of them) rounded for the file."""
    if isinstance(v, (list, tuple)):
        return [r(x, digits) for x in v]
    f = round(float(v), digits)
    if f == int(f):
        return int(f)
    return f


def obj(name, pos=None, rot=None, scale=None, tag=None, active=None, behaviours=None, children=None):
    o = {"name": name}
    if tag:
        o["tag"] = tag
    if active is not None:
        o["active"] = active
    if pos is not None and any(abs(c) > 1e-9 for c in pos):
        o["position"] = r(pos)
    if rot is not None and any(abs(c) > 1e-9 for c in rot):
        o["rotation"] = r(rot, 2)
    if scale is not None:
        if isinstance(scale, (int, float)):
            if abs(scale - 1) > 1e-9:
                o["scale"] = r(scale)
        elif any(abs(c - 1) > 1e-9 for c in scale):
            o["scale"] = r(scale)
    if behaviours:
        o["behaviours"] = behaviours
    if children:
        o["children"] = children
    return o


def copy(template, name=None, pos=None, rot=None, scale=None, tag=None, active=None, overrides=None,
         behaviours=None, children=None):
    """A copy of a template, with its root's pose replaced where given."""
    o = {"template": template}
    if name:
        o["name"] = name
    if tag:
        o["tag"] = tag
    if active is not None:
        o["active"] = active
    if pos is not None:
        o["position"] = r(pos)
    if rot is not None and any(abs(c) > 1e-9 for c in rot):
        o["rotation"] = r(rot, 2)
    if scale is not None:
        o["scale"] = r(scale) if isinstance(scale, (list, tuple)) else r(scale)
    if overrides:
        o["overrides"] = overrides
    if behaviours:
        o["behaviours"] = behaviours
    if children:
        o["children"] = children
    return o


def beh(cls, **fields):
    b = {"class": cls}
    if fields:
        b["fields"] = fields
    return b


def mesh(kind, colour, **extra):
    fields = {"mesh": kind, "colour": colour}
    fields.update(extra)
    return beh("MeshRenderer", **fields)


def box_collider(size=(1, 1, 1), center=(0, 0, 0), trigger=False):
    fields = {"isTrigger": trigger}
    if any(abs(s - 1) > 1e-9 for s in size):
        fields["size"] = r(size)
    if any(abs(c) > 1e-9 for c in center):
        fields["center"] = r(center)
    return beh("BoxCollider", **fields)


def ref(path):
    return {"object": path}


def tpl(name):
    return {"template": name}


# -- the classes the files may name -----------------------------------------------------------------------------

# The game's behaviours that the race content names. The loader refuses a file that names a class the build lacks,
# so a class joins this list when its code lands (ENGINE_REGISTER in a source under game/); the generator checks
# that on disk and refuses to write content that names a class the game does not register.
GAME_CLASSES = frozenset({
    "Player", "Controller", "GaugeCtrl", "GaugeSpawner", "RagdollCtrl", "ParticleSystemAutoDestroy", "Opponent",
    "PathCtrl", "CustomAIManager", "RacePositionCtrl", "FinishLineCtrl", "BlockObstacle", "PingPongTranslate",
    "ShakeObject", "WinConfetti", "RaceHud", "RaceEndRecord",
    # the character looks and the race camera (game/race, game/camera)
    "RandomizableCharacter", "RaceRoster", "CameraAutoSwitch", "CameraSpeedBehavior", "CameraSwitcher",
    "RaceCameraCtrl", "NameTagLayout",
    # the screens (screens.py)
    "CustomizableMainMenuView", "CustomizableGameView", "CustomizableSuccesView", "CustomizableFailureView",
    "CoinsTranslateAnim", "GameStateControlPanel", "DevelopmentOnly", "PuzzleGameView", "PuzzleSuccesView",
}) | frozenset({
    # the power-ups and weapons
    "Boost", "BoostCtrl", "Jetpack", "JetpackCtrl", "Trampoline", "TrampolineCtrl", "Shield", "ShieldCtrl", "Star",
    "StarCtrl", "FollowGO", "HammerCtrl", "RifleObj", "BulletSpawner", "Bullet", "BulletHeightCtrl", "BazookaBullet",
    "FXSpawner",
}) | frozenset({
    # the AI runners' difficulty and the touch helpers
    "OpponentDifficulty", "SmartRaycaster", "TapNamePick",
})


def registered_classes(root=ROOT):
    """The behaviour classes the game's sources register (ENGINE_REGISTER(Name) in a file under game/)."""
    found = set()
    for folder, _, files in os.walk(os.path.join(root, "game")):
        for name in files:
            if name.endswith((".cpp", ".h")):
                with open(os.path.join(folder, name), encoding="utf-8") as f:
                    found.update(re.findall(r"^\s*ENGINE_REGISTER\((\w+)\)", f.read(), flags=re.M))
    return found


def unregistered_classes(root=ROOT):
    """The declared classes that no source under game/ registers, sorted; empty when the content will load."""
    return sorted(GAME_CLASSES - registered_classes(root))


def has(cls):
    """True for a declared game class; a name missing from GAME_CLASSES is a mistake in the generator."""
    if cls not in GAME_CLASSES:
        raise KeyError("%s is not in GAME_CLASSES (tools/courses/content.py)" % cls)
    return True


def game(cls, **fields):
    """A race behaviour (one of GAME_CLASSES)."""
    has(cls)
    return beh(cls, **fields)


def behaviours(*items):
    """The non-empty behaviours, in order."""
    return [b for b in items if b]


# -- writing ----------------------------------------------------------------------------------------------------

def dumps(value, indent=0, width=118, lead=0):
    """JSON with short lists and objects kept on one line, so that the files read like hand-written ones. Nested
    lines step in by two spaces (`lead` is what stands before the value on its first line, a key): the files stay
    small, and the game reads them fast."""
    one = json.dumps(value, ensure_ascii=False)
    if len(one) + indent + lead <= width or not isinstance(value, (list, dict)) or not value:
        return one
    pad = " " * (indent + 2)
    if isinstance(value, list):
        inner = (",\n").join(pad + dumps(v, indent + 2, width) for v in value)
        return "[\n" + inner + "\n" + " " * indent + "]"
    inner = (",\n").join(pad + json.dumps(k) + ": " + dumps(v, indent + 2, width, len(json.dumps(k)) + 2)
                         for k, v in value.items())
    return "{\n" + inner + "\n" + " " * indent + "}"


def write(rel, value, comment):
    path = os.path.join(OUT, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    lines = ["// " + line if line else "//" for line in comment.strip("\n").split("\n")]
    text = "\n".join(lines) + "\n// Written by tools/courses/make_courses.py: change the script, not this file.\n"
    text += dumps(value) + "\n"
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


# -- geometry ---------------------------------------------------------------------------------------------------

def direction(yaw):
    """The unit forward (x, z) of a yaw in degrees (positive turns +Z towards +X)."""
    a = math.radians(yaw)
    return (math.sin(a), math.cos(a))


def right_of(yaw):
    a = math.radians(yaw)
    return (math.cos(a), -math.sin(a))


def yaw_of(dx, dz):
    return math.degrees(math.atan2(dx, dz))
