"""Writes the level variables debug panel that every level scene carries (content/templates/ui/DebugPanel.json)
and the templates it builds itself from: a category tab, a category page and the six field widgets
(content/templates/ui/debug/). The panel opens from the VARS tab on the right edge, in development builds only;
it sits above the bottom row of developer buttons, so that the race ahead stays in sight over it.

Layout in reference pixels of the portrait 1080 x 1920 canvas, as in screens.py.
"""

from content import write
from screens import WHITE, YELLOW, INK, fill_rect, image, rect, text

ROOT = "Debug Panel"
PANEL = [0.07, 0.08, 0.2, 0.9]
ROW = [1, 1, 1, 0.08]
KNOB = "#4cc26b"
FIELD = "#f4f5ff"


def node(name, *behaviours, children=None, active=None):
    o = {"name": name}
    if active is not None:
        o["active"] = active
    if behaviours:
        o["behaviours"] = list(behaviours)
    if children:
        o["children"] = children
    return o


def local(root, path):
    """A reference to an object of the template `root`, by its path below the root."""
    return {"object": root + ("/" + path if path else "")}


def label_text(t, size=30, colour=WHITE, align="LEFT"):
    return text(t, size, colour, align=align)


def text_input(value, placeholder=""):
    return {"class": "UiTextInput", "fields": {"text": value, "placeholder": placeholder, "contentType": "DECIMAL",
                                               "fontSize": 30, "padding": 10, "align": "CENTER"}}


def small_button(name, label, pos, size=(70, 70)):
    return node(name, rect(pos, size, (0, 0.5), pivot=(0, 0.5)), image(KNOB, radius=18, ray=True),
                {"class": "UiButton"}, children=[node("Label", fill_rect(), text(label, 40, WHITE))])


def float_gauge(root, path, x, value_width=220, with_step=True):
    """A float gauge at x: "-", the typed value, "+", and the typed step after them."""
    p = path + "/" if path else ""
    children = [
        small_button("Dec", "-", (0, 0)),
        node("Value", rect((80, 0), (value_width, 70), (0, 0.5), pivot=(0, 0.5)), image(FIELD, radius=14, ray=True),
             text_input("0.000")),
        small_button("Inc", "+", (90 + value_width, 0)),
    ]
    fields = {"valueField": local(root, p + "Value"), "dec": local(root, p + "Dec"), "inc": local(root, p + "Inc")}
    if with_step:
        children.append(node("Step", rect((180 + value_width, 0), (130, 70), (0, 0.5), pivot=(0, 0.5)),
                             image([0.85, 0.87, 1, 1], radius=14, ray=True), text_input("0.100", "step")))
        fields["stepField"] = local(root, p + "Step")
    return children, fields


def widget(root, cls, fields, children, comment):
    body = node(root, rect((0, 0), (1000, 100), (0.5, 1), pivot=(0.5, 1)), image(ROW, radius=20),
                {"class": cls, "fields": dict({"fieldName": local(root, "Label")}, **fields)},
                children=[node("Label", rect((20, 0), (330, 90), (0, 0.5), pivot=(0, 0.5)), label_text("Field"))]
                + children)
    write("templates/ui/debug/%s.json" % root, body, comment)


def widgets():
    root = "FloatField"
    gauge, gauge_fields = float_gauge(root, "Gauge", 0)
    widget(root, "DebugPanelFieldFloat", {"gauge": local(root, "Gauge")}, [
        node("Gauge", rect((360, 0), (620, 80), (0, 0.5), pivot=(0, 0.5)),
             {"class": "FloatGauge", "fields": gauge_fields}, children=gauge)],
        "The debug panel's float widget: the field's name, then its gauge: -, the typed value, +, and the typed step.")

    root = "IntField"
    widget(root, "DebugPanelFieldInt", {"gauge": local(root, "Gauge")}, [
        node("Gauge", rect((360, 0), (400, 80), (0, 0.5), pivot=(0, 0.5)),
             {"class": "IntGauge", "fields": {"valueText": local(root, "Gauge/Value"), "dec": local(root, "Gauge/Dec"),
                                              "inc": local(root, "Gauge/Inc")}}, children=[
                 small_button("Dec", "-", (0, 0)),
                 node("Value", rect((80, 0), (220, 70), (0, 0.5), pivot=(0, 0.5)), image(FIELD, radius=14),
                      text("0", 32, INK)),
                 small_button("Inc", "+", (310, 0)),
             ])],
        "The debug panel's int widget: the field's name, then its gauge: -, the value, +.")

    root = "BoolField"
    widget(root, "DebugPanelFieldBool", {"toggle": local(root, "Toggle")}, [
        node("Toggle", rect((360, 0), (80, 80), (0, 0.5), pivot=(0, 0.5)), image(FIELD, radius=16, ray=True),
             {"class": "UiToggle", "fields": {"graphic": local(root, "Toggle/Check")}}, children=[
                 node("Check", rect((0, 0), (52, 52)), image(KNOB, radius=12))])],
        "The debug panel's bool widget: the field's name and a toggle.")

    root = "EnumField"
    widget(root, "DebugPanelFieldEnum", {"valueButton": local(root, "Value"), "valueText": local(root, "Value/Text")}, [
        node("Value", rect((360, 0), (400, 76), (0, 0.5), pivot=(0, 0.5)), image(KNOB, radius=20, ray=True),
             {"class": "UiButton"}, children=[node("Text", fill_rect(), text("-", 32, WHITE))])],
        "The debug panel's enumeration widget: the field's name and a button that shows the value and steps to the next.")

    for n, axes in ((2, "xy"), (3, "xyz")):
        root = "Vector%dField" % n
        children, fields = [], {}
        for i, a in enumerate(axes):
            gauge, gauge_fields = float_gauge(root, a.upper(), 0, value_width=110, with_step=False)
            children.append(node(a.upper(), rect((300 + i * 235, 0), (230, 80), (0, 0.5), pivot=(0, 0.5)),
                                 {"class": "FloatGauge", "fields": gauge_fields}, children=gauge))
            fields[a + "Gauge"] = local(root, a.upper())
        widget(root, "DebugPanelFieldVector%d" % n, fields, children,
               "The debug panel's %d-vector widget: the field's name and one gauge per component (-, value, +)." % n)


def tab_and_page():
    root = "CategoryTab"
    write("templates/ui/debug/%s.json" % root,
          node(root, rect((0, 0), (210, 76), (0, 1), pivot=(0, 1)), image([0.78, 0.8, 0.95, 1], radius=22, ray=True),
               {"class": "UiToggle", "fields": {"isOn": False, "graphic": local(root, "Selected")}},
               {"class": "DebugPanelCategoryTab", "fields": {"categoryName": local(root, "Label"),
                                                             "toggle": local(root, "")}},
               children=[node("Selected", fill_rect(), image(YELLOW, radius=22)),
                         node("Label", fill_rect(), text("Category", 30, INK, align="CENTER"))]),
          "A category tab of the debug panel: a toggle with the category's name, yellow while its page shows.")
    root = "CategoryPage"
    write("templates/ui/debug/%s.json" % root,
          node(root, rect((0, -190), (1000, 400), (0.5, 1), pivot=(0.5, 1)),
               {"class": "DebugPanelCategoryContent", "fields": {"content": local(root, "Fields"), "rowSpacing": 112}},
               children=[node("Fields", rect((0, 0), (1000, 100), (0.5, 1), pivot=(0.5, 1)))]),
          "A category page of the debug panel: its field widgets go one row each under Fields.")


def panel():
    t = lambda name: {"template": "ui/debug/" + name}
    fields = {"background": local(ROOT, "Background"), "panelContent": local(ROOT, "Background/Content"),
              "togglePanelButton": local(ROOT, "Toggle"), "tabContainer": local(ROOT, "Background/Content/Tabs"),
              "categoryGroup": local(ROOT, "Background/Content/Tabs"),
              "categoryTabTemplate": t("CategoryTab"), "categoryContentTemplate": t("CategoryPage"),
              "intFieldTemplate": t("IntField"), "floatFieldTemplate": t("FloatField"),
              "boolFieldTemplate": t("BoolField"), "enumFieldTemplate": t("EnumField"),
              "vector2FieldTemplate": t("Vector2Field"), "vector3FieldTemplate": t("Vector3Field"),
              "tabSpacing": 225}
    ui = node(ROOT, {"class": "Canvas", "fields": {"referenceResolution": [1080, 1920], "scaleMode": "SHRINK"}},
              {"class": "LevelVariablesDebugPanel", "fields": fields}, children=[
                  node("Background", rect((0, 240), (1040, 600), (0.5, 0), pivot=(0.5, 0)),
                       {"class": "UiImage", "enabled": False, "fields": {"colour": PANEL, "cornerRadius": 40,
                                                                         "raycastTarget": True}},
                       children=[node("Content", fill_rect(), active=False, children=[
                           node("Title", rect((0, -46), (1000, 60), (0.5, 1)), text("LEVEL VARIABLES", 40, YELLOW)),
                           node("Tabs", rect((30, -90), (980, 80), (0, 1), pivot=(0, 1)),
                                {"class": "UiToggleGroup"}),
                       ])]),
                  node("Toggle", {"class": "DevelopmentOnly"}, rect((0, -60), (150, 84), (1, 0.5), pivot=(1, 0.5)),
                       image([0.1, 0.12, 0.26, 0.8], radius=24, ray=True), {"class": "UiButton"},
                       children=[node("Label", fill_rect(), text("VARS", 32, YELLOW))]),
              ])
    write("templates/ui/DebugPanel.json", ui, """The level variables debug panel of every level scene: the VARS tab on the right edge (development builds
only) opens it over the lower part of the screen; it shows the level's tuning values by category, one tab each, and
edits them in the running race.""")


def record():
    write("records/RaceLevelingVariables.json",
          {"class": "RaceLevelingVariables", "fields": {"targetFrameRate": 60, "AISpeedMultiplier": 1,
                                                        "AITurnMultiplier": 1, "PlayerSpeedMultiplier": 1}},
          """Per-level tuning of the level scenes: the frame rate they ask for and the runners' speed and turn factors,
which the debug panel's AI and Player tabs edit while a race runs.""")


def write_all():
    record()
    widgets()
    tab_and_page()
    panel()
