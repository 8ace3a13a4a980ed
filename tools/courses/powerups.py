"""Power-ups and weapons: the pick-up, power-up, weapon and projectile templates under content/templates/race/, the
runner animations they play, their places on a course (layout features handled here), the gaps in the track they
fly and jump over, and the demo scene of pick-ups.

Layout features (in a segment's features, see docs/courses.md):
    ("boost", along, lateral)  ("jetpack", ...)  ("trampoline", ...)  ("shield", ...)  ("star", ...)
    ("starobj", ...)  ("hammer", ...)  ("rifle", ...)  ("bazooka", ...)
    ("gap", along, side)        a hole over half the track from `along` to the segment's end, water below
GAP(side) is a 10-unit segment with a gap on `side` and a trampoline before it aimed across, followed by two
10-unit segments of landing ground tagged "Ground " (with its trailing blank).
"""

import math

from content import beh, box_collider, copy, game, behaviours, mesh, obj, r, ref, tpl, write

SURFACE = -0.5
WIDTH = 8

KINDS = ("boost", "jetpack", "trampoline", "shield", "star", "starobj", "hammer", "rifle", "bazooka")

PICKUP_TEMPLATE = {
    "boost": "race/BoostPickUp", "jetpack": "race/JetpackPickUp", "trampoline": "race/TrampolinePickUp",
    "shield": "race/ShieldPickUp", "star": "race/StarPickUp", "starobj": "race/StarObj",
    "hammer": "race/HammerSpot", "rifle": "race/RiflePickUp", "bazooka": "race/BazookaPickUp",
}

CLASSES = {"Boost", "BoostCtrl", "Jetpack", "JetpackCtrl", "Trampoline", "TrampolineCtrl", "Shield", "ShieldCtrl",
           "Star", "StarCtrl", "FollowGO", "HammerCtrl", "RifleObj", "BulletSpawner", "Bullet", "BulletHeightCtrl",
           "BazookaBullet", "FXSpawner"}


def GAP(side=-1):
    return [("seg", 10, 0, [("trampoline", 1.5, side * 1.0), ("gap", 6.5, side)]),
            ("seg", 10, 0, [("landing",)]), ("seg", 10, 0, [("landing",)])]


# -- the runner's animations for the power-ups --------------------------------------------------------------------

def runner_states():
    """The states the power-ups play on a runner's model, in the clip form of runners.clip."""
    import runners
    run_len = 0.48
    q = run_len / 4
    legs = {
        "Rig/Leg L": {"rotation": [(0, (-38, 0, 0)), (2 * q, (38, 0, 0)), (run_len, (-38, 0, 0))]},
        "Rig/Leg R": {"rotation": [(0, (38, 0, 0)), (2 * q, (-38, 0, 0)), (run_len, (38, 0, 0))]},
    }
    bob = runners.bob_keys([(0, 0), (q, 0.08), (2 * q, 0), (3 * q, 0.08), (run_len, 0)])
    # arms held forward as if carrying a gun, or up with a hammer
    gun = runners.merge(bob, legs, {
        "": {"rotation": [(0, (8, 0, 0))]},
        "Rig/Arm L": {"rotation": [(0, (-80, 0, 20))]},
        "Rig/Arm R": {"rotation": [(0, (-85, 0, -15))]},
    })
    bazooka = runners.merge(bob, legs, {
        "": {"rotation": [(0, (8, 0, 0))]},
        "Rig/Arm L": {"rotation": [(0, (-150, 0, -20))]},
        "Rig/Arm R": {"rotation": [(0, (-150, 0, 20))]},
    })
    hammer = runners.merge(bob, legs, {
        "": {"rotation": [(0, (9, 0, 0))]},
        "Rig/Arm L": {"rotation": [(0, (-160, 0, -10)), (2 * q, (-120, 0, -10)), (run_len, (-160, 0, -10))]},
        "Rig/Arm R": {"rotation": [(0, (-160, 0, 10)), (2 * q, (-120, 0, 10)), (run_len, (-160, 0, 10))]},
    })
    # legs dangling, arms out like wings, a gentle sway
    fly = {
        "": {"rotation": [(0, (20, 0, -4)), (0.6, (20, 0, 4)), (1.2, (20, 0, -4))]},
        "Rig/Arm L": {"rotation": [(0, (0, 0, -70)), (0.6, (0, 0, -80)), (1.2, (0, 0, -70))]},
        "Rig/Arm R": {"rotation": [(0, (0, 0, 70)), (0.6, (0, 0, 80)), (1.2, (0, 0, 70))]},
        "Rig/Leg L": {"rotation": [(0, (20, 0, -6)), (0.6, (30, 0, -6)), (1.2, (20, 0, -6))]},
        "Rig/Leg R": {"rotation": [(0, (30, 0, 6)), (0.6, (20, 0, 6)), (1.2, (30, 0, 6))]},
    }
    return [
        {"name": "flying jetpack", "clip": runners.clip(1.2, True, fly)},
        {"name": "run with hammer", "clip": runners.clip(run_len, True, hammer)},
        {"name": "metarig|Run with bazooka", "clip": runners.clip(run_len, True, bazooka)},
        {"name": "metarig|Run with Rifle", "clip": runners.clip(run_len, True, gun)},
        {"name": "Running with Rifle", "clip": runners.clip(run_len, True, gun)},
    ]


# -- templates ----------------------------------------------------------------------------------------------------

def unlit(kind, colour, **extra):
    return mesh(kind, colour, unlit=True, castShadows=False, receiveShadows=False, **extra)


def pickup(name, cls, field, target, icon, ring, comment):
    # The icon turns about its own vertical axis (AutoRotate) and the glow round it pulses (PingPongScaleTweener);
    # neither has a collider, so the pick-up's box stays still.
    root = obj(name.split("/")[-1], behaviours=behaviours(box_collider((1.3, 1.6, 1.3), center=(0, 0.3, 0)),
                                           game(cls, **{field: tpl(target)})),
               children=[
                   obj("Icon", pos=(0, 0.55, 0), children=icon,
                       behaviours=[beh("AutoRotate", rotation=[0, 150, 0], speed=[1, 1, 1])]),
                   obj("Ring", pos=(0, -0.48, 0), scale=(1.5, 0.02, 1.5), behaviours=[unlit("cylinder", ring)]),
                   obj("Glow", pos=(0, 0.55, 0), scale=1.3,
                       behaviours=[unlit("sphere", [1, 1, 1, 0.18]),
                                   beh("PingPongScaleTweener", _playOnCreate=True, _from=[1.3, 1.3, 1.3],
                                       _to=[1.6, 1.6, 1.6], _duration=0.6,
                                       Curve={"keys": [[0, 0, 0, 0], [1, 1, 0, 0]]})]),
               ])
    write("templates/%s.json" % name, root, comment + """
Its root stands 0.5 above the track (y = 0) with the solid box a runner collides with; the icon spins above it
and its glow pulses.""")


def effect(name, emitter, comment, auto=True, play=True):
    root = obj(name.split("/")[-1], behaviours=behaviours(beh("ParticleEffect", playOnCreate=play, emitter=emitter),
                                                          game("ParticleSystemAutoDestroy") if auto else None))
    write("templates/%s.json" % name, root, comment)
    return root


def arrow_icon(colour):
    return [obj("Shaft", pos=(0, -0.1, 0), scale=(0.22, 0.45, 0.22), behaviours=[mesh("box", colour)]),
            obj("Head", pos=(0, 0.32, 0), rot=(0, 45, 0), scale=(0.5, 0.35, 0.5), behaviours=[mesh("box", colour)])]


def jetpack_model():
    return [obj("Tank L", pos=(-0.17, 0, 0), scale=(0.26, 0.32, 0.26), behaviours=[mesh("capsule", "#c8ccd8")]),
            obj("Tank R", pos=(0.17, 0, 0), scale=(0.26, 0.32, 0.26), behaviours=[mesh("capsule", "#c8ccd8")]),
            obj("Band", scale=(0.6, 0.12, 0.3), behaviours=[mesh("box", "#ff5a36")])]


def gun_model(name, bazooka):
    if bazooka:
        parts = [obj("Tube", rot=(90, 0, 0), scale=(0.28, 0.6, 0.28), behaviours=[mesh("cylinder", "#4c7a3d")]),
                 obj("Sight", pos=(0, 0.2, 0.1), scale=(0.1, 0.12, 0.2), behaviours=[mesh("box", "#262842")]),
                 obj("Grip", pos=(0, -0.22, -0.1), scale=(0.1, 0.25, 0.12), behaviours=[mesh("box", "#262842")])]
    else:
        parts = [obj("Barrel", pos=(0, 0, 0.25), rot=(90, 0, 0), scale=(0.08, 0.4, 0.08),
                     behaviours=[mesh("cylinder", "#3b3f5c")]),
                 obj("Stock", pos=(0, -0.02, -0.25), scale=(0.14, 0.2, 0.5), behaviours=[mesh("box", "#8a5a2b")])]
    return obj(name, children=parts)


def star_icon(colour):
    return [obj("Point %d" % i, rot=(0, 0, 72 * i), scale=(0.2, 0.55, 0.14), behaviours=[mesh("box", colour)])
            for i in range(5)] + [obj("Core", scale=0.42, behaviours=[mesh("sphere", colour)])]


def hammer_object():
    """The hammer as it lies: HammerCtrl, its solid box and kinematic body; child 0 the model with its animator,
    whose child 0 is the head."""
    swing = {"name": "HammerHitting", "clip": {"length": 0.5, "loop": True, "tracks": [
        {"path": "", "rotation": [[0, [-20, 0, 0]], [0.25, [70, 0, 0]], [0.5, [-20, 0, 0]]]}]}}
    lying = {"name": "Lying", "clip": {"length": 2.4, "loop": True, "tracks": [
        {"path": "", "rotation": [[0, [0, 0, 0]], [0.6, [0, 90, 0]], [1.2, [0, 180, 0]], [1.8, [0, 270, 0]],
                                  [2.4, [0, 360, 0]]]}]}}
    head = obj("Head", pos=(0, 1.0, 0.0), behaviours=[box_collider((1.3, 0.9, 1.3), trigger=True)], children=[
        obj("Block", rot=(0, 0, 90), scale=(0.5, 0.45, 0.5), behaviours=[mesh("cylinder", "#8c95a8")]),
        obj("Band", rot=(0, 0, 90), scale=(0.54, 0.1, 0.54), behaviours=[mesh("cylinder", "#ff3b4f")]),
    ])
    model = obj("Hammer Model", pos=(0, -0.45, 0), behaviours=[beh("Animator", defaultState="Lying", states=[lying, swing])], children=[
        head,
        obj("Handle", pos=(0, 0.45, 0), scale=(0.1, 0.5, 0.1), behaviours=[mesh("cylinder", "#a8743e")]),
    ])
    return obj("Hammer", behaviours=behaviours(
        beh("RigidBody", isKinematic=True, useGravity=False),
        box_collider((1.3, 1.6, 1.3), center=(0, 0.3, 0)),
        game("HammerCtrl", SpeedMultiplier=1.25, UncollectedEffect=ref("Hammer Spot/Hammer/Sparkles"),
             FX=ref("Hammer Spot/Hammer/Taken FX"), HitFX=tpl("race/HammerHitFX"), Smasher=False)),
        children=[
            model,
            obj("Sparkles", pos=(0, 0.6, 0), behaviours=[beh("ParticleEffect", emitter={
                "preset": "confetti", "looping": True, "duration": 1, "rate": 8, "bursts": [], "speed": [0.3, 1],
                "gravity": [0, 0.5, 0], "lifetime": [0.6, 1.0], "size": [0.06, 0.1], "coneAngle": 90,
                "shapeRadius": 0.6, "startColors": ["#ffffff", "#ffd23f"]})]),
            obj("Taken FX", active=False, pos=(0, 0.6, 0), behaviours=[beh("ParticleEffect", emitter={
                "preset": "confetti", "bursts": [{"time": 0, "count": 40}], "speed": [2, 4], "lifetime": [0.5, 0.9]})]),
        ])


def write_templates():
    # pick-ups on the course
    pickup("race/BoostPickUp", "Boost", "BoostObj", "race/BoostPowerUp", arrow_icon("#ffb000"), "#ffd23f",
           "A boost pick-up: 5 s at 1.5 times the runner's speed.")
    pickup("race/JetpackPickUp", "Jetpack", "JetpackObj", "race/JetpackPowerUp", jetpack_model(), "#ff5a36",
           "A jetpack pick-up: 6 s of flight over everything; it lands on \"Ground\" or drops its runner.")
    pickup("race/TrampolinePickUp", "Trampoline", "Trajectory", "race/TrampolinePowerUp",
           [obj("Bed", scale=(0.9, 0.08, 0.9), behaviours=[mesh("cylinder", "#3aa7ff")]),
            obj("Frame", pos=(0, -0.05, 0), scale=(1.0, 0.06, 1.0), behaviours=[mesh("cylinder", "#ff6fa8")])],
           "#3aa7ff",
           "A trampoline pick-up: a moment later it throws its runner ahead and up (over a gap, onto \"Ground \").")
    pickup("race/ShieldPickUp", "Shield", "ShieldObj", "race/ShieldPowerUp",
           [obj("Bubble", scale=0.8, behaviours=[mesh("sphere", [0.4, 0.8, 1, 0.55])]),
            obj("Cross", scale=(0.5, 0.14, 0.14), behaviours=[mesh("box", "#ffffff")])], "#7ad7ff",
           "A shield pick-up: 5 s safe from hammers, stars, balls and bullets.")
    pickup("race/StarPickUp", "Star", "StarModeCollision", "race/StarPowerUp", star_icon("#ffd21f"), "#ffd21f",
           "A star pick-up: 5 s of star mode, knocking down every runner it touches.")
    pickup("race/RiflePickUp", "RifleObj", "Rifle", "race/RifleWeapon", [gun_model("Rifle", False)], "#9aa3b8",
           "A rifle pick-up: 4 s of shots straight ahead.")
    pickup("race/BazookaPickUp", "RifleObj", "Rifle", "race/BazookaWeapon", [gun_model("Bazooka", True)], "#4c7a3d",
           "A bazooka pick-up: 4 s of homing missiles that blast the runners they reach.")
    write("templates/race/StarObj.json", obj("StarObj", tag="StarObj", behaviours=[
        beh("SphereCollider", isTrigger=True, radius=0.9)], children=[
        obj("Icon", pos=(0, 0.55, 0), scale=0.6, children=star_icon("#fff3a0"),
            behaviours=[beh("AutoRotate", rotation=[0, 225, 0], speed=[1, 1, 1]),
                        beh("PingPongScaleTweener", _playOnCreate=True, _from=[0.6, 0.6, 0.6], _to=[0.75, 0.75, 0.75],
                            _duration=0.4)])]), """
A little star tagged "StarObj": a runner in star mode that touches it has 5 more seconds of it. A trigger; its
root 0.5 above the track.""")
    write("templates/race/HammerSpot.json", obj("Hammer Spot", children=[
        hammer_object(),
        obj("Taken Sign", active=False, pos=(0, 2.2, 0), behaviours=[
            beh("MeshText", text="SMASH!", size=0.5, colour="#ffd23f", outlineWidth=0.05, outlineColour="#b3261e",
                faceCamera=True)]),
    ]), """
A hammer lying on the course, in its group: child 0 the hammer (HammerCtrl, a solid box and a kinematic body;
child 0 of it the model with its animator, whose child 0 is the head), child 1 the sign that comes on when the
player's runner takes it.""")

    # power-ups held by the runners
    write("templates/race/BoostPowerUp.json", obj("Boost", behaviours=behaviours(game("BoostCtrl", SpeedMultiplier=1.5)),
        children=[obj("Flames", pos=(0, -0.3, -0.5), behaviours=[beh("ParticleEffect", emitter={
            "preset": "dust", "looping": True, "duration": 1, "rate": 30, "bursts": [], "speed": [1, 2],
            "direction": [0, 0.3, -1], "coneAngle": 20, "lifetime": [0.2, 0.4], "size": [0.15, 0.3],
            "startColors": ["#ffd23fcc", "#ff8c26cc"]})])]), """
The boost a runner holds: BoostCtrl (5 s at 1.5 times its speed) and flames behind its feet.""")
    write("templates/race/JetpackPowerUp.json", obj("Jetpack", behaviours=behaviours(
        game("JetpackCtrl"),
        # what meets the ground: from just above the feet to 0.35 below them
        box_collider((0.6, 0.5, 0.6), center=(0, -0.9, 0), trigger=True)), children=[
        obj("Pack", pos=(0, 0.15, -0.5), children=jetpack_model()),
        obj("Flames", pos=(0, -0.3, -0.5), behaviours=[beh("ParticleEffect", emitter={
            "preset": "dust", "looping": True, "duration": 1, "rate": 50, "bursts": [], "speed": [2, 4],
            "direction": [0, -1, 0], "coneAngle": 15, "lifetime": [0.2, 0.35], "size": [0.15, 0.3],
            "startColors": ["#ffd23fee", "#ff5a36ee"]})]),
    ]), """
The jetpack a runner holds: JetpackCtrl with the trigger that meets the ground just below the runner's feet, the
pack on its back and its flames.""")
    write("templates/race/TrampolinePowerUp.json", obj("Trampoline", behaviours=behaviours(
        game("TrampolineCtrl", JumpTime=0.1),
        # a solid pad under the feet: the landing reaches the controller through it
        box_collider((0.6, 0.1, 0.6), center=(0, -0.81, 0))), children=[
        obj("Marker", pos=(0, -0.7, 0.6), rot=(-32, 0, 0), children=[
            obj("Arrow", pos=(0, 0, 0.6), rot=(90, 0, 0), scale=(0.15, 0.6, 0.15),
                behaviours=[unlit("cylinder", "#3aa7ff")])]),
    ]), """
The trampoline a runner holds: TrampolineCtrl (the jump 0.1 s after it is taken), a solid pad under the feet, and
child 0 the aiming marker whose forward axis (32° up, straight ahead) is the jump's direction.""")
    write("templates/race/ShieldPowerUp.json", obj("Shield", children=[
        # small: the bubble is part of its runner's body, so hazards meet it as they meet the runner
        obj("Bubble", behaviours=behaviours(game("ShieldCtrl"), beh("SphereCollider", isTrigger=True, radius=0.95)),
            children=[obj("Skin", scale=2.2, behaviours=[unlit("sphere", [0.45, 0.85, 1, 0.28])])]),
    ]), """
The shield a runner holds: the root, and one level below it the bubble with ShieldCtrl and the trigger that
destroys bullets.""")
    write("templates/race/StarPowerUp.json", obj("Star Mode", tag="Star", behaviours=behaviours(
        game("StarCtrl", SpeedMultiplier=1.35, StarTrail=tpl("race/StarTrail")),
        beh("SphereCollider", isTrigger=True, radius=1.0)), children=[
        # the runner's own collider is a trigger in star mode: this pad keeps it on the ground
        obj("Foot Pad", behaviours=[box_collider((0.6, 0.1, 0.6), center=(0, -0.76, 0))]),
    ]), """
Star mode on a runner: tagged "Star", StarCtrl and the trigger that throws the runners it touches; a solid pad
under the feet keeps the runner (whose own collider is a trigger meanwhile) on the ground.""")
    write("templates/race/StarTrail.json", obj("Star Trail", behaviours=behaviours(game("FollowGO"), beh(
        "ParticleEffect", emitter={"preset": "confetti", "looping": True, "duration": 1, "rate": 70, "bursts": [],
                                   "speed": [0.1, 0.5], "gravity": [0, 0.2, 0], "drag": 2, "lifetime": [0.8, 1.3],
                                   "size": [0.12, 0.22], "coneAngle": 90, "shapeRadius": 0.45,
                                   "startColors": ["#fff3a0", "#ffd21f", "#ffffff", "#ffb000"]}))), """
The star's trail: sparkles left behind in the world where its runner passes (FollowGO keeps it on the runner).""")
    for name, model, spawn, bullet, timer in (("RifleWeapon", gun_model("Rifle", False), 0.55, "race/RifleBullet", 4),
                                              ("BazookaWeapon", gun_model("Bazooka", True), 1.6, "race/Missile", 4)):
        model["position"] = [0.45, 0.15, 0.45]
        write("templates/race/%s.json" % name, obj(name.replace("Weapon", ""), behaviours=behaviours(
            game("BulletSpawner", Timer=timer, SpawnTime=spawn, Bullet=tpl(bullet))), children=[model]), """
A gun a runner holds: BulletSpawner (4 s; a shot every %.2f s, the first at once) and child 0 the weapon model,
named "%s".""" % (spawn, model["name"]))
    write("templates/race/RifleBullet.json", obj("Rifle Bullet", tag="Bullet", behaviours=behaviours(
        game("Bullet", Speed=28), beh("RigidBody", isKinematic=True, useGravity=False),
        box_collider((0.4, 1.2, 0.8), center=(0, -0.4, 0), trigger=True)), children=[
        obj("Impact", behaviours=[beh("ParticleEffect", playOnCreate=False, emitter={
            "preset": "splash", "bursts": [{"time": 0, "count": 30}], "startColors": ["#ffd23f", "#ff8c26"]})]),
        obj("Height Keeper", behaviours=behaviours(game("BulletHeightCtrl", Height=0.5))),
        obj("Slug", scale=(0.12, 0.12, 0.4), behaviours=[unlit("capsule", "#ffe14d")]),
    ]), """
A rifle bullet: tagged "Bullet" (the runner it meets other than its shooter goes down; a shield's bubble
destroys it), flying 28 units/s; child 0 its impact effect, child 1 its height keeper. Its trigger reaches down
to a runner's middle and stays above the track.""")
    write("templates/race/Missile.json", obj("Missile", behaviours=behaviours(
        game("Bullet", Speed=17), game("BazookaBullet"), beh("RigidBody", isKinematic=True, useGravity=False),
        beh("SphereCollider", isTrigger=True, radius=0.5)), children=[
        obj("Explosion", behaviours=[beh("ParticleEffect", playOnCreate=False, emitter={
            "preset": "confetti", "bursts": [{"time": 0, "count": 90}], "speed": [4, 9], "lifetime": [0.5, 1.0],
            "gravity": [0, -3, 0], "size": [0.15, 0.35],
            "startColors": ["#ffd23f", "#ff8c26", "#ff3b30", "#ffffff"]})]),
        obj("Height Keeper", behaviours=behaviours(game("BulletHeightCtrl", Height=1.0))),
        obj("Body", rot=(90, 0, 0), scale=(0.22, 0.4, 0.22), behaviours=[mesh("capsule", "#4c7a3d")]),
        obj("Flame", pos=(0, 0, -0.5), behaviours=[beh("ParticleEffect", emitter={
            "preset": "dust", "looping": True, "duration": 1, "rate": 40, "bursts": [], "speed": [0.5, 1],
            "lifetime": [0.2, 0.4], "size": [0.1, 0.2], "startColors": ["#ffd23fcc", "#ffffffaa"]})]),
    ]), """
The bazooka's homing missile (17 units/s): Bullet and BazookaBullet; child 0 its explosion, child 1 its height
keeper (at least 1 above the track, so that it never touches the floor). Not tagged "Bullet": its blast knocks
runners down, and shields do not stop it.""")
    effect("race/HammerHitFX", {"preset": "dust", "bursts": [{"time": 0, "count": 30}], "size": [0.3, 0.6],
                                "startColors": ["#ffffffee", "#ffd23fdd"]},
           "Stars and dust where a hammer flattens a runner; it plays once and removes itself.")


# -- on a course --------------------------------------------------------------------------------------------------

def course_items(course):
    """The pick-ups of a course's layout features, as one scene object "Pick-ups"; nothing when there are none."""
    out = []
    count = {}
    for seg, f in course.features:
        kind = f[0]
        if kind not in KINDS:
            continue
        count[kind] = count.get(kind, 0) + 1
        _, along, lateral = f[:3]
        x, z, yaw = course.at(seg, along, lateral)
        label = "%s %d" % (kind.capitalize(), count[kind])
        # a hammer lies in its own group of two (the hammer, the sign): the group is what is placed
        out.append(copy(PICKUP_TEMPLATE[kind], name=label, pos=(x, SURFACE + 0.5, z), rot=(0, yaw, 0)))
    if not out:
        return []
    return [obj("Pick-ups", children=out)]


def gap_track(course, seg, colour, box):
    """The track of a segment with a gap (a ("gap", along, side) feature), or None for an ordinary segment: the run-up,
    the intact half beside the hole, and the water far below it."""
    gaps = [f for s, f in course.features if s == seg and f[0] == "gap"]
    if not gaps:
        return None
    _, along, side = gaps[0]
    length = math.dist(course.base[seg], course.base[seg + 1])
    yaw = course.seg_yaw[seg]
    hole = 3.6
    keep = WIDTH - hole
    out = []
    x, z, _ = course.at(seg, along / 2)
    out.append(box("Track %d a" % (seg + 1), x, z, yaw, WIDTH, along, colour))
    x, z, _ = course.at(seg, (along + length) / 2, -side * hole / 2)
    out.append(box("Track %d b" % (seg + 1), x, z, yaw, keep, length - along, colour))
    x, z, _ = course.at(seg, (along + length) / 2, side * (WIDTH - hole) / 2)
    out.append(obj("Gap %d" % (seg + 1), pos=(x, SURFACE - 3.2, z), rot=(0, yaw, 0), children=[
        obj("Water", scale=(hole, 0.05, length - along), behaviours=[mesh("box", [0.25, 0.62, 0.95, 0.95])]),
        obj("Splash Volume", tag="Water", pos=(0, 0.5, 0),
            behaviours=[box_collider((hole, 1, length - along), trigger=True)]),
        obj("Wall Near", pos=(0, 1.6, -(length - along) / 2), scale=(hole, 3.2, 0.1),
            behaviours=[mesh("box", "#8790d9")]),
    ]))
    return out


def landing(course, seg):
    """True when segment `seg` is landing ground (tagged "Ground ") after a gap."""
    return any(s == seg and f[0] == "landing" for s, f in course.features)


def landing_track(name, x, z, yaw, width, length, colour):
    """Landing ground: the box tagged "Ground " (with its trailing blank, where a trampoline's jump ends) and, in its
    top, a thin slab tagged "Ground" (where a jetpack lands and a missile explodes)."""
    return obj(name, pos=(x, SURFACE - 0.5, z), rot=(0, yaw, 0), scale=(width, 1, length), tag="Ground ",
               behaviours=[mesh("box", colour), box_collider()], children=[
                   obj("Slab", tag="Ground", pos=(0, 0.45, 0), behaviours=[box_collider((1, 0.1, 1))])])


# -- the demo scene of pick-ups -----------------------------------------------------------------------------------

def demo_layout(S, run):
    """A short course that shows every pick-up, on the racing line (for the leader, the player's runner at the start)
    and beside it (for the runners behind): jetpacks that land on ground, a boost beside a sentry whose bazooka
    fires at the runners passing by, a star with a StarObj after it, a trampoline across a gap, a shield in front of a
    sentry's rifle fire, another star and a bazooka, hammers, rifles, and a jetpack whose flight ends over the
    second gap."""
    return (
        S(8, 0)
        + S(8, 0, ("jetpack", 4, 0), ("jetpack", 4, -2.4))
        + S(8, 0, ("cp",))
        + run(3, 8)
        + S(8, 0, ("cp",))
        + run(4, 8)
        + S(8, 0, ("cp",), ("boost", 4, 2.4), ("sentry", 6, "Bazooka"))
        + S(8, 0, ("star", 4, 0))
        + S(8, 0, ("starobj", 4, 0), ("cp",))
        + run(2, 8)
        + GAP(-1)
        + S(8, 0, ("shield", 3, 0), ("shield", 3, 2.4), ("cp",))
        + S(8, 0, ("sentry", 4))
        + S(8, 8, ("star", 4, 0), ("bazooka", 4, -2.4))
        + S(8, 8, ("cp",))
        + S(8, 0, ("hammer", 4, 0), ("hammer", 4, 2.4))
        # this jetpack's flight (about 84 units) ends over the gap's hole
        + S(8, -8, ("rifle", 4, 0), ("rifle", 4, -2.4), ("jetpack", 6.5, 0), ("cp",))
        + S(8, -8)
        + S(8, 0)
        + run(3, 8)
        + S(8, 0, ("cp",))
        + run(3, 8)
        + GAP(1)
        + S(8, 0, ("cp",))
        + S(8, 0)
        + S(14, 0)
    )


def demo_extras(course):
    """The sentries of the demo: AI runners out of the race on stands beside the track. One's rifle fires across the
    track for good, so that a shielded runner's bubble is seen stopping its bullets; the other's bazooka fires
    across it too, its missiles homing on the runners passing by."""
    out = []
    for seg, f in course.features:
        if f[0] != "sentry":
            continue
        weapon = f[2] if len(f) > 2 else "Rifle"
        n = len(out) // 2 + 1
        x, z, yaw = course.at(seg, f[1], 6.2)
        out.append(obj("Sentry Stand %d" % n, pos=(x, SURFACE - 0.5, z), rot=(0, yaw, 0), scale=(1.6, 1, 1.6),
                       tag="Ground", behaviours=[mesh("box", "#b8862e"), box_collider()]))
        gun = copy("race/%sWeapon" % weapon, name="Sentry %s" % weapon,
                   overrides={"": {"BulletSpawner": {"Timer": 100000}}})
        # facing across the track: a bazooka's missiles home on the runners passing by
        out.append(copy("race/AiRunner", name="Sentry %d" % n, pos=(x, SURFACE + 0.82, z), rot=(0, yaw - 90, 0),
                        overrides={
            "": {"Opponent": {"Speed": 0, "RotationSpeed": 0, "Path": ref("Course/Path")},
                 "CustomAIManager": {"Helper": True, "PlayerColor": "#3b3f5c"}}}, children=[gun]))
    return out
