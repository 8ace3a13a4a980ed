"""Course pieces shared by every level: rails, trigger volumes, hazards, the honey block, the start line, the
finish line, the countdown sign and the camera rig with the touch area and the ranking display."""

from content import beh, box_collider, copy, game, behaviours, has, mesh, obj, r, ref, tpl, write

DARK = "#262842"
WIDTH = 8  # the track's width; the pieces below are cut to it


def rail():
    root = obj("Rail", scale=(0.35, 0.6, 2), behaviours=[mesh("box", "#fc94ad"), box_collider()], children=[
        obj("Cap", pos=(0, 0.5, 0), scale=(1.25, 0.16, 1.0), behaviours=[mesh("box", "#ffffff", castShadows=False)]),
    ])
    write("templates/race/Rail.json", root, """
A short piece of side rail: solid, untagged, 0.6 high from the track's surface, so that it keeps runners on the
track while the AI runners' rays (cast from a runner's middle, 0.8 up) pass over it. A copy sets its length with
its scale ([0.35, 0.6, length]) and its colours with overrides.""")
    write("templates/race/SideMarker.json", obj("SideMarker", behaviours=[box_collider(trigger=True)]), """
A piece of the invisible line that the AI runners' side rays measure, 15 units out on either side of the track:
a trigger, untagged, 3 high. A copy sets its length with its scale ([0.3, 3, length]). Short pieces, because the
AI compares the distances to the positions of the objects its rays hit.""")


def volumes():
    for name, tag, comment in [
        ("CheckPoint", "CheckPoint", "A checkpoint: a trigger across the track, as a child of the path point it counts "
                                     "for. A copy sets its size with scale."),
        ("ChoicePath", "ChoicePath", "Before a fork: an AI runner that enters takes the shortcut 7 times in 10 "
                                     "(skips the detour's two path points)."),
        ("BonusHelper", "BonusHelper", "A helping hand for the AI runners: one path point more of progress."),
        ("TileFloor", "TileFloor", "Over a patch of honey blocks: a runner getting up or reappearing inside it is "
                                   "moved back off the patch."),
    ]:
        write("templates/race/%s.json" % name, obj(name, tag=tag, behaviours=[box_collider(trigger=True)]), comment)


def wall():
    bricks = []
    for row in range(4):
        y = -0.375 + row * 0.25
        shift = 0.25 if row % 2 else 0
        for col in range(6):
            x = -1.25 + col * 0.5 + shift
            if x > 1.3:
                continue
            bricks.append(obj("Brick %d.%d" % (row + 1, col + 1), pos=(x, y, 0), scale=(0.44, 0.2, 1.04),
                              behaviours=[mesh("box", "#e0614a" if (row + col) % 3 else "#c94f3c",
                                               castShadows=False)]))
    root = obj("Wall", tag="Wall", behaviours=[box_collider((3, 2, 0.5), trigger=True)], children=[
        obj("Core", scale=(2.96, 1.96, 0.46), behaviours=[mesh("box", "#f4e6d0")]),
        obj("Bricks", scale=(1.2, 2, 0.46), children=bricks),
    ])
    write("templates/race/Wall.json", root, """
A brick wall a runner crashes through and falls: a trigger tagged "Wall", 3 wide, 2 high, its root at its middle
(put it at y = 0.5 so that it stands on the track). Place it to one side so there is room to steer round it.""")


def water():
    root = obj("Water Pool", tag="Water", behaviours=[box_collider((1, 1, 1), trigger=True)], children=[
        obj("Rim", pos=(0, -0.485, 0), scale=(1.12, 0.01, 1.12),
            behaviours=[mesh("cylinder", "#e6f7ff", castShadows=False)]),
        obj("Water", pos=(0, -0.475, 0), scale=(1, 0.01, 1),
            behaviours=[mesh("cylinder", [0.25, 0.62, 0.95, 0.92], castShadows=False)]),
        obj("Shine", pos=(0.18, -0.465, 0.12), scale=(0.3, 0.005, 0.16),
            behaviours=[mesh("cylinder", [1, 1, 1, 0.55], castShadows=False, unlit=True)]),
    ])
    write("templates/race/WaterPool.json", root, """
A pool of water tagged "Water": a runner that runs in sinks and reappears at its last respawn point. The root is
the trigger, 1 × 1 × 1 at its middle: a copy scales it ([width, 1, length]) and stands it on the track (y = 0).""")


def ball():
    stripes = [obj("Stripe %d" % i, rot=rot, scale=(1.02, 0.22, 1.02),
                   behaviours=[mesh("sphere", "#ffffff", castShadows=False)]) for i, rot in
               enumerate([(0, 0, 0), (90, 0, 0)], 1)]
    root = obj("Ball Lane", children=[
        obj("Ball", tag="Ball", pos=(-3.2, 0.3, 0), scale=1.6,
            behaviours=behaviours(
                beh("RigidBody", isKinematic=True, useGravity=False),
                beh("SphereCollider", isTrigger=True, radius=0.5),
                game("PingPongTranslate", targetLocalPosition=[3.2, 0.3, 0], firstMovementDuration=1.6,
                     secondMovementDuration=1.6)),
            children=[obj("Skin", behaviours=[mesh("sphere", "#ff4f6d", blobShadow=True)])] + stripes),
        obj("Post L", pos=(-4.75, 0.5, 0), scale=(0.4, 1.0, 0.4), behaviours=[mesh("cylinder", "#ffd23f")]),
        obj("Post R", pos=(4.75, 0.5, 0), scale=(0.4, 1.0, 0.4), behaviours=[mesh("cylinder", "#ffd23f")]),
    ])
    write("templates/race/BallLane.json", root, """
A rolling ball that sweeps across the track and knocks runners down: the ball (tagged "Ball", a trigger sphere on
a kinematic body) travels between x = -3.2 and 3.2 of the lane with PingPongTranslate. The lane's root goes on
the track's centre line, turned with it; a copy can change the timings under "Ball".""")


def pusher():
    arrows = []
    for i, x in enumerate([-3.2, -1.6, 0, 1.6]):
        arrows.append(obj("Arrow %d" % (i + 1), pos=(x, 0, 0), children=[
            obj("Upper", pos=(-0.18, 0, 0.18), rot=(0, 135, 0), scale=(0.16, 0.02, 0.6),
                behaviours=[mesh("box", "#ffe14d", castShadows=False, unlit=True)]),
            obj("Lower", pos=(-0.18, 0, -0.18), rot=(0, 45, 0), scale=(0.16, 0.02, 0.6),
                behaviours=[mesh("box", "#ffe14d", castShadows=False, unlit=True)]),
        ]))
    root = obj("Pusher", tag="Pusher", behaviours=[
        box_collider((WIDTH, 1, 5), trigger=True),
        beh("Animator", states=[{"name": "Roll", "clip": {"length": 0.8, "loop": True, "tracks": [
            {"path": "Arrows", "position": [[0, [0, -0.475, 0]], [0.8, [1.6, -0.475, 0]]]}]}}]),
    ], children=[
        obj("Belt", pos=(0, -0.49, 0), scale=(WIDTH, 0.02, 5), behaviours=[mesh("box", "#3b3f5c", castShadows=False)]),
        obj("Arrows", pos=(0, -0.475, 0), children=arrows),
    ])
    write("templates/race/Pusher.json", root, """
A conveyor strip across the track tagged "Pusher": a runner on it is pushed along the strip's right axis (+X, the
way its arrows run) at 2 units per second. Turn a copy 180° about Y to push the other way. Root at the middle,
standing on the track at y = 0.""")


def honey_block():
    root = obj("HoneyBlock", scale=(1.6, 0.6, 1.5), behaviours=behaviours(
        beh("MeshCollider", mesh="Box", convex=False, isTrigger=False),
        # the part a runner stepping on the block enters
        box_collider((1, 1.6, 1), center=(0, 0.6, 0), trigger=True),
        beh("Animator", defaultState="Whole", states=[
            {"name": "Whole", "clip": {"length": 0, "tracks": [
                {"path": "Mesh", "position": [[0, [0, 0, 0]]], "rotation": [[0, [0, 0, 0]]],
                 "scale": [[0, [0.96, 0.96, 0.96]]]}]}},
            {"name": "HoneyBlockFall", "clip": {"length": 0.5, "tracks": [
                {"path": "Mesh", "position": [[0, [0, 0, 0]], [0.15, [0, -0.12, 0]], [0.5, [0, -1.3, 0]]],
                 "rotation": [[0, [0, 0, 0]], [0.5, [9, 0, -7]]],
                 "scale": [[0, [0.96, 0.96, 0.96]], [0.5, [0.85, 0.8, 0.85]]]}]}},
            {"name": "HoneyBlockUp", "clip": {"length": 0.5, "tracks": [
                {"path": "Mesh", "position": [[0, [0, -1.3, 0]], [0.4, [0, 0.08, 0]], [0.5, [0, 0, 0]]],
                 "rotation": [[0, [9, 0, -7]], [0.4, [0, 0, 0]]],
                 "scale": [[0, [0.85, 0.8, 0.85]], [0.4, [1, 1.04, 1]], [0.5, [0.96, 0.96, 0.96]]]}]}},
        ]),
        game("BlockObstacle", ComeBackUpTimer=3, StepedOnMat="#c9821c", FinishAnim=ref("HoneyBlock"))),
        children=[obj("Mesh", scale=0.96, behaviours=[mesh("box", "#ffc23d")], children=[
            obj("Drip", pos=(0.3, 0.5, 0.2), scale=(0.3, 0.06, 0.3), behaviours=[mesh("cylinder", "#ffe08a")]),
        ])])
    write("templates/race/HoneyBlock.json", root, """
A honey block of a tile floor: it gives way 0.5 s after a runner steps on it and comes back up after 3 s. The
root (1.6 × 0.6 × 1.5, its top 0.3 above its middle) carries the mesh collider, the trigger a runner stepping on
it enters, the animator (HoneyBlockFall, HoneyBlockUp) and BlockObstacle; child 0 is the block you see.""")


def start_line():
    squares = []
    for row in range(2):
        for col in range(WIDTH):
            colour = "#ffffff" if (row + col) % 2 == 0 else "#303040"
            squares.append(obj("Square %d.%d" % (row + 1, col + 1),
                               pos=(-WIDTH / 2 + 0.5 + col, -0.49, -0.25 - 0.5 * row), scale=(1, 0.02, 0.5),
                               behaviours=[mesh("box", colour, castShadows=False)]))
    write("templates/race/StartLine.json", obj("Start Line", children=squares),
          "The chequered start line across the track, just behind its origin.")


def finish_line():
    half = WIDTH / 2 + 0.55
    squares = []
    for row in range(2):
        for col in range(9):
            colour = "#ffffff" if (row + col) % 2 == 0 else "#303040"
            squares.append(obj("Square %d.%d" % (row + 1, col + 1), pos=(-4 + col, 0.2 - 0.4 * row, 0),
                               scale=(1, 0.4, 1), behaviours=[mesh("box", colour, castShadows=False)]))
    floor = []
    for row in range(2):
        for col in range(WIDTH):
            colour = "#ffffff" if (row + col) % 2 == 0 else "#303040"
            floor.append(obj("Tile %d.%d" % (row + 1, col + 1), pos=(-WIDTH / 2 + 0.5 + col, -0.49, 0.25 - 0.5 * row),
                             scale=(1, 0.02, 0.5), behaviours=[mesh("box", colour, castShadows=False)]))
    root = obj("Finish Line", behaviours=behaviours(
        box_collider((WIDTH + 1, 4, 1), center=(0, 1.5, 0), trigger=True),
        game("FinishLineCtrl", PlayerIsNo1=False)), children=[
        obj("Post L", pos=(-half, 1.9, 0), scale=(0.45, 2.4, 0.45), behaviours=[mesh("cylinder", "#fafaff")]),
        obj("Post R", pos=(half, 1.9, 0), scale=(0.45, 2.4, 0.45), behaviours=[mesh("cylinder", "#fafaff")]),
        obj("Banner", pos=(0, 4.0, 0), scale=(1, 1, 0.3), children=squares),
        obj("Label Board", pos=(0, 4.85, 0), scale=(3.6, 0.8, 0.25), behaviours=[mesh("box", "#f54d47")]),
        obj("Label", pos=(0, 4.85, -0.2), behaviours=[
            beh("MeshText", text="FINISH", size=0.65, colour="#ffffff", outlineWidth=0.05, outlineColour="#8c2e1a")]),
        obj("Floor", children=floor),
    ])
    write("templates/race/FinishLine.json", root, """
The finish line: a trigger across the track with FinishLineCtrl (the first runner in jumps for joy, the others are
sad), under a chequered arch. Like the other pieces, its root goes 0.5 above the track's surface (y = 0), on
the centre line and turned with it.""")


def countdown():
    root = obj("CountDown", tag="CountDown", children=[
        obj("Text", active=False, behaviours=[
            beh("MeshText", text="3", size=2.6, colour="#ffe14d", outlineWidth=0.16, outlineColour="#b3261e",
                bold=True)]),
    ])
    write("templates/race/CountDown.json", root, """
The countdown sign tagged "CountDown": its child 0 shows 3, 2, 1, GO! once the first press starts the race. Place
it over the track ahead of the start line, where the camera sees it at the start.""")


def camera_rig(sense=0.12):
    hud = [
        obj("Touch Area", pos=(0, 0, 1.2), behaviours=behaviours(
            beh("RigidBody", isKinematic=True, useGravity=False),
            box_collider((4, 5, 0.05), trigger=True),
            game("Controller", rotationSense=sense))),
        # far enough in from the left edge to stay whole on the narrowest phones (width ÷ height 0.45)
        obj("Ranking", pos=(-0.34, 1.02, 2.2), children=[
            obj("Pill", pos=(0, 0, 0.03), scale=(0.36, 0.2, 0.01),
                behaviours=[mesh("box", [0.1, 0.12, 0.26, 0.55], unlit=True, castShadows=False, receiveShadows=False)]),
            obj("Position Text", behaviours=[
                beh("MeshText", text="6/6", size=0.16, colour="#ffffff", outlineWidth=0.012,
                    outlineColour="#2a2d52")]),
        ]),
        # Confetti that rains over the whole view from just above its top edge; WinConfetti lets it go on a win. It
        # falls in the camera's space, so it stays in view while the camera follows the runner to its stop.
        obj("Confetti", pos=(0, 3.2, 5.5), behaviours=[
            beh("ParticleEffect", playOnCreate=False, randomSeed=11, emitter={
                "preset": "confetti", "bursts": [{"time": 0, "count": 150}], "shapeRadius": 1.9,
                "speed": [0.5, 2.5], "coneAngle": 60, "gravity": [0, -2.2, 0], "drag": 1.4,
                "lifetime": [3.5, 4.5], "size": [0.07, 0.12], "space": "LOCAL"})]),
        obj("Progress Bar", pos=(0, 0.84, 2.2), scale=0.25, children=[
            obj("Track", pos=(0, 0, 0.05), scale=(2.2, 0.22, 0.02),
                behaviours=[mesh("box", [1, 1, 1, 0.85], unlit=True, castShadows=False, receiveShadows=False)]),
            obj("Flag", pos=(1.2, 0, 0.04), scale=(0.16, 0.5, 0.02),
                behaviours=[mesh("box", "#303040", unlit=True, castShadows=False, receiveShadows=False)]),
            obj("Marker", pos=(-1, 0, 0), scale=0.34,
                behaviours=[mesh("sphere", "#ff8c26", unlit=True, castShadows=False, receiveShadows=False)]),
        ]),
    ]
    rig = "Camera Rig/"
    root = obj("Camera Rig", behaviours=behaviours(
        game("CameraSwitcher", _cameras=[ref(rig + "Start Cam"), ref(rig + "Finish Cam")], _currentCamIndex=0),
        # on the root, so that it keeps fading runners while the switcher shows the finish camera
        game("RaceCameraCtrl", _speedCamera=ref(rig + "Start Cam"), _switcher=ref("Camera Rig"),
             _finishCamera=ref(rig + "Finish Cam"), _topSpeedZoom=1.25, _occluderAlpha=0.3, _occluderRadius=1.3,
             _nearHideDistance=1.8, _nearFadeDistance=4.5, _finishOffset=[0, 8, -7])),
        children=[
        obj("Main Camera", tag="MainCamera", pos=(0, 3.5, -11.9), rot=(14, 0, 0), behaviours=[
            beh("Camera", fieldOfView=58, nearPlane=0.3, farPlane=300, clearColour="#a3d6f7", main=True),
            beh("CameraBrain", blendTime=0.8, fieldOfView=58),
            beh("MainCamera", m_VirtualCameraBrain=ref("Camera Rig/Main Camera"),
                m_DefaultShake={"ID": "Default", "Profile": {"record": "DefaultShake"}}),
        ] + behaviours(game("WinConfetti", _effects=[ref("Camera Rig/Main Camera/Confetti")]),
                       game("RaceHud", _objects=[ref(rig + "Main Camera/Ranking"),
                                                 ref(rig + "Main Camera/Progress Bar")])), children=hud),
    ] + race_cameras())
    write("templates/race/RaceCameraRig.json", root, """
The level camera of the race: the rig of templates/MainCamera.json (render camera with the brain and the
MainCamera singleton, the virtual camera it follows), with what rides in front of the lens under the render camera:
  Touch Area    the trigger the player drags on (Controller; a kinematic body so it moves with the camera)
  Ranking       the place read-out, "6/6" (RacePositionCtrl's PositionText)
  Progress Bar  the bar whose Marker travels 2 local units along x from start to finish
                (RaceHud shows these two only while the race runs)
  Confetti      what WinConfetti lets rain over the view when the level is won
"Start Cam" follows the player's runner with the speed camera from the pose picked for the screen's shape
(Narrow Pose / Wide Pose) and RaceCameraCtrl fades the runners in the way; "Finish Cam" frames the winner when the
level is won (the CameraSwitcher on the root shows one of the two). A scene points them at its runner
(race_camera_overrides in tools/courses/pieces.py).""")


# Where the race camera stands at the start, from the player's runner (0, 0.32, -3.7): higher and farther back on
# tall, narrow screens so that they show as much of the track's width as a 9:16 screen does.
WIDE_POSE = (0, 5.92, -11.3)
NARROW_POSE = (0, 7.2, -13.3)


def race_cameras():
    """The race's virtual cameras: "Start Cam" follows the player's runner (CameraSpeedBehavior, turning with its
    heading) from the pose CameraAutoSwitch picks for the screen's shape (RaceCameraCtrl on the rig's root fades what
    is in the way); "Finish Cam" (off until the level is won) follows the winner from high behind and looks ahead of it, so that
    on the success screen the runner stays below the result panel and the runners around it are small, not heads in front
    of the lens."""
    rig = "Camera Rig/"
    if not has("CameraSpeedBehavior"):
        return [obj("Start Cam", pos=(0, 3.5, -11.9), behaviours=[
            beh("VirtualCamera", priority=10, followOffset=[0, 5.6, -7.6], followSpace="TARGET", fieldOfView=58,
                positionDamping=0.22, rotationDamping=0.12),
            beh("CameraNoise", amplitudeGain=0, frequencyGain=0)])]
    return [
        obj("Start Cam", pos=WIDE_POSE, behaviours=behaviours(
            beh("VirtualCamera", priority=10, fieldOfView=58, rotationDamping=0.12),
            beh("CameraNoise", amplitudeGain=0, frequencyGain=0),
            game("CameraAutoSwitch", _virtualCamera=ref(rig + "Start Cam"), _cameraNarrowAspect=ref(rig + "Narrow Pose"),
                 _cameraWideAspect=ref(rig + "Wide Pose")),
            game("CameraSpeedBehavior", damping=0.12, _followTurns=True, smoothTransitionSpeed=0.5))),
        obj("Narrow Pose", pos=NARROW_POSE),
        obj("Wide Pose", pos=WIDE_POSE),
        # the start camera's field of view: the ranking and progress bar in front of the lens are laid out for it
        obj("Finish Cam", active=False, behaviours=[
            beh("VirtualCamera", priority=10, fieldOfView=58, followOffset=[0, 10, -6], followSpace="TARGET",
                positionDamping=0.5, rotationDamping=0.3),
            beh("CameraNoise", amplitudeGain=0, frequencyGain=0)]),
    ]


def race_camera_overrides(player):
    """What a level sets on its copy of race/RaceCameraRig: the runner the cameras follow and frame."""
    aim = player + "/Camera Aim"
    if not has("CameraSpeedBehavior"):
        return {"Start Cam": {"VirtualCamera": {"follow": ref(player), "lookAt": ref(aim)}}}
    return {"": {"RaceCameraCtrl": {"_player": ref(player)}},
            "Start Cam": {"CameraSpeedBehavior": {"follow_Object": ref(player), "lookAt_Object": ref(aim)}},
            "Finish Cam": {"VirtualCamera": {"follow": ref(player), "lookAt": ref(aim)}}}


def write_all():
    rail()
    volumes()
    wall()
    water()
    ball()
    pusher()
    honey_block()
    start_line()
    finish_line()
    countdown()
    camera_rig()
