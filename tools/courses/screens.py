"""Writes the screen UI that every level shares (content/templates/LevelUI.json) and the coin of the coin flight
(content/templates/ui/Coin.json), after drawing their sprites (sprites.py).

The layout is in reference pixels of a portrait 1080 x 1920 canvas that shrinks to fit the screen; a taller phone
(1080 x 2400) gets more room above and below, so the views keep to the middle or to an edge. The bottom 220
reference pixels stay free of controls: the developer's level row is drawn there.
"""

import sprites
from content import write

ROOT = "LevelUI"

NAVY = "#3f4794"
INK = "#2b2f6b"
WHITE = "#ffffff"
ORANGE = "#ff7a3d"
GREEN = "#4cc26b"
YELLOW = "#ffd433"


# -- small builders ---------------------------------------------------------------------------------------------

def rect(pos=(0, 0), size=(100, 100), anchor=(0.5, 0.5), anchor_max=None, pivot=(0.5, 0.5)):
    f = {"anchorMin": list(anchor), "anchorMax": list(anchor_max or anchor), "pivot": list(pivot),
         "anchoredPosition": list(pos), "sizeDelta": list(size)}
    return {"class": "UiRect", "fields": f}


def fill_rect(inset=0):
    return {"class": "UiRect", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [-inset, -inset]}}


def image(colour=WHITE, picture=None, radius=0, ray=False):
    f = {"colour": colour, "raycastTarget": ray}
    if picture:
        f["picture"] = picture
    if radius:
        f["cornerRadius"] = radius
    return {"class": "UiImage", "fields": f}


def text(t, size, colour=WHITE, outline=None, width=0, shadow=None, align=None):
    f = {"text": t, "fontSize": size, "colour": colour}
    if outline:
        f["outlineWidth"] = width
        f["outlineColour"] = outline
    if shadow:
        f["shadowOffset"] = [0, -shadow]
        f["shadowColour"] = [0, 0, 0, 0.3]
    if align:
        f["align"] = align
    return {"class": "UiText", "fields": f}


def group(alpha=1):
    return {"class": "CanvasGroup", "fields": {"alpha": alpha}} if alpha != 1 else {"class": "CanvasGroup"}


def call(path, behaviour, method):
    return {"object": ROOT + "/" + path, "behaviour": behaviour, "method": method}


def button(calls):
    return {"class": "UiButton", "fields": {"onClick": calls}}


def node(name, *behaviours, children=None, active=None, rotation=None):
    o = {"name": name}
    if active is not None:
        o["active"] = active
    if rotation is not None:
        o["rotation"] = [0, 0, rotation]
    if behaviours:
        o["behaviours"] = list(behaviours)
    if children:
        o["children"] = children
    return o


def ref(path):
    return {"object": ROOT + "/" + path}


def big_button(name, label, colour, shade, pos, size, calls, font=96, anchor=(0.5, 0.5)):
    """A round button with a darker base under it and a shine on top."""
    w, h = size
    return [
        node(name + " Shadow", rect((pos[0], pos[1] - 16), size, anchor), image(shade, radius=h / 2)),
        node(name, rect(pos, size, anchor), image(colour, radius=h / 2, ray=True), button(calls), children=[
            node("Shine", rect((0, -14), (-80, h * 0.36), (0, 1), (1, 1), (0.5, 1)),
                 image([1, 1, 1, 0.22], radius=h * 0.18)),
            node("Text", fill_rect(), text(label, font, WHITE, shade, 6)),
        ]),
    ]


def pill(name, pos, size, colour, label, font, label_colour=WHITE, anchor=(0.5, 0.5), pivot=(0.5, 0.5)):
    return node(name, rect(pos, size, anchor, pivot=pivot), image(colour, radius=size[1] / 2), children=[
        node("Label", fill_rect(), text(label, font, label_colour))])


# -- the views ----------------------------------------------------------------------------------------------------

def menu():
    view = {"class": "CustomizableMainMenuView", "fields": {
        "m_CanvasGroup": ref("Menu"), "m_TitleImage": ref("Menu/Title Image"), "m_Title": ref("Menu/Title"),
        "m_Level": ref("Menu/Level Pill/Level"), "m_TitleDisplay": "TEXT", "m_LevelPrefix": "LEVEL ",
        "_showSideButtonsGroup": True, "_sideButtonsGroup": ref("Menu/Side Buttons"),
        "_sideButtonsGroupDelayBefore": 0.6, "_sideButtonsGroupApparitionDuration": 0.5,
        "_storeComingSoon": True, "_storeNotif": False,
        "_storeComingSoonObject": ref("Menu/Side Buttons/Shop/Coming Soon"),
        "_storeNotifObject": ref("Menu/Side Buttons/Shop/Notification"),
        "_showIncrementalButtonsGroup": True, "_incrementalButtonsGroup": ref("Menu/Upgrades"),
        "_incrementalButtonsGroupDelayBefore": 0.8, "_incrementalButtonsGroupApparitionDuration": 0.5}}

    def side(name, label, y, colour, icon, extra=()):
        return node(name, rect((24, y), (190, 190), (0, 0.5), pivot=(0, 0.5)), image(colour, radius=48, ray=True),
                    button([]), children=[
                        node("Rim", rect((0, -10), (190, 190)), image([0, 0, 0, 0.18], radius=48)),
                        node("Face", rect((0, 4), (176, 176)), image(colour, radius=44)),
                        node("Label", rect((0, -52), (190, 60)), text(label, 40, WHITE, INK, 4)),
                        node("Icon", rect((0, 26), (100, 100)), image(WHITE, sprites_paths[icon])),
                    ] + list(extra))

    def upgrade(name, label, price, x):
        return node(name, rect((x, 0), (300, 250)), image(WHITE, radius=50, ray=True), button([]), children=[
            node("Title", rect((0, 70), (280, 70)), text(label, 48, NAVY)),
            node("Level", rect((0, 14), (280, 50)), text("LVL 1", 36, "#8a90c8")),
            node("Price", rect((0, -70), (250, 90)), image(GREEN, radius=45), children=[
                node("Coin", rect((-70, 0), (64, 64)), image(WHITE, sprites_paths["coin"])),
                node("Amount", rect((24, 0), (150, 80)), text(price, 52, WHITE, "#1f6b35", 3)),
            ]),
        ])

    children = [
        node("Title Image", rect((0, -190), (900, 260), (0.5, 1), pivot=(0.5, 1)),
             image(YELLOW, sprites_paths["trophy"])),
        node("Title", rect((0, -170), (1040, 280), (0.5, 1), pivot=(0.5, 1)),
             text("RACE", 250, YELLOW, "#8c2e1a", 12, shadow=16)),
        node("Tagline", rect((0, -445), (1000, 80), (0.5, 1), pivot=(0.5, 1)),
             text("Run, dodge and win!", 60, WHITE, NAVY, 5)),
        node("Level Pill", rect((0, -560), (520, 124), (0.5, 1), pivot=(0.5, 1)),
             image([1, 1, 1, 0.94], radius=62), children=[
                 node("Level", fill_rect(), text("LEVEL 1", 76, NAVY))]),
        node("Side Buttons", rect((0, 120), (240, 460), (0, 0.5), pivot=(0, 0.5)), group(0), children=[
            side("Shop", "SHOP", 110, "#ff9f1c", "coin", [
                pill("Coming Soon", (0, 96), (170, 56), "#f2545b", "SOON", 34),
                node("Notification", rect((78, 82), (56, 56)), image("#f2545b", radius=28), children=[
                    node("Label", fill_rect(), text("!", 40))]),
            ]),
            side("Skins", "SKINS", -120, "#9466f2", "star_on"),
        ]),
        node("Upgrades", rect((0, 690), (700, 260), (0.5, 0)), group(0), children=[
            upgrade("Speed", "SPEED", "150", -170),
            upgrade("Start", "START", "200", 170),
        ]),
    ]
    children += big_button("Play Button", "PLAY", ORANGE, "#a13d12", (0, 384), (680, 240),
                           [call("Menu", "CustomizableMainMenuView", "OnPlayLevel")], 130, (0.5, 0))
    return node("Menu", fill_rect(), group(), view, children=children)


def game_view():
    view = {"class": "CustomizableGameView", "fields": {
        "m_CanvasGroup": ref("Game"), "_showRetryButton": True, "_retryButton": ref("Game/Retry Button"),
        "_showCurrentLevel": True, "_levelLabel": ref("Game/Level Pill/Label"), "_levelPrefix": "LEVEL ",
        "_showOnBoardingHand": True, "_onBoardingHandImage": ref("Game/Onboarding/Hand"),
        "_onBoardingHint": ref("Game/Onboarding")}}
    return node("Game", fill_rect(), group(), view, children=[
        # Under the currency: the ranking holds the top left.
        node("Retry Button", rect((-36, -184), (112, 112), (1, 1), pivot=(1, 1)),
             image([0.1, 0.12, 0.26, 0.55], radius=56, ray=True), button([]), children=[
                 node("Icon", rect((0, 0), (84, 84)), image(WHITE, sprites_paths["retry"]))]),
        # Between the ranking (top left) and the currency (top right), clear of both on every phone shape.
        pill("Level Pill", (24, -48), (290, 112), [0.1, 0.12, 0.26, 0.55], "LEVEL 1", 54, anchor=(0.5, 1),
             pivot=(0.5, 1)),
        node("Onboarding", rect((0, 420), (800, 360), (0.5, 0)), children=[
            node("Track", rect((0, 40), (560, 24)), image([1, 1, 1, 0.45], radius=12)),
            node("Hand", rect((0, 10), (220, 220)), image(WHITE, sprites_paths["hand"])),
            node("Text", rect((0, -130), (800, 90)), text("DRAG TO STEER", 64, WHITE, INK, 6)),
        ]),
    ])


def stars_pop():
    """The stars module's animator: the trigger "Stamp" pops the three stars in from nothing, one after another."""
    tracks = []
    for k in range(3):
        t = 0.15 * k
        top = 1.3 if k == 1 else 1.22
        tracks.append({"path": "Star %d" % (k + 1),
                       "scale": [[t, [0, 0, 1]], [t + 0.25, [top, top, 1]], [t + 0.4, [1, 1, 1]]]})
    return {"class": "Animator", "fields": {
        "defaultState": "Idle",
        "states": [{"name": "Idle"}, {"name": "Stamp", "clip": {"length": 0.7, "loop": False, "tracks": tracks},
                                      "next": "Idle"}],
        "transitions": [{"trigger": "Stamp", "from": "", "to": "Stamp"}]}}


# -- what the win and lose screens share ---------------------------------------------------------------------------

def score_fields(v, texts):
    """The view's fields of the score texts under `texts` (a path inside the view `v`)."""
    return {"_scoreTexts": [ref(v + texts + "/Score")], "_bestScoreText": ref(v + texts + "/Best"),
            "_bestScoreStamp": ref(v + texts + "/Stamp")}


def reward_fields(v):
    """The view's fields of its reward group (reward_group)."""
    return {"_showRewardGroup": False, "_RewardGroup": ref(v + "/Reward Group"),
            "_RewardGroupDelayBefore": 0.7, "_RewardGroupApparitionDuration": 0.4,
            "_rewardText": ref(v + "/Reward Group/Pill/Amount"),
            "_coinsTranslateAnim": ref(v + "/Reward Group/Coins")}


def score_texts(ink, score, best, stamp, shadow=None):
    """The score, the best score and the "BEST!" stamp of a score group. `score` and `best` are (position, size,
    font size, outline width) of their texts; `stamp` is (position, size, rotation) of the badge and (position,
    size, font size, outline width) of the word on it."""
    (sp, ss, sf, sw), (bp, bs, bf, bw) = score, best
    (at, size, turn), (tp, ts, tf, tw) = stamp
    return [
        node("Score", rect(sp, ss), text("0", sf, WHITE, ink, sw, shadow=shadow)),
        node("Best", rect(bp, bs), text("BEST SCORE: 0", bf, WHITE, ink, bw)),
        node("Stamp", rect(at, size), image(WHITE, sprites_paths["badge"]), rotation=turn,
             children=[node("Text", rect(tp, ts), text("BEST!", tf, WHITE, "#8f1d2c", tw))]),
    ]


def reward_group(v, y):
    """The coins won: a pill with the amount, and the coin that flies from it to the currency panel."""
    return node("Reward Group", rect((0, y), (700, 160)), group(), children=[
        node("Pill", rect((0, 0), (460, 140)), image([0.1, 0.12, 0.26, 0.7], radius=70), children=[
            node("Coin", rect((-150, 0), (110, 110)), image(WHITE, sprites_paths["coin"])),
            node("Amount", rect((50, 0), (280, 120)), text("0", 96, "#ffe680", INK, 6)),
        ]),
        node("Coins", rect((-150, 0), (110, 110)), {"class": "CoinsTranslateAnim", "fields": {
            "_coinImage": {"template": "ui/Coin"}, "_endPos": ref("Currency/Coin"),
            "_endTargetPos": ref(v + "/Reward Group/Coins/End Target")}}, children=[
            node("End Target", rect((0, 0), (10, 10)))]),
    ])


def closing_groups(v, view_class, ink, button_y, go_on, rv):
    """The groups that close a result screen: the tap that skips its animations, the button that goes on, the
    rewarded-video button in its place and the "No, thanks" under it. `go_on` and `rv` are (name, label, colour,
    shade) of the two buttons."""
    cont = [call(v, view_class, "OnContinueButton")]

    def closing(look):
        name, label, colour, shade = look
        return big_button(name, label, colour, shade, (0, button_y), (640, 210), cont)

    return [
        # Under the closing groups: their buttons take a tap once it would be honoured.
        node("Skip", fill_rect(), image([0, 0, 0, 0.01], ray=True),
             button([call(v, view_class, "CompleteShowTweens")])),
        node("Continue Group", rect((0, -500), (700, 260)), group(), children=closing(go_on)),
        node("RV Group", rect((0, -500), (700, 260)), group(), children=closing(rv)),
        node("Delayed RV Group", rect((0, -690), (600, 90)), group(), children=[
            node("No Thanks", fill_rect(), image([0, 0, 0, 0.01], ray=True), button(cont), children=[
                node("Text", fill_rect(), text("No, thanks", 54, [1, 1, 1, 0.85], ink, 3))])]),
    ]


def success_view():
    v = "Success"
    view = {"class": "CustomizableSuccesView", "fields": {
        "m_CanvasGroup": ref(v), "_reloadSameScene": False, "_numberOfLevelsToSkipOnLoop": 1,
        "_timed": False, "_duration": 5,
        "_playParticles": False, "_particlesDelay": 0.2,
        "_levelCompletedLabel": ref(v + "/Level Label"),
        "_continueButtonGroup": ref(v + "/Continue Group"),
        "_continueGroupDelayBefore": 0.7, "_continueGroupApparitionDuration": 0.4,
        "_skipAnimationsCollider": ref(v + "/Skip"), "_haloObject": ref(v + "/Halo"),
        "_showScoreGroup": False, "_scoreGroup": ref(v + "/Score Group"), "_scoreType": "Text",
        "_scoreGroupDelayBefore": 0.6, "_scoreGroupApparitionDuration": 0.4,
        "_scoreTextModule": ref(v + "/Score Group/Text Module"), **score_fields(v, "/Score Group/Text Module"),
        "_scoreStarsModule": ref(v + "/Score Group/Stars Module"),
        "_stars": [ref(v + "/Score Group/Stars Module/Star %d/On" % k) for k in (1, 2, 3)],
        "_showMessageGroup": True, "_messageGroup": ref(v + "/Message Group"),
        "_messageGroupDelayBefore": 0.6, "_messageGroupApparitionDuration": 0.4,
        "_niceMessageImage": ref(v + "/Message Group/Word"), "_victoryImage": ref(v + "/Message Group/Trophy"),
        "_niceWords": sprites_paths["nice_words"],
        **reward_fields(v),
        "_showRVGroup": False, "_RVGroup": ref(v + "/RV Group"),
        "_RVGroupDelayBefore": 0.7, "_RVGroupApparitionDuration": 0.4,
        "_delayedRVGroup": ref(v + "/Delayed RV Group"), "_delayedRV_Delay": 1.0}}
    stars = []
    for k, (x, y, s) in enumerate([(-230, -10, 170), (0, 30, 220), (230, -10, 170)], start=1):
        stars.append(node("Star %d" % k, rect((x, y), (s, s)), image(WHITE, sprites_paths["star_off"]), children=[
            node("On", fill_rect(), image(WHITE, sprites_paths["star_on"]))]))
    return node(v, fill_rect(), group(), view, children=[
        node("Backdrop", fill_rect(), image([0.05, 0.07, 0.2, 0.62])),
        node("Halo", rect((0, 330), (1000, 1000)), image([1, 0.93, 0.55, 0.8], sprites_paths["halo"])),
        node("Level Label", rect((0, -236), (1040, 110), (0.5, 1), pivot=(0.5, 1)),
             text("LEVEL 1 COMPLETED", 84, WHITE, INK, 7, shadow=8)),
        node("Score Group", rect((0, 330), (900, 420)), group(), children=[
            node("Caption", rect((0, 180), (600, 70)), text("SCORE", 56, "#ffe680", INK, 5)),
            node("Text Module", fill_rect(), children=score_texts(
                INK, ((0, 40), (700, 230), 210, 10), ((0, -140), (700, 70), 50, 4),
                (((300, 110), (230, 230), -14), ((0, 6), (200, 120), 56, 4)), shadow=12)),
            node("Stars Module", fill_rect(), stars_pop(), children=stars),
        ]),
        node("Message Group", rect((0, 80), (1000, 300)), group(), children=[
            node("Trophy", rect((0, 290), (400, 400)), image(WHITE, sprites_paths["trophy"])),
            node("Word", rect((0, -50), (940, 200)), image(WHITE, sprites_paths["nice_words"][0])),
        ]),
        reward_group(v, -200),
        *closing_groups(v, "CustomizableSuccesView", INK, 0, ("Continue Button", "CONTINUE", GREEN, "#1f6b35"),
                        ("RV Button", "CLAIM x3", "#ff9f1c", "#a15a00")),
    ])


def failure_view():
    v = "Failure"
    view = {"class": "CustomizableFailureView", "fields": {
        "m_CanvasGroup": ref(v), "_timed": False, "_duration": 5,
        "_levelLabel": ref(v + "/Level Label"),
        "_showHeaderGroup": True, "_HeaderGroup": ref(v + "/Header Group"),
        "_headerGroupDelayBefore": 0.5, "_headerGroupApparitionDuration": 0.4,
        "_failMessageImage": ref(v + "/Header Group/Word"), "_failWords": sprites_paths["fail_words"],
        "_emojiImage": ref(v + "/Header Group/Emoji"), "_emojis": sprites_paths["emojis"],
        "_continueButtonGroup": ref(v + "/Continue Group"), "_continueGroupApparitionDuration": 0.4,
        "_skipAnimationsCollider": ref(v + "/Skip"),
        "_showScoreGroup": False, "_scoreGroup": ref(v + "/Score Group"),
        "_scoreGroupDelayBefore": 0.7, "_scoreGroupApparitionDuration": 0.4,
        **score_fields(v, "/Score Group"), **reward_fields(v),
        "_showRVGroup": False, "_RVGroup": ref(v + "/RV Group"), "_RVGroupApparitionDuration": 0.4,
        "_delayedRVGroup": ref(v + "/Delayed RV Group"), "_delayedRV_Delay": 1.0}}
    return node(v, fill_rect(), group(), view, children=[
        node("Backdrop", fill_rect(), image([0.18, 0.04, 0.1, 0.62])),
        node("Level Label", rect((0, -236), (1040, 110), (0.5, 1), pivot=(0.5, 1)),
             text("LEVEL 1 FAILED", 84, WHITE, "#5a1030", 7, shadow=8)),
        node("Header Group", rect((0, 330), (1000, 560)), group(), children=[
            node("Emoji", rect((0, 110), (300, 300)), image(WHITE, sprites_paths["emojis"][0])),
            node("Word", rect((0, -170), (860, 200)), image(WHITE, sprites_paths["fail_words"][0])),
        ]),
        node("Score Group", rect((0, -80), (900, 220)), group(), children=[
            node("Caption", rect((-200, 40), (300, 70)), text("SCORE", 50, "#ffd0d6", "#5a1030", 4)),
            *score_texts("#5a1030", ((-200, -40), (400, 120), 110, 7), ((100, -30), (400, 70), 44, 4),
                         (((380, 40), (170, 170), -14), ((0, 4), (150, 90), 42, 3))),
        ]),
        reward_group(v, -290),
        *closing_groups(v, "CustomizableFailureView", "#5a1030", -20, ("Retry Button", "TRY AGAIN", ORANGE, "#a13d12"),
                        ("RV Button", "SKIP LEVEL", "#9466f2", "#4b2a9a")),
    ])


def currency():
    return node("Currency", rect((-36, -48), (330, 112), (1, 1), pivot=(1, 1)),
                image([0.1, 0.12, 0.26, 0.55], radius=56),
                {"class": "CurrencyPanel", "fields": {"_currencyText": ref("Currency/Amount")}}, children=[
                    node("Coin", rect((14, 0), (92, 92), (0, 0.5), pivot=(0, 0.5)), image(WHITE, sprites_paths["coin"])),
                    node("Amount", {"class": "UiRect", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1],
                                                                    "anchoredPosition": [50, 0], "sizeDelta": [-130, 0]}},
                         text("0", 66, WHITE, [0.1, 0.12, 0.26, 0.8], 3)),
                ])


# The control panel's rows: action, what it shows.
PANEL_ROWS = [
    ("WinEmpty", "win: message"),
    ("WinScore", "win: score 100"),
    ("WinStarReward", "win: 3 stars, 300 coins"),
    ("WinScoreRewardRV", "win: all + RV"),
    ("FailEmpty", "lose: header"),
    ("FailScore", "lose: score 100"),
    ("FailScoreReward", "lose: score, 300 coins"),
    ("FailScoreRewardRV", "lose: all + RV"),
]


def control_panel():
    """The developers' game state panel: a tab on the left edge opens eight rows that force a result."""
    p = "Dev Panel"
    rows = []
    for i, (action, what) in enumerate(PANEL_ROWS):
        win = action.startswith("Win")
        rows.append(node(action, rect((0, 350 - i * 100), (640, 84)), image("#4cc26b" if win else "#f2545b", radius=24,
                                                                            ray=True),
                         button([call(p, "GameStateControlPanel", action)]), children=[
                             node("Action", rect((-150, 0), (320, 80)), text(action, 34, WHITE, INK, 3)),
                             node("What", rect((160, 0), (300, 80)), text(what, 28, WHITE)),
                         ]))
    return node(p, {"class": "DevelopmentOnly"}, fill_rect(),
                {"class": "GameStateControlPanel", "fields": {"_rows": ref(p + "/Rows")}}, children=[
                    node("Tab", rect((0, -300), (150, 84), (0, 0.5), pivot=(0, 0.5)),
                         image([0.1, 0.12, 0.26, 0.8], radius=24, ray=True),
                         button([call(p, "GameStateControlPanel", "TogglePanel")]), children=[
                             node("Label", fill_rect(), text("STATES", 32, YELLOW))]),
                    node("Rows", rect((0, 0), (700, 900)), image([0.07, 0.08, 0.2, 0.92], radius=40, ray=True),
                         active=False, children=[
                             node("Title", rect((0, 410), (640, 60)), text("GAME STATE PANEL", 40, YELLOW))] + rows),
                ])


def puzzle_scene():
    """A scene of its own for the puzzle views: menu, PuzzleGameView, PuzzleSuccesView, failure view. Its
    puzzle is the developers' S (solve) and F (fail) keys, so that the views can be tried."""
    global ROOT
    outer, ROOT = ROOT, "PuzzleUI"
    try:
        v = "Success"
        cont = [call(v, "PuzzleSuccesView", "OnContinueButton")]
        emojis = [node("Emoji %d" % (k + 1), rect((0, 380), (340, 340)), image(WHITE, sprites_paths[name]))
                  for k, name in enumerate(["trophy", "star_on", "coin"])]
        success = node(v, fill_rect(), group(), {"class": "PuzzleSuccesView", "fields": {
            "m_CanvasGroup": ref(v), "_reloadSameScene": True, "_playParticles": False,
            "_levelCompletedLabel": ref(v + "/Level Label"), "_niceWordLabel": ref(v + "/Word"),
            "_niceWords": ["GROOVY", "NICE!"], "_delayedCanvas": ref(v + "/Delayed"),
            "_delayBeforeUIs": 1.0, "_delayApparitionDuration": 0.5,
            "_emojis": [ref(v + "/" + e["name"]) for e in emojis]}}, children=[
            node("Backdrop", fill_rect(), image([0.2, 0.1, 0.4, 0.55])),
            node("Level Label", rect((0, -236), (1040, 110), (0.5, 1), pivot=(0.5, 1)),
                 text("LEVEL 1 COMPLETED", 84, WHITE, INK, 7, shadow=8))] + emojis + [
            node("Word", rect((0, 40), (1000, 200)), text("NICE!", 180, YELLOW, "#8c2e1a", 12, shadow=14)),
            node("Delayed", rect((0, -480), (700, 260)), group(),
                 children=big_button("Continue Button", "CONTINUE", GREEN, "#1f6b35", (0, 0), (640, 210), cont)),
        ])
        menu_view = node("Menu", fill_rect(), group(), {"class": "MainMenuView", "fields": {
            "m_CanvasGroup": ref("Menu"), "m_TitleImage": ref("Menu/Title Image"), "m_Title": ref("Menu/Title"),
            "m_Level": ref("Menu/Level Pill/Level"), "m_TitleDisplay": "TEXT", "m_LevelPrefix": "LEVEL "}},
            children=[node("Title Image", rect((0, 300), (400, 400)), image(WHITE, sprites_paths["trophy"])),
                      node("Title", rect((0, 420), (1040, 280)), text("PUZZLE", 220, YELLOW, "#8c2e1a", 12, shadow=16)),
                      node("Level Pill", rect((0, 160), (520, 124)), image([1, 1, 1, 0.94], radius=62), children=[
                          node("Level", fill_rect(), text("LEVEL 1", 76, NAVY))])]
            + big_button("Play Button", "PLAY", ORANGE, "#a13d12", (0, 384), (680, 240),
                         [call("Menu", "MainMenuView", "OnPlayLevel")], 130, (0.5, 0)))
        game = node("Game", fill_rect(), group(), {"class": "PuzzleGameView", "fields": {
            "m_CanvasGroup": ref("Game"), "_retryButton": ref("Game/Retry Button"),
            "_levelLabel": ref("Game/Level Pill/Label"), "_onBoardingHandImage": ref("Game/Hand")}}, children=[
            node("Retry Button", rect((-36, -184), (112, 112), (1, 1), pivot=(1, 1)),
                 image([0.1, 0.12, 0.26, 0.55], radius=56, ray=True), button([]), children=[
                     node("Icon", rect((0, 0), (84, 84)), image(WHITE, sprites_paths["retry"]))]),
            pill("Level Pill", (0, -48), (330, 112), [0.1, 0.12, 0.26, 0.55], "LEVEL 1", 60, anchor=(0.5, 1),
                 pivot=(0.5, 1)),
            node("Hand", rect((0, -200), (240, 240)), image(WHITE, sprites_paths["hand"])),
            node("Hint", rect((0, -400), (1000, 90)), text("S SOLVES, F FAILS", 64, WHITE, INK, 6)),
        ])
        failure = node("Failure", fill_rect(), group(), {"class": "FailureView", "fields": {
            "m_CanvasGroup": ref("Failure")}}, children=[
            node("Backdrop", fill_rect(), image([0.18, 0.04, 0.1, 0.62])),
            node("Word", rect((0, 200), (860, 200)), image(WHITE, sprites_paths["fail_words"][0])),
        ] + big_button("Retry Button", "TRY AGAIN", ORANGE, "#a13d12", (0, -480), (640, 210),
                       [call("Failure", "FailureView", "OnContinueButton")]))
        currency_panel = currency()
        ui = node(ROOT, {"class": "Canvas", "fields": {"referenceResolution": [1080, 1920], "scaleMode": "SHRINK"}},
                  children=[menu_view, game, success, failure, currency_panel])
    finally:
        ROOT = outer
    objects = [
        node("Camera", {"class": "Camera", "fields": {"clearColour": "#b58cff", "main": True}}),
        ui,
        {"template": "LevelManagers",
         "overrides": {"GameManager": {"GameManager": {"m_UsingVirtualCameras": False}}}},
    ]
    write("scenes/Puzzle.json", {"objects": objects}, """The puzzle views' own scene: a main menu, PuzzleGameView, PuzzleSuccesView (nice word as text, one emoji,
continue once the delayed content shows) and a failure view, over a plain camera. The puzzle itself is the
developers' keys (S solves, F fails, development builds), so that the views can be tried: race --dev --scene
Puzzle. It is not in the build list, which holds the race levels that the next-level choice plays.""")


sprites_paths = {}


def write_all():
    sprites_paths.update(sprites.write_all())
    write("templates/ui/Coin.json",
          node("Coin", rect((0, 0), (84, 84)), image(WHITE, sprites_paths["coin"])),
          "One coin of the coin flight: a picture on the screen UI, made under the flight's object.")
    puzzle_scene()
    ui = node(ROOT, {"class": "Canvas", "fields": {"referenceResolution": [1080, 1920], "scaleMode": "SHRINK"}},
              children=[menu(), game_view(), success_view(), failure_view(), currency(), control_panel()])
    write("templates/LevelUI.json", ui, """The screen UI every level shares, portrait 1080 x 1920: the four views, each on its own canvas group that the
view fades, the currency panel over them, and the developers' game state panel (development builds only).

  Menu      title, level pill, PLAY, the side buttons (shop, skins) and the upgrade cards, fading in after it
  Game      the level pill, retry under the coins (plays the level again) and the onboarding hand, gone after the first drag
  Success   the staged win screen: level label, score or stars with the best-score stamp, nice word and trophy,
            reward with the coin flight, CONTINUE (or the RV group); a tap anywhere skips the fades
  Failure   the staged lose screen: level label, fail word and wiggling emoji, score, reward, TRY AGAIN at once
  Currency  the coin count, top right; the coins fly to its coin
  Dev Panel the STATES tab on the left edge opens the eight rows that force a win or a loss

The bottom 220 reference pixels stay free of controls: the developer's level row is drawn there.""")
