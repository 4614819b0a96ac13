#!/usr/bin/env python3
"""Writes the game's screen templates (assets/templates/ui/screens/*.json)."""
import json, os

OUT = os.path.join(os.path.dirname(__file__), "..", "assets", "templates", "ui", "screens")

WHITE = [1, 1, 1, 1]
GOLD = [1, 0.85, 0.3, 1]
GREEN = [0.45, 0.9, 0.5, 1]
RED = [1, 0.42, 0.36, 1]
BLUE = [0.2, 0.55, 0.95, 0.95]
DIM = [0.03, 0.05, 0.1, 0.6]
NAVY = [0.12, 0.16, 0.3, 1]
PANEL = [0.1, 0.14, 0.26, 0.96]


def rect(anchor=(0.5, 0.5), pos=(0, 0), size=(100, 40), pivot=None, stretch=False):
    r = {"type": "UIRect"}
    if stretch:
        r.update({"_anchorMin": [0, 0], "_anchorMax": [1, 1], "_sizeDelta": [0, 0]})
        return r
    r.update({"_anchorMin": list(anchor), "_anchorMax": list(anchor), "_anchoredPosition": list(pos),
              "_sizeDelta": list(size)})
    if pivot:
        r["_pivot"] = list(pivot)
    return r


def text(name, value, font, colour=WHITE, **placement):
    return {"name": name, "components": [rect(**placement), {"type": "Text", "_text": value, "_fontSize": font,
                                                             "_alignment": "MiddleCenter", "_color": colour}]}


def image(name, colour, children=None, extra=None, **placement):
    o = {"name": name, "components": [rect(**placement), {"type": "Image", "_color": colour}] + (extra or [])}
    if children:
        o["children"] = children
    return o


def button(name, label, target, component, method, colour=BLUE, **placement):
    return image(name, colour, extra=[{"type": "Button", "_onClick": [
        {"target": target, "component": component, "method": method}]}],
        children=[text("Label", label, 30, WHITE, stretch=True)], **placement)


def screen(name, component, children, depth=0, tween=None, backdrop=None, focus=None):
    comps = [rect(stretch=True), dict(component, **{"_depth": depth}), {"type": "CanvasGroup"},
             dict({"type": "ScreenFadeScaleTweener", "_inDuration": 0.25, "_outDuration": 0.2}, **(tween or {}))]
    if backdrop:
        comps.insert(1, {"type": "Image", "_color": backdrop})
    if focus:
        # The screen's buttons take the d-pad / keyboard focus, starting on `focus`; it blocks screens behind.
        comps.append({"type": "ScreenElementLinks", "_initialFocus": name + "/" + focus, "_isBlocking": True})
    return {"name": name, "active": False, "components": comps, "children": children}


def write(file, obj):
    with open(os.path.join(OUT, file), "w") as f:
        json.dump(obj, f, indent=1)
        f.write("\n")


def title():
    return screen("Screen_Title", {"type": "Screen_Title", "_bestScoreText": "Screen_Title/Best Score"}, [
        text("Logo", "KINGFALL", 84, GOLD, anchor=(0.5, 1), pivot=(0.5, 1), pos=(0, -190), size=(500, 100)),
        text("Tagline", "TOPPLE THE KING", 26, [1, 1, 1, 0.85], anchor=(0.5, 1), pivot=(0.5, 1), pos=(0, -290),
             size=(500, 36)),
        text("Best Label", "BEST SCORE", 26, [1, 1, 1, 0.8], pos=(0, 60), size=(400, 34)),
        text("Best Score", "0", 56, WHITE, pos=(0, 10), size=(400, 64)),
        text("Hint", "TAP TO PLAY", 36, WHITE, anchor=(0.5, 0), pivot=(0.5, 0), pos=(0, 170), size=(460, 50)),
    ], backdrop=[0.03, 0.05, 0.1, 0.45])


def hud():
    comps_hud = {"type": "Screen_HUD", "_scoreText": "Screen_HUD/Score",
                 "_levelComplete": "Screen_HUD/Level Complete", "_zoneComplete": "Screen_HUD/Zone Complete",
                 "_tutorialAnimation": "Screen_HUD/Tutorial", "_ballCountRect": "Screen_HUD/Ball Count",
                 "_ballCountText": "Screen_HUD/Ball Count/Count"}
    s = screen("Screen_HUD", comps_hud, [
        {"name": "Progress Bar", "components": [
            rect(anchor=(0.5, 1), pivot=(0.5, 1), pos=(0, -24), size=(500, 60)),
            {"type": "HorizontalLayoutGroup", "_spacing": 8, "_childAlignment": "MiddleCenter"}]},
        text("Score", "0", 44, WHITE, anchor=(0.5, 1), pivot=(0.5, 1), pos=(0, -96), size=(300, 52)),
        image("Ball Count", [0, 0, 0, 0.35], anchor=(0, 0), pivot=(0.5, 0), pos=(270, 400), size=(84, 44),
              children=[text("Count", "0", 32, WHITE, stretch=True)]),
        button("Pause", "II", "Screen_HUD", "Screen_HUD", "OnPausePressed", colour=[0, 0, 0, 0.35],
               anchor=(1, 1), pivot=(1, 1), pos=(-16, -100), size=(60, 60)),
        {"name": "Zone Complete", "components": [rect(pos=(0, 160), size=(460, 70)),
            {"type": "Text", "_text": "GREAT SHOT!", "_fontSize": 52, "_alignment": "MiddleCenter",
             "_color": [1, 0.9, 0.35, 1]}, {"type": "UIElementDisabler", "_lifeTime": 1.5}]},
        text("Level Complete", "LEVEL COMPLETE", 48, GREEN, pos=(0, 160), size=(460, 70)),
        {"name": "Tutorial", "components": [rect(anchor=(0.5, 0), pos=(0, 200), size=(360, 120)),
            {"type": "Animation", "_clip": "animations/tutorial_swipe.json", "_playAutomatically": True}],
         "children": [
             {"name": "Hint", "components": [
                 {"type": "UIRect", "_anchorMin": [0, 1], "_anchorMax": [1, 1], "_pivot": [0.5, 1],
                  "_sizeDelta": [0, 40]},
                 {"type": "Text", "_text": "SWIPE TO STEER", "_fontSize": 28, "_alignment": "MiddleCenter",
                  "_color": WHITE}]},
             {"name": "Hand", "components": [{"type": "UIRect", "_sizeDelta": [48, 48], "_anchoredPosition": [0, -20]},
                                             {"type": "Image", "_color": [1, 1, 1, 0.7]}]}]},
    ], tween={"_inScaleStart": 1.0, "_outScaleEnd": 1.0})
    s["components"].insert(2, {"type": "ProgressManager", "_levelUIPrefab": "templates/ui/level_ui.json",
                               "_zoneUIPrefab": "templates/ui/zone_ui.json", "_barContainer": "Screen_HUD/Progress Bar"})
    return s


def countdown():
    return screen("ScreenLayer_Countdown", {"type": "ScreenLayer_Countdown", "_maxTime": 5,
                                            "_countdownText": "ScreenLayer_Countdown/Seconds"}, [
        text("Caption", "LAST BALLS IN PLAY", 26, [1, 1, 1, 0.85], pos=(0, 150), size=(460, 36)),
        text("Seconds", "5", 120, GOLD, pos=(0, 60), size=(200, 140)),
    ], depth=10)


def level_complete():
    return screen("ScreenLayer_LevelComplete", {"type": "ScreenLayer_LevelComplete",
                                                "_levelText": "ScreenLayer_LevelComplete/Text"}, [
        text("Text", "ZONE CLEAR!", 44, GREEN, anchor=(0.5, 0), pivot=(0.5, 0), pos=(0, 300), size=(460, 56)),
    ], depth=11)


def game_over():
    return screen("ScreenLayer_GameOver", {"type": "ScreenLayer_GameOver", "_scoreText": "ScreenLayer_GameOver/Score",
                                           "_bestText": "ScreenLayer_GameOver/Best"}, [
        text("Heading", "GAME OVER", 64, RED, pos=(0, 220), size=(480, 80)),
        text("Score", "SCORE: 0", 38, WHITE, pos=(0, 120), size=(460, 50)),
        text("Best", "BEST: 0", 30, [1, 1, 1, 0.85], pos=(0, 70), size=(460, 44)),
        button("Retry", "RETRY", "ScreenLayer_GameOver", "ScreenLayer_GameOver", "OnRetry", pos=(0, -70),
               size=(240, 72)),
    ], depth=20, backdrop=DIM, focus="Retry")


def paused():
    return screen("ScreenLayer_Paused", {"type": "ScreenLayer_Paused"}, [
        text("Heading", "PAUSED", 64, WHITE, pos=(0, 120), size=(460, 80)),
        button("Resume", "RESUME", "ScreenLayer_Paused", "ScreenLayer_Paused", "OnResumePressed", pos=(0, -20),
               size=(240, 72)),
    ], depth=30, backdrop=DIM, focus="Resume")


def result_ball(index, label, colour, x, y):
    name = "Ball 0%d" % index
    path = "ScreenLayer_Results/Main Panel/" + name
    return {"name": name, "components": [
        rect(pos=(x, y), size=(130, 130)), {"type": "Image", "_color": colour},
        {"type": "AlphaAndScale", "_image": path, "_glow": path + "/Glow", "_text": path + "/Value", "_maxScale": 1.3}],
        "children": [
            image("Glow", [1, 1, 1, 0.0], size=(130, 130)),
            text("Value", "0", 44, [0.1, 0.12, 0.2, 1], stretch=True),
            text("Label", label, 24, WHITE, anchor=(0.5, 0), pivot=(0.5, 1), pos=(0, -8), size=(200, 30)),
        ]}


def results():
    p = "ScreenLayer_Results/"
    comp = {"type": "ScreenLayer_Results", "_fadeCircle": p + "Fade Circle", "_mainPanel": p + "Main Panel",
            "_buttonHolder": p + "Button Holder", "_buttonPanel": p + "Button Holder",
            "_ballsFiredText": p + "Main Panel/Ball 01/Value", "_ballsCollectedText": p + "Main Panel/Ball 02/Value",
            "_ballsRemainingText": p + "Main Panel/Ball 03/Value", "_accuracyText": p + "Main Panel/Ball 04/Value"}
    for i in range(1, 5):
        comp["_ball0%d" % i] = p + "Main Panel/Ball 0%d" % i
        comp["_ball%dScaler" % i] = p + "Main Panel/Ball 0%d" % i
    return screen("ScreenLayer_Results", comp, [
        image("Fade Circle", [0.03, 0.05, 0.1, 0.85], size=(200, 200)),
        image("Main Panel", PANEL, pos=(0, 40), size=(480, 600), children=[
            text("Heading", "LEVEL COMPLETE", 44, GREEN, anchor=(0.5, 1), pivot=(0.5, 1), pos=(0, -24), size=(460, 56)),
            result_ball(1, "FIRED", GOLD, -115, 70),
            result_ball(2, "COLLECTED", [0.55, 0.8, 1, 1], 115, 70),
            result_ball(3, "REMAINING", [0.6, 0.9, 0.6, 1], -115, -150),
            result_ball(4, "ACCURACY", [1, 0.6, 0.5, 1], 115, -150),
        ]),
        {"name": "Button Holder", "components": [rect(pos=(0, -330), size=(480, 80)),
            {"type": "PanelMover", "_homeButton": p + "Button Holder/Home",
             "_continueButton": p + "Button Holder/Continue"}],
         "children": [
             button("Home", "HOME", "ScreenLayer_Results", "ScreenLayer_Results", "OnHomePressed", pos=(-115, 0),
                    size=(210, 72)),
             button("Continue", "CONTINUE", "ScreenLayer_Results", "ScreenLayer_Results", "OnContinuePressed",
                    pos=(115, 0), size=(210, 72)),
         ]},
    ], depth=40, focus="Button Holder/Continue")


def loading():
    return screen("Screen_Loading", {"type": "Screen_Loading"}, [
        text("Text", "LOADING...", 40, WHITE, size=(460, 56))], depth=50, backdrop=[0.03, 0.05, 0.1, 1])


if __name__ == "__main__":
    os.makedirs(OUT, exist_ok=True)
    for file, build in [("screen_title.json", title), ("screen_hud.json", hud), ("screen_loading.json", loading),
                        ("layer_countdown.json", countdown), ("layer_level_complete.json", level_complete),
                        ("layer_game_over.json", game_over), ("layer_paused.json", paused),
                        ("screen_results.json", results)]:
        write(file, build())
