"""Writes the framework's demo scenes (samples, outside the level loop, picked from the scene picker) with their
templates and the "Strong" shake profile:

    LevelingDemo  per-level values from the leveling manager: I next level, R reload, O back to level 0
                  (its level is stored under "DEMO_LEVEL_ID", never the game's "LEVEL_ID")
    PoolingDemo   named pools with delayed return: O places an obstacle, R a rotating obstacle
    JoystickDemo  a ball moved by the joystick: drag anywhere
    CameraDemo    virtual cameras and shakes: S switches camera, D shakes, F shakes hard ("Strong")

None of them carries the developers' outcome keys (S and F win and lose a level in the level scenes).
"""

from content import beh, mesh, obj, ref, tpl, write
from screens import WHITE, YELLOW, rect, text

SKY = "#a3d6f7"


def sun_and_environment():
    return [
        obj("Sun", rot=(50, -35, 0), behaviours=[beh("Sun", colour="#fff5e0", intensity=1.2, shadows=True,
                                                     shadowStrength=0.7, shadowDistance=30)]),
        obj("Environment", behaviours=[beh("Environment", ambientColour="#8094c2", groundAmbientColour="#5c5752",
                                           skyGradient=True, skyTopColour="#4d94ed", fogStart=40, fogEnd=120)]),
    ]


def ground(size=20, colour="#8fd16a"):
    return obj("Ground", pos=(0, -0.05, 0), scale=(size, 0.1, size),
               behaviours=[mesh("box", colour), beh("BoxCollider")])


def camera(cams, extra_shakes=()):
    """The render camera with the rig's brain and MainCamera, and the virtual cameras it follows (each with noise)."""
    shakes = [{"ID": name, "Profile": {"record": record}} for name, record in extra_shakes]
    main = obj("Main Camera", tag="MainCamera", pos=cams[0][1], rot=cams[0][2], behaviours=[
        beh("Camera", fieldOfView=55, nearPlane=0.3, farPlane=200, clearColour=SKY, main=True),
        beh("CameraBrain", blendTime=0.8, fieldOfView=55),
        beh("MainCamera", m_VirtualCameraBrain=ref("Main Camera"),
            m_DefaultShake={"ID": "Default", "Profile": {"record": "DefaultShake"}},
            m_AdditionalShakes=shakes),
    ])
    rig = obj("Cameras", children=[
        obj(name, pos=pos, rot=rot, behaviours=[
            beh("VirtualCamera", priority=1 if i == 0 else 0, fieldOfView=55, lookAt=ref(look) if look else None),
            beh("CameraNoise", amplitudeGain=0, frequencyGain=0)])
        for i, (name, pos, rot, look) in enumerate(cams)])
    for cam in rig["children"]:
        fields = cam["behaviours"][0]["fields"]
        if fields["lookAt"] is None:
            del fields["lookAt"]
    return [main, rig]


def ui(name, lines):
    """A canvas with the demo's title, its live labels and the keys it takes, top of the screen."""
    children = [obj("Title", behaviours=[rect((0, -80), (1000, 90), (0.5, 1)), text(name, 64, YELLOW, "#2b2f6b", 5)])]
    for i, (label, t, size) in enumerate(lines):
        children.append(obj(label, behaviours=[rect((0, -180 - i * 80), (1000, 80), (0.5, 1)),
                                               text(t, size, WHITE, "#2b2f6b", 3)]))
    return obj("Demo UI", behaviours=[beh("Canvas", referenceResolution=[1080, 1920], scaleMode="SHRINK")],
               children=children)


def scene(name, objects, comment):
    write("scenes/%s.json" % name, {"objects": objects}, comment)


# -- the scenes ---------------------------------------------------------------------------------------------------

def leveling_demo():
    objects = sun_and_environment() + camera([("Front", (0, 6, -9), (28, 0, 0), None)]) + [
        ground(),
        obj("Obstacle", pos=(0, 0.6, 3), scale=(1.2, 1.2, 1.2), behaviours=[mesh("box", "#c98a4b")]),
        obj("Player", pos=(0, 1, -1), behaviours=[
            mesh("capsule", "#ff8c26"),
            beh("PlayerLevel", m_LevelText=ref("Demo UI/Level"), m_WelcomeText=ref("Demo UI/Welcome"),
                m_Obstacle=ref("Obstacle"), m_Renderer=ref("Player"), m_XRange=3, m_ZRange=3)]),
        ui("LEVELING DEMO", [("Level", "Level : 0", 48), ("Welcome", "", 44),
                             ("Keys", "I next level   R reload   O level 0", 34)]),
        obj("Managers", children=[
            obj("LevelingManager", behaviours=[beh(
                "DemoLevelingManager", m_LevelingVariables={"record": "DemoLevelingVariables"},
                m_IsRandomSeededOnLevels=True, _storedLevelKey="DEMO_LEVEL_ID")])]),
    ]
    scene("LevelingDemo", objects, """The leveling demo: the player's size and colour, the welcome line and the obstacle's place follow the level
number that the demo's leveling manager serves from DemoLevelingVariables. Keys: I plays the next level, R
reloads this one, O goes back to level 0. Its level is stored under "DEMO_LEVEL_ID", apart from the game's.""")


def pooling_templates():
    write("templates/demo/Obstacle.json",
          obj("Obstacle", scale=(0.6, 1, 0.6), behaviours=[mesh("box", "#c98a4b"), beh("DelayedPoolRecycle")]),
          "The pooling demo's obstacle: a crate that its DelayedPoolRecycle gives back to its pool 3 s after it is placed.")
    write("templates/demo/RotatingObstacle.json",
          obj("RotatingObstacle", behaviours=[
              beh("RotatingObstacle", m_Recycle=ref("RotatingObstacle"), m_RotatingSpeed=90, m_SpawnRadius=3),
              beh("DelayedPoolRecycle")], children=[
              obj("Bar", scale=(1.6, 0.3, 0.3), behaviours=[mesh("box", "#4dbfff")]),
              obj("Cross", scale=(0.3, 0.3, 1.6), behaviours=[mesh("box", "#f266bf")])]),
          "The pooling demo's rotating obstacle: a spinning cross that goes back to its pool 3 s after it is placed.")


def pooling_demo():
    pooling_templates()
    objects = sun_and_environment() + camera([("Front", (0, 8, -9), (38, 0, 0), None)]) + [
        ground(),
        obj("Player", behaviours=[beh(
            "PlayerPooling", m_ObstacleTemplate=tpl("demo/Obstacle"),
            m_RotatingObstacleTemplate=tpl("demo/RotatingObstacle"), m_ObstaclePoolName="OBSTACLE_POOL",
            m_ObstaclePoolCapacity=50, m_SpawnCenter=[0, 0], m_SpawnRadius=3, m_RotatingPoolName="ROTATING_POOL",
            m_RotatingPoolCapacity=50)]),
        obj("PoolingManager", behaviours=[beh("PoolingManager")]),
        ui("POOLING DEMO", [("Keys", "O obstacle   R rotating obstacle", 38),
                            ("Note", "each goes back to its pool after 3 s", 32)]),
    ]
    scene("PoolingDemo", objects, """The pooling demo: two pools of 50 copies made at the start, the obstacles (whole objects, a pool that grows when
all are out) and the rotating obstacles (a pool that does not grow). Keys: O places an obstacle, R a rotating
obstacle; each goes back to its pool 3 s later.""")


def camera_demo():
    write("records/StrongShake.json",
          {"class": "ShakeProfile", "fields": {"ShakeDuration": 0.9, "ShakeAmplitude": 4, "ShakeFrequency": 6,
                                               "IsFadingOut": True}},
          "The \"Strong\" camera shake of the camera demo: a long, hard shake that fades out.")
    cams = [("Front", (0, 5, -10), (20, 0, 0), None), ("Side", (11, 5, 0), (20, -90, 0), None),
            ("Top", (0, 16, 0.5), (88, 0, 0), None)]
    objects = sun_and_environment() + camera(cams, [("Strong", "StrongShake")]) + [
        ground(),
        obj("Tower", pos=(0, 1.5, 0), scale=(1.2, 3, 1.2), behaviours=[mesh("box", "#f266bf")]),
        obj("Ball", pos=(2.5, 0.8, 1.5), scale=1.6, behaviours=[mesh("sphere", "#4dbfff")]),
        obj("Crate", pos=(-2.5, 0.6, -1), scale=1.2, behaviours=[mesh("box", "#c98a4b")]),
        obj("Demo", behaviours=[beh("CameraDemo", m_VirtualCams=[ref("Cameras/" + c[0]) for c in cams],
                                    m_ActiveCamID=0)]),
        ui("CAMERA DEMO", [("Keys", "S switch camera   D shake   F strong shake", 34)]),
    ]
    scene("CameraDemo", objects, """The camera demo: three virtual cameras around a few shapes and the main camera's shakes. Keys: S switches to
the next camera, D shakes with the default profile, F with the "Strong" one (records/StrongShake.json).""")


def joystick_demo():
    objects = sun_and_environment() + camera([("Front", (0, 10, -10), (45, 0, 0), None)]) + [
        ground(),
        obj("Pillar 1", pos=(3, 0.75, 3), scale=(0.6, 1.5, 0.6), behaviours=[mesh("cylinder", "#f266bf")]),
        obj("Pillar 2", pos=(-3, 0.75, -2), scale=(0.6, 1.5, 0.6), behaviours=[mesh("cylinder", "#4dbfff")]),
        # The stick works in fractions of the screen: 0.15 of it from the press is a full stick.
        obj("Player", pos=(0, 0.6, 0), scale=1.2, behaviours=[
            mesh("sphere", "#ff8c26"),
            beh("JoyStickController", m_InputType="SCREEN_RATE", m_DeadZone=0.01, m_MaxCenterOffset=0.15,
                m_SensitivityCurve={"keys": [[0, 0, 1, 1], [1, 1, 1, 1]]}, AutomaticCenterMove=True,
                RecenterAccuracy=0.2),
            beh("PlayerControls", m_Speed=6)]),
        ui("JOYSTICK DEMO", [("Keys", "drag anywhere to roll the ball", 38)]),
    ]
    scene("JoystickDemo", objects, """The joystick demo: a drag anywhere is a virtual joystick (JoyStickController, in fractions of the screen) whose
offset PlayerControls turns into movement along the ball's own axes, 6 units per second at a full stick.""")


def write_all():
    leveling_demo()
    pooling_demo()
    joystick_demo()
    camera_demo()
