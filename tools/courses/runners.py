"""The runners: the character model with its animations, the player's and the AI's runner templates, the ragdoll
and the one-shot effects they make."""

import looks
from content import beh, box_collider, copy, game, behaviours, mesh, obj, r, ref, tpl, write

SKIN = "#ffd9b8"
DARK = "#262842"
WHITE = "#ffffff"

# The model stands on its origin (its feet) and faces +Z. Parts the clips move, with their rest pose.
REST = {
    "": {"position": (0, 0, 0), "rotation": (0, 0, 0), "scale": (1, 1, 1)},
    "Rig": {"position": (0, 0, 0)},
    "Body": {"position": (0, 0.84, 0), "rotation": (0, 0, 0)},
    "Sleeves": {"position": (0, 1.04, 0)},
    "Backpack": {"position": (0, 0.9, -0.36)},
    "Rig/Head": {"rotation": (0, 0, 0)},
    "Rig/Arm L": {"rotation": (0, 0, -8)},
    "Rig/Arm R": {"rotation": (0, 0, 8)},
    "Rig/Leg L": {"rotation": (0, 0, 0)},
    "Rig/Leg R": {"rotation": (0, 0, 0)},
}

# What rises and falls together when the runner bobs (the legs hang from the rig, so they bob too).
BOBBING = ["Rig", "Body", "Sleeves", "Backpack"]


def offset(part, dy):
    x, y, z = REST[part]["position"]
    return (x, y + dy, z)


def clip(length, loop, keys):
    """A clip where every part and channel of REST is keyed, so that a state never inherits a pose another state
    left behind (a runner that gets up after being flattened must be round again)."""
    tracks = []
    for part, channels in REST.items():
        track = {"path": part} if part else {}
        for channel, rest in channels.items():
            given = keys.get(part, {}).get(channel)
            track[channel] = [[r(t), r(v)] for t, v in given] if given else [[0, r(rest)]]
        tracks.append(track)
    return {"length": length, "loop": loop, "tracks": tracks}


def bob_keys(times_and_heights):
    return {p: {"position": [(t, offset(p, h)) for t, h in times_and_heights]} for p in BOBBING}


def merge(*dicts):
    out = {}
    for d in dicts:
        for part, channels in d.items():
            out.setdefault(part, {}).update(channels)
    return out


def animator_states():
    run_len = 0.48
    q = run_len / 4
    run = merge(
        bob_keys([(0, 0), (q, 0.09), (2 * q, 0), (3 * q, 0.09), (run_len, 0)]),
        {
            "": {"rotation": [(0, (9, 0, 0))]},
            # legs swing opposite each other; the arms swing against the legs
            "Rig/Leg L": {"rotation": [(0, (-38, 0, 0)), (2 * q, (38, 0, 0)), (run_len, (-38, 0, 0))]},
            "Rig/Leg R": {"rotation": [(0, (38, 0, 0)), (2 * q, (-38, 0, 0)), (run_len, (38, 0, 0))]},
            "Rig/Arm L": {"rotation": [(0, (40, 0, -10)), (2 * q, (-45, 0, -10)), (run_len, (40, 0, -10))]},
            "Rig/Arm R": {"rotation": [(0, (-45, 0, 10)), (2 * q, (40, 0, 10)), (run_len, (-45, 0, 10))]},
            "Rig/Head": {"rotation": [(0, (-4, 0, 0)), (q, (-7, 0, 2)), (2 * q, (-4, 0, 0)), (3 * q, (-7, 0, -2)),
                                      (run_len, (-4, 0, 0))]},
            "Body": {"rotation": [(0, (0, 6, 0)), (2 * q, (0, -6, 0)), (run_len, (0, 6, 0))]},
        })
    idle = merge(
        bob_keys([(0, 0), (0.8, 0.025), (1.6, 0)]),
        {
            "Rig/Arm L": {"rotation": [(0, (0, 0, -8)), (0.8, (0, 0, -12)), (1.6, (0, 0, -8))]},
            "Rig/Arm R": {"rotation": [(0, (0, 0, 8)), (0.8, (0, 0, 12)), (1.6, (0, 0, 8))]},
            "Rig/Head": {"rotation": [(0, (0, 0, 0)), (0.8, (2, 0, 3)), (1.6, (0, 0, 0))]},
        })
    # Falls flat on its back: the whole model turns about its feet and comes to rest lying on the ground.
    death = {
        "": {"rotation": [(0, (0, 0, 0)), (0.12, (8, 0, 0)), (0.42, (-96, 0, 0)), (0.55, (-88, 0, 0)),
                          (0.65, (-90, 0, 0))],
             "position": [(0, (0, 0, 0)), (0.42, (0, 0.28, -0.1)), (0.65, (0, 0.3, -0.1))]},
        "Rig/Arm L": {"rotation": [(0, (0, 0, -8)), (0.4, (0, 0, -80)), (0.65, (0, 0, -100))]},
        "Rig/Arm R": {"rotation": [(0, (0, 0, 8)), (0.4, (0, 0, 80)), (0.65, (0, 0, 100))]},
        "Rig/Leg L": {"rotation": [(0, (0, 0, 0)), (0.5, (-20, 0, -12))]},
        "Rig/Leg R": {"rotation": [(0, (0, 0, 0)), (0.5, (-10, 0, 12))]},
        "Rig/Head": {"rotation": [(0, (0, 0, 0)), (0.5, (-20, 0, 0))]},
    }
    # Flattened like a pancake by a hammer.
    squeeze = {
        "": {"scale": [(0, (1, 1, 1)), (0.08, (1.6, 0.12, 1.6)), (0.16, (1.45, 0.17, 1.45)), (0.24, (1.5, 0.15, 1.5))]},
        "Rig/Arm L": {"rotation": [(0, (0, 0, -8)), (0.1, (0, 0, -85))]},
        "Rig/Arm R": {"rotation": [(0, (0, 0, 8)), (0.1, (0, 0, 85))]},
        "Rig/Leg L": {"rotation": [(0, (0, 0, 0)), (0.1, (0, 0, -40))]},
        "Rig/Leg R": {"rotation": [(0, (0, 0, 0)), (0.1, (0, 0, 40))]},
    }
    # Jumps for joy with both arms up.
    vic_len = 0.7
    victory = merge(
        {
            "": {"position": [(0, (0, 0, 0)), (0.1, (0, 0, 0)), (0.33, (0, 0.75, 0)), (0.56, (0, 0, 0)),
                              (vic_len, (0, 0, 0))],
                 "scale": [(0, (1.08, 0.9, 1.08)), (0.12, (0.95, 1.08, 0.95)), (0.5, (1, 1, 1)),
                           (0.6, (1.08, 0.9, 1.08)), (vic_len, (1.08, 0.9, 1.08))]},
            "Rig/Arm L": {"rotation": [(0, (0, 0, -150)), (0.33, (0, 0, -168)), (vic_len, (0, 0, -150))]},
            "Rig/Arm R": {"rotation": [(0, (0, 0, 150)), (0.33, (0, 0, 168)), (vic_len, (0, 0, 150))]},
            "Rig/Leg L": {"rotation": [(0, (0, 0, 0)), (0.33, (-25, 0, -8)), (0.56, (0, 0, 0))]},
            "Rig/Leg R": {"rotation": [(0, (0, 0, 0)), (0.33, (-25, 0, 8)), (0.56, (0, 0, 0))]},
            "Rig/Head": {"rotation": [(0, (-8, 0, 0)), (0.33, (-14, 0, 0)), (vic_len, (-8, 0, 0))]},
        })
    # Head and shoulders drooping, a slow sad sway.
    sad_len = 2.4
    h = sad_len / 2
    sad = merge(
        {p: {"position": [(0, offset(p, -0.05)), (h, offset(p, -0.07)), (sad_len, offset(p, -0.05))]}
         for p in BOBBING},
        {
            "": {"rotation": [(0, (6, 0, -3)), (h, (6, 0, 3)), (sad_len, (6, 0, -3))]},
            "Rig/Head": {"rotation": [(0, (28, 0, -6)), (h, (30, 0, 6)), (sad_len, (28, 0, -6))]},
            "Rig/Arm L": {"rotation": [(0, (4, 0, -3)), (h, (8, 0, -2)), (sad_len, (4, 0, -3))]},
            "Rig/Arm R": {"rotation": [(0, (4, 0, 3)), (h, (8, 0, 2)), (sad_len, (4, 0, 3))]},
        })
    return [
        {"name": "Idle", "clip": clip(1.6, True, idle)},
        {"name": "metarig|Run", "clip": clip(run_len, True, run)},
        {"name": "metarig|Death", "clip": clip(0.65, False, death)},
        {"name": "squeeze 2", "clip": clip(0.24, False, squeeze)},
        {"name": "Victory", "clip": clip(vic_len, True, victory)},
        {"name": "Sad idle", "speed": 1, "clip": clip(sad_len, True, sad)},
    ] + powerup_states()


def powerup_states():
    """What the power-ups play on a runner (powerups.py)."""
    import powerups
    return powerups.runner_states()


def limb(name, pivot, length, thickness, colour, end_name, end_colour, end_scale, end_offset=(0, 0, 0)):
    """A limb hanging down from its pivot: a capsule and a hand or shoe at its end."""
    return obj(name, pos=pivot, rot=REST["Rig/" + name]["rotation"], children=[
        obj("Mesh", pos=(0, -length / 2, 0), scale=(thickness, length / 2, thickness),
            behaviours=[mesh("capsule", colour)]),
        obj(end_name, pos=(end_offset[0], -length + end_offset[1], end_offset[2]), scale=end_scale,
            behaviours=[mesh("sphere", end_colour)]),
    ])


def face(root):
    """The head: a round ball wearing the skin atlas, rosy cheeks, and the face that RandomizableCharacter draws (eyes,
    mouth, nose, eyebrows, hair and a headband; see looks.py). The face is named "Baby", so every runner draws a whole
    new look when it is made."""
    parts = [
        obj("Ball", behaviours=[looks.head_ball()]),
        obj("Cheek L", pos=(-0.2, 0.25, 0.235), scale=(0.1, 0.06, 0.05), behaviours=[mesh("sphere", "#ff9aa8")]),
        obj("Cheek R", pos=(0.2, 0.25, 0.235), scale=(0.1, 0.06, 0.05), behaviours=[mesh("sphere", "#ff9aa8")]),
        looks.character(root, "Baby", "Rig/Head"),
    ]
    return obj("Head", pos=(0, 1.2, 0), children=parts)


def runner_model(name, shirt, sleeves, pack, hair="#5b3a29", pants="#33365c"):
    """The character: child 0 is the rig (head, arms and legs, never recoloured); the children after it are the
    body meshes that take a runner's colour (shirt, sleeves, backpack)."""
    rig = obj("Rig", children=[
        face(name),
        limb("Arm L", (-0.43, 1.06, 0), 0.42, 0.15, SKIN, "Hand", SKIN, 0.19),
        limb("Arm R", (0.43, 1.06, 0), 0.42, 0.15, SKIN, "Hand", SKIN, 0.19),
        limb("Leg L", (-0.16, 0.5, 0), 0.4, 0.19, pants, "Shoe", WHITE, (0.22, 0.14, 0.32), (0, -0.02, 0.05)),
        limb("Leg R", (0.16, 0.5, 0), 0.4, 0.19, pants, "Shoe", WHITE, (0.22, 0.14, 0.32), (0, -0.02, 0.05)),
    ])
    body = obj("Body", pos=REST["Body"]["position"], scale=(0.74, 0.4, 0.62), behaviours=[looks.shirt(shirt)],
               children=[looks.scarf()])
    sleeve = obj("Sleeves", pos=REST["Sleeves"]["position"], rot=(0, 0, 90), scale=(0.3, 0.5, 0.34),
                 behaviours=[mesh("capsule", sleeves)])
    backpack = obj("Backpack", pos=REST["Backpack"]["position"], scale=(0.5, 0.54, 0.26),
                   behaviours=[mesh("box", pack)])
    return obj(name, behaviours=[beh("Animator", defaultState="Idle", states=animator_states())],
               children=[rig, body, sleeve, backpack])


def star_effect(name):
    """The star mode's look: a golden glow and sparkles. Off until the star power switches it on (the volume that
    throws the runners it touches comes with the star power itself)."""
    sparkle = {"preset": "confetti", "looping": True, "duration": 1, "rate": 40, "bursts": [],
               "lifetime": [0.5, 0.9], "speed": [1, 2.5], "coneAngle": 90, "shapeRadius": 0.6,
               "gravity": [0, 1.5, 0], "drag": 1, "size": [0.08, 0.16],
               "startColors": ["#fff3a0", "#ffd23f", "#ffffff"]}
    return obj(name, active=False,
               children=[
                   obj("Glow", pos=(0, 0.1, 0), scale=(1.5, 2.0, 1.5),
                       behaviours=[mesh("sphere", [1, 0.85, 0.25, 0.3], unlit=True, castShadows=False,
                                        receiveShadows=False)]),
                   obj("Sparkles", pos=(0, 0.2, 0), behaviours=[beh("ParticleEffect", emitter=sparkle)]),
               ])


RUNNER_COLLIDER = (0.9, 1.6, 0.9)   # the root sits at the middle of the body, 0.8 above the feet
MODEL_Y = -0.8
STAR_MAT = "#ffd21f"


def player_runner():
    m = "PlayerRunner/Model/"
    gauge = obj("Gauge", pos=(0, 1.35, 0), active=False,
                behaviours=behaviours(
                    beh("Animator", defaultState="Full", states=[
                        {"name": "Full", "clip": {"length": 0, "tracks": [{"path": "Fill", "scale": [[0, [1, 1, 1]]]}]}},
                        {"name": "GaugeAnimation",
                         "clip": {"length": 1, "tracks": [{"path": "Fill", "scale": [[0, [1, 1, 1]], [1, [0, 1, 1]]]}]}},
                    ]),
                    game("GaugeCtrl")),
                children=[
                    obj("Back", scale=(1.04, 0.2, 0.06),
                        behaviours=[mesh("box", DARK, unlit=True, castShadows=False)]),
                    obj("Fill", pos=(-0.48, 0, -0.04), children=[
                        obj("Bar", pos=(0.48, 0, 0), scale=(0.96, 0.12, 0.04),
                            behaviours=[mesh("box", "#5cf27a", unlit=True, castShadows=False)]),
                    ]),
                ])
    root = obj("PlayerRunner", tag="Player",
               behaviours=behaviours(
                   beh("RigidBody", mass=1, useGravity=True, isKinematic=False, constraints="FREEZE_ALL"),
                   box_collider(RUNNER_COLLIDER),
                   game("Player", Speed=9, RespawnTimer=2,
                        Rend1=ref(m + "Sleeves"), Rend2=ref(m + "Body"), BackPack=ref(m + "Backpack"),
                        StarMat=STAR_MAT, SpawnFX=tpl("race/SpawnFX"), WaterFX=tpl("race/WaterFX"),
                        Ragdoll=tpl("race/Ragdoll"), DisappeareFX=tpl("race/DisappearFX"))),
               children=[
                   copy("race/RunnerModel", name="Model", pos=(0, MODEL_Y, 0), overrides={
                       "Body": {"MeshRenderer": {"colour": "#ff8c26"}},
                       "Sleeves": {"MeshRenderer": {"colour": "#ff6a13"}},
                       "Backpack": {"MeshRenderer": {"colour": "#3aa7ff"}},
                   }),
                   gauge,
                   star_effect("Star FX"),
                   # where the camera looks: ahead of the runner, so that the runner sits low on the screen
                   obj("Camera Aim", pos=(0, 0, 5)),
               ])
    write("templates/race/PlayerRunner.json", root, """
The player's runner. The root sits at the middle of the body (0.8 above the feet) with the rigid body, the box
collider and Player; it stays frozen until the countdown ends. Children, in the order the code relies on:
  0 Model      the character with its animator (Idle, metarig|Run, metarig|Death, squeeze 2, Victory, Sad idle)
  1 Gauge      the power-up time bar above the head (GaugeCtrl; GaugeAnimation empties it in 1 s)
  2 Star FX    the star mode's glow and sparkles (off)
  3 Camera Aim what the level camera looks at""")


AI_NAMES = ["Bolt", "Pip", "Zuzu", "Mango", "Dash", "Kiki", "Tofu"]


def ai_runner():
    shadow = obj("Shadow", pos=(0, -0.79, 0), scale=(0.9, 0.005, 0.9),
                 behaviours=[mesh("cylinder", [0.05, 0.05, 0.12, 0.28], castShadows=False, receiveShadows=False,
                                  unlit=True, onGround=True)])
    dust = obj("Dust Trail", pos=(0, -0.7, -0.45), behaviours=[beh("ParticleEffect", emitter={
        "preset": "dust", "looping": True, "duration": 1, "rate": 6, "bursts": [], "lifetime": [0.3, 0.5],
        "speed": [0.3, 0.8], "size": [0.08, 0.16], "endSizeScale": 1.8, "direction": [0, 0.6, -1],
        "startColors": ["#ffffff88", "#f4efe688"]})])
    # what the runner's name tag on the screen is pinned to (the tags live on the level's "Name Tags" canvas)
    tag = obj("Tag Anchor", pos=(0, 1.5, 0))
    decorations = [
        shadow,
        dust,
        tag,
        obj("Tag Arrow", pos=(0, 1.18, 0), rot=(45, 0, 45), scale=0.13,
            behaviours=[mesh("box", "#ffffff", unlit=True, castShadows=False)]),
        obj("Sweat Drop", pos=(0.36, 0.75, 0.1), scale=(0.07, 0.1, 0.07),
            behaviours=[mesh("sphere", [0.75, 0.9, 1, 0.85], castShadows=False)]),
        obj("Speed Line L", pos=(-0.55, -0.1, -0.6), scale=(0.03, 0.03, 0.7),
            behaviours=[mesh("box", [1, 1, 1, 0.45], unlit=True, castShadows=False)]),
        obj("Speed Line R", pos=(0.55, 0.15, -0.7), scale=(0.03, 0.03, 0.8),
            behaviours=[mesh("box", [1, 1, 1, 0.45], unlit=True, castShadows=False)]),
        obj("Step Puff L", pos=(-0.2, -0.75, -0.3), scale=(0.16, 0.08, 0.16),
            behaviours=[mesh("sphere", [1, 1, 1, 0.35], unlit=True, castShadows=False)]),
        obj("Step Puff R", pos=(0.22, -0.76, -0.42), scale=(0.12, 0.06, 0.12),
            behaviours=[mesh("sphere", [1, 1, 1, 0.3], unlit=True, castShadows=False)]),
    ]
    root = obj("AiRunner", tag="Opponent",
               behaviours=behaviours(
                   beh("RigidBody", mass=1, useGravity=True, isKinematic=False, constraints="FREEZE_ALL"),
                   box_collider(RUNNER_COLLIDER),
                   game("Opponent", Speed=8.5, RotationSpeed=3, CheckPointDetectionThreshold=3,
                        PathRandomization=1.2, StartPathPointNumber=0, LookingRangeForward=8,
                        CanGoOutOfPath=False, CheckForObstacles=True),
                   game("CustomAIManager", PlayerColor="#4dbfff", LookingRangeForward=8, RespawnTimer=2,
                        Helper=False, PlayerSkin=ref("AiRunner/PlayerSkin"), SpawnFX=tpl("race/SpawnFX"),
                        WaterFX=tpl("race/WaterFX"), BackPack=ref("AiRunner/PlayerSkin/Backpack"),
                        StarMat=STAR_MAT, Ragdoll=tpl("race/Ragdoll"), DisappeareFX=tpl("race/DisappearFX"))),
               children=[star_effect("Star FX"), copy("race/RunnerModel", name="PlayerSkin", pos=(0, MODEL_Y, 0))]
               + decorations)
    assert len(root["children"]) == 11
    write("templates/race/AiRunner.json", root, """
An AI runner: the root (middle of the body) with the rigid body, the box collider, Opponent (steering) and
CustomAIManager (hazards, respawn, catch-up, colour). Exactly 11 children, as the code expects:
  0 Star FX     the star mode's glow and sparkles (off)
  1 PlayerSkin  the character with its animator; its children 1..3 (shirt, sleeves, backpack) take PlayerColor
  2..10         shadow, dust trail, the name tag's anchor and small touches that stay put whatever pose the model is in
A level gives each copy its own PlayerColor, name tag, speed and steering values.""")


def ragdoll():
    bone = "Ragdoll/Armature/Pelvis/Root Bone/"
    limbs = [
        obj("Leg L", pos=(-0.17, -0.55, 0.02), rot=(-12, 0, -8), scale=(0.19, 0.22, 0.19),
            behaviours=[mesh("capsule", "#33365c")]),
        obj("Leg R", pos=(0.17, -0.55, -0.04), rot=(14, 0, 10), scale=(0.19, 0.22, 0.19),
            behaviours=[mesh("capsule", "#33365c")]),
        obj("Arm L", pos=(-0.5, 0.05, 0.05), rot=(20, 0, -35), scale=(0.15, 0.22, 0.15),
            behaviours=[mesh("capsule", SKIN)]),
        obj("Arm R", pos=(0.5, 0.08, -0.05), rot=(-25, 0, 40), scale=(0.15, 0.22, 0.15),
            behaviours=[mesh("capsule", SKIN)]),
    ]
    head = obj("Head", pos=(0, 0.7, 0), children=[
        obj("Ball", scale=0.64, behaviours=[mesh("sphere", SKIN)]),
        # eyes shut tight: two dark little lines
        obj("Eye L", pos=(-0.12, 0.05, 0.3), rot=(0, 0, 12), scale=(0.13, 0.03, 0.04), behaviours=[mesh("box", DARK)]),
        obj("Eye R", pos=(0.12, 0.05, 0.3), rot=(0, 0, -12), scale=(0.13, 0.03, 0.04), behaviours=[mesh("box", DARK)]),
        obj("Mouth", pos=(0, -0.1, 0.3), scale=(0.08, 0.07, 0.04), behaviours=[mesh("sphere", "#a33a3a")]),
        obj("Hair", pos=(0, 0.3, -0.02), rot=(-15, 0, 0), scale=(0.42, 0.16, 0.46),
            behaviours=[mesh("sphere", "#5b3a29")]),
    ])
    root_bone = obj("Root Bone", behaviours=[
        beh("RigidBody", mass=40, useGravity=True, isKinematic=False, constraints="NONE", angularDrag=0.4),
        box_collider((0.8, 1.5, 0.7), center=(0, 0.05, 0)),
    ], children=[
        obj("Body", scale=(0.74, 0.4, 0.62), behaviours=[mesh("capsule", "#ff8c26", blobShadow=True)]),
        obj("Sleeves", pos=(0, 0.2, 0), rot=(0, 0, 90), scale=(0.3, 0.5, 0.34), behaviours=[mesh("capsule", "#ff6a13")]),
        obj("Backpack", pos=(0, 0.06, -0.36), scale=(0.5, 0.54, 0.26), behaviours=[mesh("box", "#3aa7ff")]),
        head,
    ] + limbs)
    root = obj("Ragdoll", behaviours=behaviours(game(
        "RagdollCtrl", Body=ref(bone + "Body"), Arm=ref(bone + "Sleeves"), Bag=ref(bone + "Backpack"))),
        children=[obj("Armature", children=[obj("Pelvis", children=[root_bone])])])
    write("templates/race/Ragdoll.json", root, """
A knocked-out runner that tumbles as one piece: the root bone (child 0 → 0 → 0) carries the rigid body and the
collider, every body part sits below it. RagdollCtrl gives the shirt, sleeves and backpack the runner's colours.""")


def effects():
    def fx(name, emitter, comment):
        root = obj(name, behaviours=behaviours(beh("ParticleEffect", playOnCreate=True, emitter=emitter),
                                               game("ParticleSystemAutoDestroy")))
        write("templates/race/%s.json" % name, root, comment)

    fx("SpawnFX", {"preset": "dust", "bursts": [{"time": 0, "count": 22}], "size": [0.3, 0.6],
                   "startColors": ["#ffffffdd", "#fff4d6dd"]},
       "A puff of dust where a runner gets up or reappears; it plays once and removes itself.")
    fx("WaterFX", {"preset": "splash", "bursts": [{"time": 0, "count": 60}], "speed": [4, 7]},
       "A splash where a runner falls into water; it plays once and removes itself.")
    fx("DisappearFX", {"preset": "confetti", "bursts": [{"time": 0, "count": 70}], "speed": [3, 6],
                       "lifetime": [1, 1.6]},
       "Confetti where a ragdoll vanishes; it plays once and removes itself.")


def write_all():
    write("templates/race/RunnerModel.json", runner_model("RunnerModel", "#4dbfff", "#3a9ee6", "#ffd23f"), """
The runner's character, made of primitives, standing on its origin and facing +Z. Child 0 (Rig) holds the head,
arms and legs; children 1..3 are the body meshes a runner colours: Body (shirt), Sleeves, Backpack. The animator
plays Idle first; every state keys every moving part, so no pose is left over from the one before.""")
    player_runner()
    ai_runner()
    ragdoll()
    effects()
