"""The courses: a centre line of path points with its features, turned into the track, rails, hazards,
runners, camera, scenery and the level's shared parts."""

import json
import math
import os
import random
import re

from content import (CONTENT, beh, box_collider, copy, direction, game, behaviours, has, mesh, obj, r, ref,
                     right_of, tpl, write, yaw_of)
import looks
import pieces
from pieces import WIDTH

import powerups

HALF = WIDTH / 2
SURFACE = -0.5            # the top of the track: respawn points are saved at this height
RAIL_OFFSET = HALF + 0.175  # the rails' centre line: their inner faces line the track's edge
FORK_SHIFT = 7.5          # how far the detour's points lie to the side of the shortcut
FORK_OUTER = RAIL_OFFSET + 6.3
RAIL_PIECE = 2.2          # longest rail piece
CHECKPOINT_HEIGHT = 22    # from below the track to above a jetpack's flight


# -- the layout language -------------------------------------------------------------------------------------------

def S(ds, turn=0, *features):
    """One segment to the next path point: turn by `turn` degrees, then run `ds` units. Features sit on it."""
    return [("seg", ds, turn, list(features))]


def run(n, ds, turn=0):
    return [("seg", ds, turn, []) for _ in range(n)]


def FORK(side, *features):
    """A fork: the run-up (10 units, with the ChoicePath volume 7 units before the fork point), then a detour of
    two path points off to `side` (+1 right, -1 left) beside a straight shortcut of 21.5 units."""
    return [("seg", 10, 0, [("choice", 3)] + list(features)), ("fork", side)]


def HILL(height):
    """A climb and a drop: a 9.5-unit ramp up by `height`, 8 units on top, a 9.5-unit ramp back down. Straight,
    with nothing on it but checkpoints."""
    return [("seg", 9.5, 0, [("hill", "up", height)]), ("seg", 8, 0, [("hill", "top", height)]),
            ("seg", 9.5, 0, [("hill", "down", height)])]


def HONEY():
    """A straight segment whose middle 6 units are a tile floor of honey blocks over a honey pit."""
    return [("seg", 8, 0, [("honey",)])]


class Course:
    def __init__(self, name, layout):
        self.name = name
        self.base = [(0.0, 8.0)]    # centre line: path point positions, the shortcut at forks
        self.seg_yaw = []           # heading of segment i (from point i to i + 1)
        self.turns = [0.0]          # the turn at each point
        self.features = []          # (segment, feature)
        self.forks = []             # (k, side): path points k+1 and k+2 are the detour
        yaw = 0.0
        for item in layout:
            kind = item[0]
            if kind == "seg":
                _, ds, turn, feats = item
                yaw += turn
                self.turns[-1] = turn
                self._advance(ds, yaw)
                for f in feats:
                    self.features.append((len(self.seg_yaw) - 1, f))
            elif kind == "fork":
                k = len(self.base) - 1
                self.forks.append((k, item[1]))
                self.turns[-1] = 0
                for ds in (6, 9.5, 6):
                    self._advance(ds, yaw)
                    self.turns[-1] = 0
        self.hills = {seg: (f[1], f[2]) for seg, f in self.features if f[0] == "hill"}
        for seg, (kind, _) in self.hills.items():
            others = [f[0] for s, f in self.features if s == seg and f[0] not in ("hill", "cp")]
            assert not others, (name, "segment %d is on a hill and carries %s" % (seg, others))
            assert kind == "up" or abs(self.turns[seg]) < 1e-9, (name, "a hill turns at point %d" % seg)
        self.points = list(self.base)
        for k, side in self.forks:
            for j, along in ((k + 1, 6), (k + 2, 15.5)):
                self.points[j] = self.at(k, along, side * FORK_SHIFT)[:2]

    def _advance(self, ds, yaw):
        x, z = self.base[-1]
        dx, dz = direction(yaw)
        self.base.append((x + dx * ds, z + dz * ds))
        self.seg_yaw.append(yaw)
        self.turns.append(0.0)

    def at(self, seg, along, lateral=0.0):
        """(x, z, yaw) `along` units after point `seg` on its segment and `lateral` units to its right."""
        yaw = self.seg_yaw[min(seg, len(self.seg_yaw) - 1)]
        x, z = self.base[min(seg, len(self.base) - 1)]
        dx, dz = direction(yaw)
        rx, rz = right_of(yaw)
        return (x + dx * along + rx * lateral, z + dz * along + rz * lateral, yaw)

    def point_yaw(self, i):
        """The facing saved at path point i: along the segment that leaves it (to the next point)."""
        if i < len(self.points) - 1:
            x0, z0 = self.points[i]
            x1, z1 = self.points[i + 1]
            return yaw_of(x1 - x0, z1 - z0)
        return self.seg_yaw[-1]

    def length(self):
        return sum(math.dist(self.points[i], self.points[i + 1]) for i in range(len(self.points) - 1))

    def elevation(self, seg, along):
        """How high the track's top lies above the flat track `along` units after point `seg`, and its slope."""
        if seg not in self.hills:
            return 0.0, 0.0
        kind, h = self.hills[seg]
        length = math.dist(self.base[seg], self.base[seg + 1])
        u = max(0.0, min(1.0, along / length))
        if kind == "up":
            return h * u, h / length
        if kind == "down":
            return h * (1 - u), -h / length
        return h, 0.0

    def point_elevation(self, i):
        if i < len(self.seg_yaw) and i in self.hills:
            return self.elevation(i, 0)[0]
        if i > 0 and i - 1 in self.hills:
            return self.elevation(i - 1, 1e9)[0]
        return 0.0

    def elevation_at(self, x, z):
        """The elevation and slope under (x, z) (on the track or beside it): that of the nearest segment."""
        best, found = None, (0.0, 0.0)
        for seg in range(len(self.base) - 1):
            (ax, az), (bx, bz) = self.base[seg], self.base[seg + 1]
            dx, dz = bx - ax, bz - az
            L2 = dx * dx + dz * dz
            u = max(0.0, min(1.0, ((x - ax) * dx + (z - az) * dz) / L2)) if L2 else 0.0
            d = math.dist((x, z), (ax + dx * u, az + dz * u))
            if best is None or d < best - 1e-9:
                best, found = d, self.elevation(seg, u * math.sqrt(L2))
        return found

    def in_fork(self, seg):
        return any(k <= seg < k + 3 for k, _ in self.forks)


def check_clear_of_itself(course):
    """Refuses a layout that bends back onto itself: points well apart along the course must lie well apart on the
    ground too (two track widths and a fork pad), or the rails and scenery of one stretch would cut the other."""
    pts = course.base
    for i in range(len(pts)):
        for j in range(i + 5, len(pts)):
            d = math.dist(pts[i], pts[j])
            assert d > 2 * FORK_OUTER + 4, (course.name, "points %d and %d are only %.1f apart" % (i, j, d))


# -- building the scene ----------------------------------------------------------------------------------------------

def track_box(name, x, z, yaw, width, length, colour):
    return obj(name, pos=(x, SURFACE - 0.5, z), rot=(0, yaw, 0), scale=(width, 1, length), tag="Ground",
               behaviours=[mesh("box", colour), box_collider()])


def hill_box(name, course, seg, colour):
    """The track of a hill segment: a block whose top runs from the elevation at the segment's start to that at its
    end, as thick as the hill is high plus one, so that it looks solid down to the flat track's level."""
    (x0, z0), (x1, z1) = course.base[seg], course.base[seg + 1]
    length = math.dist(course.base[seg], course.base[seg + 1])
    e0 = course.elevation(seg, 0)[0]
    e1 = course.elevation(seg, length)[0]
    h = course.hills[seg][1]
    thick = 1 + h
    a = math.atan2(e1 - e0, length)
    yaw = course.seg_yaw[seg]
    dx, dz = direction(yaw)
    # the middle of the top face, then half the thickness down along the face's normal
    forward = length / 2 + thick / 2 * math.sin(a)
    y = SURFACE + (e0 + e1) / 2 - thick / 2 * math.cos(a)
    return obj(name, pos=(x0 + dx * forward, y, z0 + dz * forward), rot=(-math.degrees(a), yaw, 0),
               scale=(WIDTH, thick, math.hypot(length, e1 - e0)), tag="Ground",
               behaviours=[mesh("box", colour), box_collider()])


def raised(course, pieces):
    """Pieces beside the track (rails, side markers) lifted and tilted with the hills they stand by."""
    for p in pieces:
        x, y, z = p["position"]
        e, slope = course.elevation_at(x, z)
        if not e and not slope:
            continue
        p["position"] = r((x, y + e, z))
        if slope:
            yaw = p.get("rotation", [0, 0, 0])[1]
            p["rotation"] = r((-math.degrees(math.atan(slope)), yaw, 0), 2)
    return pieces


# The back rail's line, 0.2 behind the start area. On tall phones the start camera stands 9.6 behind the player's
# runner (at z = -3.7) and sees the track from about z = -8 on: a rail there shows as a white band along the bottom
# of the screen. Two units farther back (one rail piece, so the side rails keep their places) it is out of sight.
START_BACK = -10.2
RAIL_HEIGHT = 0.6         # below the AI's rays (cast from the runner's middle, 0.8 above the surface)
MARKER_OFFSET = 15        # the side markers' line: beyond any runner's forward ray from the track
MARKER_FORK = FORK_OUTER + 11


def rail_pieces(prefix, a, b, template, start_index, height=RAIL_HEIGHT, thickness=0.35):
    """Rail pieces from a to b ((x, z) points), each at most RAIL_PIECE long."""
    length = math.dist(a, b)
    if length < 0.05:
        return []
    n = max(1, math.ceil(length / RAIL_PIECE))
    piece = length / n
    yaw = yaw_of(b[0] - a[0], b[1] - a[1])
    out = []
    for i in range(n):
        t = (i + 0.5) / n
        x = a[0] + (b[0] - a[0]) * t
        z = a[1] + (b[1] - a[1]) * t
        out.append(copy(template, name="%s %d" % (prefix, start_index + len(out) + 1),
                        pos=(x, SURFACE + height / 2, z), rot=(0, yaw, 0), scale=(thickness, height, piece - 0.06)))
    return out


def mitred(course, nodes, yaws, j, offset):
    """The point `offset` to the right of node j, mitred between the segments before and after it."""
    x, z = nodes[j]
    a = yaws[max(0, j - 1)]
    b = yaws[min(len(yaws) - 1, j)]
    half = (b - a) / 2
    mid = a + half
    rx, rz = right_of(mid)
    k = offset / max(0.5, math.cos(math.radians(half)))
    return (x + rx * k, z + rz * k)


class Builder:
    def __init__(self, course, theme):
        self.c = course
        self.t = theme
        self.rng = random.Random(theme["seed"])

    # the surface ----------------------------------------------------------------------------------------------
    def surface(self):
        c, t = self.c, self.t
        out = []
        col = t["track"]
        start = (0.0, START_BACK + 0.2)
        out.append(track_box("Start Area", 0, (start[1] + c.base[0][1]) / 2, 0, WIDTH, c.base[0][1] - start[1], col))
        honey = {seg for seg, f in c.features if f[0] == "honey"}
        for i in range(len(c.base) - 1):
            (x0, z0), (x1, z1) = c.base[i], c.base[i + 1]
            yaw = c.seg_yaw[i]
            length = math.dist(c.base[i], c.base[i + 1])
            gap = powerups.gap_track(c, i, col, track_box)
            if gap:
                out += gap
                continue
            if powerups.landing(c, i):
                out.append(powerups.landing_track("Track %d" % (i + 1), (x0 + x1) / 2, (z0 + z1) / 2, yaw, WIDTH,
                                                  length, col))
                continue
            if i in c.hills:
                out.append(hill_box("Track %d" % (i + 1), c, i, col))
                continue
            if i in honey:
                for name, a, b in (("Track %d a" % (i + 1), 0, 1), ("Track %d b" % (i + 1), 7, length)):
                    x, z, _ = c.at(i, (a + b) / 2)
                    out.append(track_box(name, x, z, yaw, WIDTH, b - a, col))
                continue
            out.append(track_box("Track %d" % (i + 1), (x0 + x1) / 2, (z0 + z1) / 2, yaw, WIDTH, length, col))
        for i, turn in enumerate(c.turns):
            if abs(turn) > 0.5 and 0 < i < len(c.base) - 1:
                x, z = c.base[i]
                out.append(obj("Bend %d" % (i + 1), pos=(x, SURFACE - 0.5, z), scale=(WIDTH, 0.5, WIDTH), tag="Ground",
                               behaviours=[mesh("cylinder", col), beh("MeshCollider", mesh="Cylinder")]))
        end = c.at(len(c.base) - 2, math.dist(c.base[-2], c.base[-1]) + 7)
        out.append(track_box("Finish Area", (c.base[-1][0] + end[0]) / 2, (c.base[-1][1] + end[1]) / 2, end[2],
                             WIDTH, 14, col))
        for n, (k, side) in enumerate(c.forks, 1):
            lat = side * (HALF - 0.5 + FORK_OUTER + 0.175) / 2
            x, z, yaw = c.at(k, (21.5 - 1.5) / 2, lat)
            out.append(track_box("Fork Pad %d" % n, x, z, yaw, FORK_OUTER + 0.175 - HALF + 0.5, 23, col))
        return obj("Track", children=out)

    # the rails ------------------------------------------------------------------------------------------------
    def rails(self):
        out = self.edge_lines("Rail", self.t["rail"], RAIL_OFFSET, FORK_OUTER, RAIL_HEIGHT, 0.35)
        c, t = self.c, self.t["rail"]
        # the back of the start area and the end of the run-out
        out += rail_pieces("Back Rail", (-RAIL_OFFSET, START_BACK), (RAIL_OFFSET, START_BACK), t, 0)
        ex, ez, eyaw = c.at(len(c.base) - 2, math.dist(c.base[-2], c.base[-1]) + 14.2)
        rx, rz = right_of(eyaw)
        out += rail_pieces("End Rail", (ex - rx * RAIL_OFFSET, ez - rz * RAIL_OFFSET),
                           (ex + rx * RAIL_OFFSET, ez + rz * RAIL_OFFSET), t, 0)
        # the islands between shortcut and detour: hedges, their tips tagged "Obstacle" for the AI to steer round
        for n, (k, side) in enumerate(c.forks, 1):
            lat = side * (HALF + 0.75)
            a = c.at(k, 5, lat)[:2]
            b = c.at(k, 15.5, lat)[:2]
            island = rail_pieces("Island %d" % n, a, b, t, 0, thickness=1.3)
            island[0]["tag"] = "Obstacle"
            # the tip stands taller than the hedge so that the AI's forward ray sees it
            island[0]["scale"][1] = 1.4
            island[0]["position"][1] = r(SURFACE + 0.7)
            out += island
        return obj("Rails", children=raised(c, out))

    def markers(self):
        """What the AI runners' side rays measure. The rails are kept below the rays: a forward ray that met a rail
        after an avoidance turn would hold the runner's homing paused while it ran into the rail, for good. These
        invisible triggers stand far out on both sides instead, short pieces, so that comparing the distances to
        the pieces hit on the right and on the left tells which side of the track a runner is on."""
        return obj("Side Markers", children=raised(self.c, self.edge_lines(
            "Marker", "race/SideMarker", MARKER_OFFSET, MARKER_FORK, 3, 0.3, piece_length=4)))

    def edge_lines(self, label_prefix, t, offset, fork_offset, height, thickness, piece_length=RAIL_PIECE):
        c = self.c
        start = (0.0, START_BACK + 0.2)
        end = c.at(len(c.base) - 2, math.dist(c.base[-2], c.base[-1]) + 14)[:2]
        nodes = [start] + c.base + [end]
        yaws = [0.0] + c.seg_yaw + [c.seg_yaw[-1]]
        out = []
        for side, label in ((-1, "Left"), (1, "Right")):
            line = []
            skip = set()
            fork_at = {}
            for k, s in c.forks:
                if s == side:
                    skip.update({k + 1, k + 2, k + 3})
                    fork_at[k] = s
            for j in range(len(nodes)):
                ci = j - 1   # index into the course's points
                if ci in skip:
                    continue
                if ci in fork_at:
                    # around the fork pad: out, along the detour's outer edge, back in
                    a = c.at(ci, -1.5 - (offset - RAIL_OFFSET), side * offset)[:2]
                    b = c.at(ci, -1.5 - (offset - RAIL_OFFSET), side * fork_offset)[:2]
                    d = c.at(ci, 21.5 + (offset - RAIL_OFFSET), side * fork_offset)[:2]
                    e = c.at(ci, 21.5 + (offset - RAIL_OFFSET), side * offset)[:2]
                    line += [a, b, d, e]
                    continue
                line.append(mitred(c, nodes, yaws, j, side * offset))
            pieces = []
            for a, b in zip(line, line[1:]):
                pieces += self.pieces("%s %s" % (label, label_prefix), a, b, t, len(pieces), height, thickness,
                                      piece_length)
            out += pieces
        return out

    @staticmethod
    def pieces(prefix, a, b, t, start, height, thickness, piece_length):
        global RAIL_PIECE
        keep = RAIL_PIECE
        RAIL_PIECE = piece_length
        try:
            return rail_pieces(prefix, a, b, t, start, height, thickness)
        finally:
            RAIL_PIECE = keep

    # the path -------------------------------------------------------------------------------------------------
    def path(self):
        c = self.c
        cps = {seg for seg, f in c.features if f[0] == "cp"}
        for k, _ in c.forks:
            cps.add(k + 3)
        last_allowed = len(c.points) - 3
        children = []
        for i, (x, z) in enumerate(c.points):
            kids = []
            if i in cps and 0 < i <= last_allowed:
                # tall: a runner flying over on a jetpack counts it too
                kids.append(copy("race/CheckPoint", name="CheckPoint", pos=(0, CHECKPOINT_HEIGHT / 2 - 1.5, 0),
                                 scale=(WIDTH + 0.5, CHECKPOINT_HEIGHT, 1)))
            children.append(obj("Point %02d" % i, pos=(x, c.point_elevation(i), z), rot=(0, c.point_yaw(i), 0),
                                children=kids))
        return obj("Path", children=children)

    # hazards and helpers --------------------------------------------------------------------------------------
    def features(self):
        c, t = self.c, self.t
        out = {"Walls": [], "Water": [], "Balls": [], "Pushers": [], "Obstacles": [], "Helpers": [], "Tiles": []}
        count = {}

        def name(kind):
            count[kind] = count.get(kind, 0) + 1
            return "%s %d" % (kind, count[kind])

        for seg, f in c.features:
            kind = f[0]
            if kind == "wall":
                x, z, yaw = c.at(seg, f[1], f[2])
                # 2.2 wide, from 2 units off the centre line to the rail: a runner reappearing at a path point
                # and heading for its next target never runs into it again on the way
                out["Walls"].append(copy("race/Wall", name=name("Wall"), pos=(x, SURFACE + 1.0, z), rot=(0, yaw, 0),
                                         scale=(0.74, 1, 1)))
            elif kind == "water":
                _, along, lat, w, l = f
                x, z, yaw = c.at(seg, along, lat)
                out["Water"].append(copy("race/WaterPool", name=name("Pool"), pos=(x, SURFACE + 0.5, z),
                                         rot=(0, yaw, 0), scale=(w, 1, l), overrides=t.get("water_overrides")))
            elif kind == "ball":
                _, along = f[:2]
                flip = len(f) > 2 and f[2] < 0
                x, z, yaw = c.at(seg, along)
                ov = {"Ball/Skin": {"MeshRenderer": {"colour": t["ball"]}}}
                if len(f) > 3 and has("PingPongTranslate"):
                    ov["Ball"] = {"PingPongTranslate": {"secondMovementDuration": f[3], "firstMovementDuration": f[3]}}
                out["Balls"].append(copy("race/BallLane", name=name("Ball Lane"), pos=(x, SURFACE + 0.5, z),
                                         rot=(0, yaw + (180 if flip else 0), 0), overrides=ov))
            elif kind == "pusher":
                _, along, side = f
                x, z, yaw = c.at(seg, along)
                out["Pushers"].append(copy("race/Pusher", name=name("Pusher"), pos=(x, SURFACE + 0.5, z),
                                           rot=(0, yaw + (0 if side > 0 else 180), 0)))
            elif kind == "obstacle":
                _, along, lat = f[:3]
                which = f[3] if len(f) > 3 else 0
                x, z, yaw = c.at(seg, along, lat)
                tname = t["obstacles"][which % len(t["obstacles"])]
                # turned by the theme's angle, give or take its spread, and scaled by the theme
                turn, spread = t.get("obstacle_turn", (0, 20))
                size = t.get("obstacle_scale")
                out["Obstacles"].append(copy(tname, name=name("Obstacle"), pos=(x, SURFACE, z),
                                             rot=(0, yaw + turn + self.rng.uniform(-spread, spread), 0),
                                             scale=(size, size, size) if size else None))
            elif kind == "bonus":
                x, z, yaw = c.at(seg, f[1])
                out["Helpers"].append(copy("race/BonusHelper", name=name("Bonus Helper"), pos=(x, 0.5, z),
                                           rot=(0, yaw, 0), scale=(WIDTH, 3, 1)))
            elif kind == "choice":
                x, z, yaw = c.at(seg, f[1])
                out["Helpers"].append(copy("race/ChoicePath", name=name("Choice Path"), pos=(x, 0.5, z),
                                           rot=(0, yaw, 0), scale=(WIDTH, 3, 1)))
            elif kind == "honey":
                out["Tiles"].append(self.honey_patch(seg, name("Tile Floor")))
        return obj("Hazards", children=[obj(k, children=v) for k, v in out.items() if v])

    def honey_patch(self, seg, label):
        c, t = self.c, self.t
        x, z, yaw = c.at(seg, 4)
        blocks = []
        for row in range(4):
            for col in range(5):
                blocks.append(copy("race/HoneyBlock", name="Block %d.%d" % (row + 1, col + 1),
                                   pos=(-3.2 + 1.6 * col, -0.3, -2.25 + 1.5 * row)))
        return obj(label, pos=(x, SURFACE, z), rot=(0, yaw, 0), children=[
            copy("race/TileFloor", name="Tile Volume", pos=(0, -0.5, 0), scale=(WIDTH, 4, 6.6)),
            obj("Blocks", children=blocks),
            # what a runner falls into when a block gives way: honey, which counts as water
            obj("Honey Pit", tag="Water", pos=(0, -0.85, 0), behaviours=[box_collider((WIDTH, 0.5, 6), trigger=True)]),
            obj("Pit Goo", pos=(0, -0.85, 0), scale=(WIDTH, 0.3, 6), behaviours=[mesh("box", "#e89a1c")]),
            obj("Pit Side L", pos=(-HALF - 0.1, -0.5, 0), scale=(0.2, 1, 6), behaviours=[mesh("box", t["track_side"])]),
            obj("Pit Side R", pos=(HALF + 0.1, -0.5, 0), scale=(0.2, 1, 6), behaviours=[mesh("box", t["track_side"])]),
        ])

    # runners --------------------------------------------------------------------------------------------------
    def runners(self):
        t = self.t
        y = SURFACE + 0.82
        player = copy("race/PlayerRunner", name="Player", pos=(0, y, -3.7), overrides=(
            {"": {"Player": {"Path": ref("Course/Path")}}} if has("Player") else None))
        ais = []
        grid = t.get("grid", [(-2.6, -1.5), (0, -1.5), (2.6, -1.5), (-2.6, -3.7), (2.6, -3.7)])
        for n, ((x, z), ai) in enumerate(zip(grid, t["ai"]), 1):
            colour, label, speed, turn, thr, spread, look, obstacles = ai
            ov = {"Tag Arrow": {"MeshRenderer": {"colour": colour}},
                  "PlayerSkin/Body": {"MeshRenderer": {"colour": colour}},
                  "PlayerSkin/Sleeves": {"MeshRenderer": {"colour": colour}},
                  "PlayerSkin/Backpack": {"MeshRenderer": {"colour": colour}}}
            root = {}
            if has("Opponent"):
                root["Opponent"] = {"Path": ref("Course/Path"), "Speed": speed, "RotationSpeed": turn,
                                    "CheckPointDetectionThreshold": thr, "PathRandomization": spread,
                                    "LookingRangeForward": look, "CheckForObstacles": obstacles}
            if has("CustomAIManager"):
                root["CustomAIManager"] = {"PlayerColor": colour, "LookingRangeForward": look}
            if root:
                ov[""] = root
            ais.append(copy("race/AiRunner", name="AI %d" % n, pos=(x, y, z), overrides=ov))
        return obj("Runners", children=[player] + ais)

    # scenery --------------------------------------------------------------------------------------------------
    def clear_of_track(self, x, z, margin):
        c = self.c
        pts = [(0.0, -8.0)] + c.base + [c.at(len(c.base) - 2, math.dist(c.base[-2], c.base[-1]) + 14)[:2]]
        for a, b in zip(pts, pts[1:]):
            ax, az = a
            bx, bz = b
            dx, dz = bx - ax, bz - az
            L2 = dx * dx + dz * dz
            u = max(0.0, min(1.0, ((x - ax) * dx + (z - az) * dz) / L2)) if L2 else 0
            if math.dist((x, z), (ax + dx * u, az + dz * u)) < margin:
                return False
        for k, side in c.forks:
            for along in range(-2, 23, 3):
                px, pz, _ = c.at(k, along, side * (FORK_OUTER / 2 + 2))
                if math.dist((x, z), (px, pz)) < FORK_OUTER / 2 + margin - 2:
                    return False
        return True

    def scenery(self):
        c, t, rng = self.c, self.t, self.rng
        out = []
        pts = c.base
        total = len(pts)
        for i in range(-2, total + 2):
            for side in (-1, 1):
                for _ in range(t["density"]):
                    seg = max(0, min(len(c.seg_yaw) - 1, i))
                    along = rng.uniform(0, 8) + (i - seg) * 8
                    lat = side * rng.uniform(HALF + 3, HALF + 22)
                    x, z, _ = c.at(seg, along, lat)
                    if not self.clear_of_track(x, z, HALF + 2.2):
                        continue
                    kind = rng.choice(t["scenery"])
                    out.append(kind(len(out) + 1, x, z, rng))
        for n in range(t.get("clouds", 0)):
            seg = rng.randrange(len(c.seg_yaw))
            x, z, _ = c.at(seg, rng.uniform(0, 8), rng.choice((-1, 1)) * rng.uniform(8, 40))
            out.append(copy("backdrop/Cloud", name="Cloud %d" % (n + 1), pos=(x, rng.uniform(14, 24), z),
                            scale=r(rng.uniform(1.3, 2.4))))
        xs = [p[0] for p in pts]
        zs = [p[1] for p in pts]
        cx, cz = (min(xs) + max(xs)) / 2, (min(zs) + max(zs)) / 2
        size = max(max(xs) - min(xs), max(zs) - min(zs)) + 200
        ground = obj("Ground", pos=(cx, -1.5, cz), scale=(size / 10, 1, size / 10),
                     behaviours=[mesh("plane", t["ground"], castShadows=False)])
        # Whatever leaves the track and falls (knocked over a rail, off a fork pad) lands in this "water" far below
        # and reappears at its last respawn point, instead of falling for ever. A runner that crashed through a
        # wall falls through it without reacting: it is not racing then.
        net = obj("Safety Net", tag="Water", pos=(cx, -9, cz),
                  behaviours=[box_collider((size, 4, size), trigger=True)])
        return obj("Scenery", children=[ground, net] + out)

    def start_and_finish(self):
        c = self.c
        last = len(c.base) - 2
        fx, fz, fyaw = c.at(last, 4)
        return [
            copy("race/StartLine", pos=(0, 0, 0)),
            copy("race/FinishLine", pos=(fx, SURFACE + 0.5, fz), rot=(0, fyaw, 0)),
            copy("race/CountDown", pos=(0, 2.6, 10)),
        ]

    def course(self):
        return obj("Course", children=[self.surface(), self.rails(), self.markers(), self.path(), self.features()]
                   + self.start_and_finish())


# -- the level scene ---------------------------------------------------------------------------------------------

def kept_parts(level):
    """The parts of the shipped level file that stay: the Sun and the Environment (each level has its own)."""
    path = os.path.join(CONTENT, "scenes", "%s.json" % level)
    with open(path, encoding="utf-8") as f:
        text = f.read()
    data = json.loads(re.sub(r"^\s*//.*$", "", text, flags=re.M))
    return {o["name"]: o for o in data["objects"] if o.get("name") in ("Sun", "Environment")}


def level_scene(level, course, theme, comment):
    b = Builder(course, theme)
    kept = theme["kept"]
    ranking = game("RacePositionCtrl",
                   Player=ref("Runners/Player"),
                   Enemies=[ref("Runners/AI %d" % n) for n in range(1, 6)],
                   PositionText=ref("Camera Rig/Main Camera/Ranking/Position Text"),
                   ProgressionObj=ref("Camera Rig/Main Camera/Progress Bar/Marker"),
                   Path=ref("Course/Path"))
    objects = [
        {"template": "Remote"},
        kept["Sun"],
        kept["Environment"],
        b.course(),
        b.scenery(),
        b.runners(),
    ] + powerups.course_items(course) + theme.get("extras", []) + [
        copy("race/RaceCameraRig", overrides=dict(
            {"Main Camera": {"Camera": {"clearColour": theme["sky"]}}},
            **pieces.race_camera_overrides("Runners/Player"))),
        looks.name_tags(),
        obj("Race", behaviours=behaviours(ranking, looks.roster(), game("RaceEndRecord"))),
    ] + ([
        # How hard the AI runners race, from the player's last places (stored across runs); samples leave the
        # player's record alone.
        obj("AI Difficulty", behaviours=[game("OpponentDifficulty")]),
    ] if theme.get("adaptive", True) else []) + [
        # Development builds: a tap on a runner or a pick-up shows its name.
        obj("Tap Pick", behaviours=[game("DevelopmentOnly"), beh("TapController", m_InputType="PIXEL"),
                                    game("SmartRaycaster"), game("TapNamePick")]),
        {"template": "LevelUI"},
        {"template": "ui/DebugPanel"},
        {"template": "LevelManagers"},
    ]
    write("scenes/%s.json" % level, {"objects": objects}, comment)
