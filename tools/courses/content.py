"""Small builders for the content files: objects, behaviours and the few value shapes the loader reads.

Every builder returns plain dicts and lists that json.dump writes as the scene and template format of
docs/content-format.md. Numbers are rounded so that the files stay readable and diff well.
"""

import json
import math
import os
import subprocess

ROOT = os.path.normpath(os.path.join(os.path.dirname(__file__), "..", ".."))
CONTENT = os.path.join(ROOT, "content")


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

# The character looks and the race camera (game/race, game/camera).
LOOKS_AND_CAMERA_CLASSES = {"RandomizableCharacter", "RaceRoster", "CameraAutoSwitch", "CameraSpeedBehavior",
                            "CameraSwitcher", "RaceCameraCtrl", "NameTagLayout"}


def game_classes():
    """Game behaviours whose code is in git: the loader refuses a file that names a class the build lacks, so the
    content only names the race's behaviours once they have landed. COURSES_ALL=1 names them all (for trying the
    content against work in progress)."""
    wanted = {"Player", "Controller", "GaugeCtrl", "GaugeSpawner", "RagdollCtrl", "ParticleSystemAutoDestroy",
              "Opponent", "PathCtrl", "CustomAIManager", "RacePositionCtrl", "FinishLineCtrl", "BlockObstacle",
              "PingPongTranslate", "ShakeObject", "WinConfetti"}
    wanted |= LOOKS_AND_CAMERA_CLASSES
    if os.environ.get("COURSES_ALL") == "1":
        return wanted
    if os.environ.get("COURSES_CLASSES"):
        return wanted & set(os.environ["COURSES_CLASSES"].split(","))
    try:
        out = subprocess.run(["git", "-C", ROOT, "ls-files", "game"], capture_output=True, text=True,
                             check=True).stdout
    except (OSError, subprocess.CalledProcessError):
        return set()
    have = {os.path.splitext(os.path.basename(p))[0] for p in out.split() if p.endswith(".cpp")}
    return wanted & have


CLASSES = game_classes()


def has(cls):
    return cls in CLASSES


def game(cls, **fields):
    """A race behaviour, or None while its class has not landed."""
    return beh(cls, **fields) if has(cls) else None


def behaviours(*items):
    """The non-empty behaviours, in order."""
    return [b for b in items if b]


# -- writing ----------------------------------------------------------------------------------------------------

def dumps(value, indent=0, width=118):
    """JSON with short lists and objects kept on one line, so that the files read like hand-written ones."""
    one = json.dumps(value, ensure_ascii=False)
    if len(one) + indent <= width or not isinstance(value, (list, dict)) or not value:
        return one
    pad = " " * (indent + 2)
    if isinstance(value, list):
        inner = (",\n").join(pad + dumps(v, indent + 2, width) for v in value)
        return "[\n" + inner + "\n" + " " * indent + "]"
    inner = (",\n").join(pad + json.dumps(k) + ": " + dumps(v, indent + 2 + len(json.dumps(k)) + 2 - 2, width)
                         for k, v in value.items())
    return "{\n" + inner + "\n" + " " * indent + "}"


def write(rel, value, comment):
    path = os.path.join(CONTENT, rel)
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
