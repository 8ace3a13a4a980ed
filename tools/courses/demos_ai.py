"""The state machine demo scene ("StateMachine", a sample outside the level loop): a guard on a meadow patrols four
waypoints, chases a ball that rolls back and forth across its beat, and rests after a catch or a long chase. The
guard's states come from the framework's state machine (StateMachineDemo and its states); each state it enters is
logged with its frame number."""

import courses
from content import beh, mesh, obj, r, ref, write

# world units: the grid the waypoints are placed on
GRID = 0.5


def snap_to(a, snap):
    """`a` on the grid of step `snap`: a / snap rounded to the nearest integer (halves to the even one) times snap;
    a step of 0 leaves `a` as it is (the same rule as the game's Snapable.SnapTo)."""
    if snap == 0:
        return a
    return round(a / snap) * snap


def snapped(x, z):
    return (snap_to(x, GRID), 0, snap_to(z, GRID))


def state_machine_demo():
    kept = courses.kept_parts("Level1")
    corners = [snapped(-3.3, -5.1), snapped(3.2, -4.9), snapped(3.1, 5.3), snapped(-3.2, 5.2)]
    waypoints = [obj("W%d" % (i + 1), pos=p, children=[
        obj("Marker", pos=(0, 0.05, 0), scale=(0.5, 0.1, 0.5), behaviours=[mesh("cylinder", "#ffd23f")])])
        for i, p in enumerate(corners)]
    guard = obj("Guard", pos=corners[0], behaviours=[
        beh("StateMachine"),
        beh("StateMachineDemo", _waypoints=[ref("Waypoints/W%d" % (i + 1)) for i in range(len(corners))],
            _target=ref("Target"), _patrolSpeed=3, _chaseSpeed=4.2, _sightRadius=3.5, _catchRadius=0.9,
            _chaseSeconds=3.5, _restSeconds=1.5, _lookAgainSeconds=2.5),
    ], children=[
        obj("Body", pos=(0, 1, 0), scale=(0.8, 1, 0.8), behaviours=[mesh("capsule", "#3aa7ff")]),
        obj("Nose", pos=(0, 1.5, 0.45), scale=(0.25, 0.25, 0.3), behaviours=[mesh("box", "#1e3a8a")]),
        # the state the guard is in, written by its states as they are entered
        obj("State", pos=(0, 2.6, 0), rot=(55, 0, 0), behaviours=[
            beh("MeshText", text="", size=0.9, colour="#ffe14d", outlineWidth=0.07, outlineColour="#2a2d52")]),
    ])
    target = obj("Target", pos=(-6, 0.5, 0.5), behaviours=[
        mesh("sphere", "#ff3b4f"),
        beh("DemoShuttle", _from=r([-6, 0.5, 0.5]), _to=r([6, 0.5, -0.5]), _speed=2.4),
    ])
    objects = [
        obj("Main Camera", pos=(0, 19, -12), rot=(58, 0, 0), tag="MainCamera", behaviours=[
            beh("Camera", fieldOfView=55, nearPlane=0.3, farPlane=200, clearColour="#a3d6f7", main=True)]),
        kept["Sun"],
        kept["Environment"],
        obj("Ground", pos=(0, -0.05, 0), scale=(40, 0.1, 50), behaviours=[mesh("box", "#76d35e")]),
        obj("Waypoints", children=waypoints),
        guard,
        target,
        obj("Title", pos=(0, 0.2, 8.5), rot=(58, 0, 0), behaviours=[
            beh("MeshText", text="Patrol - Chase - Rest", size=1.2, colour="#ffffff", outlineWidth=0.08,
                outlineColour="#2a2d52")]),
    ]
    write("scenes/StateMachine.json", {"objects": objects}, """
The state machine demo: a guard on a meadow patrols four waypoints (placed on a grid of 0.5), chases the red ball
that rolls back and forth across its beat, and rests after a catch or a long chase, through the framework's state
machine. Each state the guard enters is logged with its frame number.""")
    print("StateMachine: the guard's demo scene, %d waypoints" % len(corners))
