#!/usr/bin/env python3
"""Writes the first scene (data/scenes/splash.json) and the menu scene
(data/scenes/main_menu.json).

The menu is several hundred widgets; written by hand the JSON would be long
and hard to keep consistent (object paths, level and truck lists by index,
one look for every button). Edit the layout here and run

    python3 menu/gen_menu_scenes.py

from the repository root; the output is committed with the script.
"""

import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tools"))
from scene_kit import ROOT, Node, dump_object, mix, rgba, scene, shade, write  # noqa: E402,F401

# ---- palette -------------------------------------------------------------

NAVY = "#121B31"
INK = "#0B1220"
GREEN = "#2FBF71"
BLUE = "#3D8BFF"
ORANGE = "#FF9F1C"
RED = "#F0524A"
PURPLE = "#7B61FF"
YELLOW = "#FFD54A"
TITLE_OUTLINE = "#6B2F00"
MUTED = "#8E9BBA"
WHITE = "#FFFFFF"
# A fill the eye cannot see: an image with no fill at all draws no outline
# either.
INVISIBLE = 1.0 / 255.0


# ---- widget helpers (canvas units, 1280x720 reference, y up) -------------


def rect(parent, name, anchor=(0.5, 0.5), size=(100, 100), offset=(0, 0), pivot=None, active=True):
    n = Node(name, parent, active)
    n.add("RectTransform", anchorMin=list(anchor), anchorMax=list(anchor), pivot=list(pivot or anchor),
          sizeDelta=list(size), anchoredPosition=list(offset))
    return n


def stretch(parent, name, inset=0, active=True):
    n = Node(name, parent, active)
    n.add("RectTransform", anchorMin=[0, 0], anchorMax=[1, 1], sizeDelta=[-2 * inset, -2 * inset])
    return n


def image(node, colour, radius=0, gradient=None, outline=None, shadow=None, touch=True, **more):
    c = {"color": colour, "cornerRadius": radius}
    if gradient:
        c["gradient"] = True
        c["gradientColor"] = gradient
    if outline:
        c["outlineWidth"], c["outlineColor"] = outline
    if shadow:
        c["shadowColor"], c["shadowOffset"], c["shadowSoftness"] = shadow
    if not touch:
        c["raycastTarget"] = False
    c.update(more)
    node.add("Image", **c)
    return node


SOFT_SHADOW = (rgba("#000000", 0.35), [0, -8], 18)
BUTTON_SHADOW = (rgba("#000000", 0.4), [0, -6], 10)


def panel(parent, name, anchor, size, offset=(0, 0), colour=rgba(NAVY, 0.92), radius=28):
    n = rect(parent, name, anchor, size, offset)
    image(n, colour, radius, gradient=rgba(shade(NAVY, 0.8), 0.95), outline=(3, rgba(WHITE, 0.08)),
          shadow=SOFT_SHADOW)
    return n


def label(parent, name, text, size, anchor=(0.5, 0.5), box=(200, 40), offset=(0, 0), colour=WHITE, bold=True,
          align="MiddleCenter", shadow=True, outline=None, wrap=True):
    n = rect(parent, name, anchor, box, offset)
    t = {"text": text, "fontSize": size, "color": colour, "bold": bold, "alignment": align, "wrap": wrap}
    if shadow:
        t["shadow"] = True
        t["shadowColor"] = rgba("#000000", 0.45)
        t["shadowOffset"] = [0, -3]
    if outline:
        t["outline"] = True
        t["outlineColor"], t["outlineWidth"] = outline
    n.add("Text", **t)
    return n


def title(parent, text, size, offset, box=(1000, 124)):
    t = label(parent, "Title", text, size, (0.5, 1), box, offset, YELLOW, outline=(TITLE_OUTLINE, size / 16))
    t.components[1]["shadowOffset"] = [0, -size / 12]
    return t


def fill_text(parent, name, text, size, colour=WHITE, bold=True, align="MiddleCenter", inset=0, offset=None):
    n = stretch(parent, name, inset)
    if offset:
        n.components[0]["anchoredPosition"] = list(offset)
    n.add("Text", text=text, fontSize=size, color=colour, bold=bold, alignment=align, shadow=True,
          shadowColor=rgba("#000000", 0.45), shadowOffset=[0, -3])
    return n


def call(target, component, method, **arg):
    c = {"target": target.path, "component": component, "method": method}
    c.update(arg)
    return c


def button(parent, name, text, anchor, size, offset=(0, 0), colour=GREEN, calls=(), font=None, active=True,
           radius=None, bottom=None):
    n = rect(parent, name, anchor, size, offset, active=active)
    image(n, colour, radius if radius is not None else size[1] * 0.32, gradient=bottom or shade(colour, 0.72),
          outline=(3, rgba(WHITE, 0.25)), shadow=BUTTON_SHADOW)
    n.add("Button", pressedScale=0.94, onClick=list(calls))
    if text:
        fill_text(n, "Label", text, font or size[1] * 0.42)
    return n


def circle(parent, name, diameter, colour, offset=(0, 0), anchor=(0.5, 0.5), pivot=None, **more):
    n = rect(parent, name, anchor, (diameter, diameter), offset, pivot=pivot)
    image(n, colour, diameter / 2, touch=False, **more)
    return n


def bar(parent, name, anchor, size, offset, colour):
    """A rounded track with a horizontally filled child "Fill"."""
    track = rect(parent, name, anchor, size, offset)
    image(track, rgba("#060B16", 0.8), size[1] / 2, touch=False)
    fill = stretch(track, "Fill", 4)
    image(fill, colour, (size[1] - 8) / 2, gradient=shade(colour, 0.78), touch=False, fillMethod="Horizontal",
          fillAmount=0.0)
    return track, fill


def header(parent, text, width=520, colour=ORANGE):
    h = rect(parent, "Header", (0.5, 1), (width, 72), (0, -26))
    image(h, colour, 36, gradient=shade(colour, 0.78), outline=(3, rgba(WHITE, 0.25)),
          shadow=(rgba("#000000", 0.35), [0, -4], 8))
    fill_text(h, "Label", text, 34)
    # Drops in from above each time its panel opens.
    h.add("TweenManager", isPosition=True, isX=False, isY=True, startY=60, endY=-26, duration=0.4, ease="OutBack")
    return h


def back_button(parent, calls):
    """The panel's BACK button; Escape and a phone's back button press it."""
    b = button(parent, "Back", "\u25C0  BACK", (0, 0), (210, 76), (32, 28), BLUE, calls, font=30)
    back_key(parent, b)
    return b


def back_key(panel_node, button_node=None):
    """Escape / the back button on this panel presses `button_node`; with
    none the panel takes the key and does nothing (a loading screen)."""
    if button_node:
        panel_node.add("BackKey", button=button_node.path)
    else:
        panel_node.add("BackKey")


# ---- pictures made of shapes ---------------------------------------------


def truck(parent, name, colour, scale=1.0, offset=(0, 0), stripe=YELLOW, lights=True):
    """A fire truck seen from the side, about 240x130 units at scale 1,
    facing right."""
    s = scale
    root = rect(parent, name, (0.5, 0.5), (240 * s, 130 * s), offset)

    def part(nm, x, y, w, h, col, r=6):
        p = rect(root, nm, (0, 0), (w * s, h * s), (x * s, y * s), pivot=(0, 0))
        image(p, col, r * s, touch=False)
        return p

    part("Body", 8, 26, 150, 66, colour, 8)
    part("Cab", 150, 26, 76, 82, colour, 14)
    part("Window", 182, 66, 36, 30, "#A8D8FF", 6)
    part("Stripe", 8, 44, 218, 9, stripe, 3)
    part("Bumper", 214, 26, 20, 14, "#CFD8DC", 4)
    for i, x in enumerate((18, 66, 114)):
        part("Locker%d" % i, x, 56, 40, 30, shade(colour, 0.78), 4)
    part("Ladder", 6, 96, 140, 8, "#CFD8DC", 3)
    for i, x in enumerate(range(14, 140, 22)):
        part("Rung%d" % i, x, 92, 5, 16, "#B0BEC5", 2)
    if lights:
        part("LightRed", 158, 108, 24, 10, "#FF1744", 4)
        part("LightBlue", 186, 108, 24, 10, "#2979FF", 4)
    for i, x in enumerate((30, 178)):
        w = circle(root, "Wheel%d" % i, 50 * s, "#1F2226", offset=((x + 25) * s, 26 * s), anchor=(0, 0),
                   pivot=(0.5, 0.5))
        circle(w, "Hub", 22 * s, "#B0B6BE")
    return root


def lock_icon(parent, name="LockIcon", size=56, offset=(0, 0), colour="#FFC93C"):
    root = rect(parent, name, (0.5, 0.5), (size, size * 1.15), offset)
    sh = rect(root, "Shackle", (0.5, 1), (size * 0.62, size * 0.7), (0, 0))
    image(sh, rgba(colour, INVISIBLE), size * 0.31, outline=(size * 0.13, shade(colour, 0.85)), touch=False)
    body = rect(root, "Body", (0.5, 0), (size, size * 0.72), (0, 0))
    image(body, colour, size * 0.16, gradient=shade(colour, 0.78), shadow=(rgba("#000000", 0.35), [0, -3], 4),
          touch=False)
    circle(body, "Keyhole", size * 0.2, "#5D4037", offset=(0, size * 0.04))
    return root


def coin_icon(parent, name, size, anchor=(0.5, 0.5), offset=(0, 0)):
    c = circle(parent, name, size, YELLOW, offset=offset, anchor=anchor, gradient=True, gradientColor="#F39C12",
               outlineWidth=3, outlineColor="#FFF3C4")
    fill_text(c, "Mark", "$", size * 0.6, colour="#A0522D")
    return c


def sun_icon(parent, size, offset=(0, 0)):
    glow = circle(parent, "SunGlow", size * 1.45, rgba("#FFF59D", 0.35), offset=offset)
    circle(glow, "Sun", size, "#FFEB3B", gradient=True, gradientColor="#FFB300", outlineWidth=4,
           outlineColor="#FFF8E1")
    return glow


def moon_icon(parent, size, sky, offset=(0, 0)):
    """A crescent: a pale disc with a disc of the sky over it; `sky` is the
    colour behind it, or the (top, bottom) of the gradient behind it."""
    moon = circle(parent, "Moon", size, "#FFF8E1", offset=offset, gradient=True, gradientColor="#FFE082")
    top, bottom = sky if isinstance(sky, tuple) else (sky, sky)
    circle(moon, "Shadow", size * 0.86, top, offset=(size * 0.3, size * 0.16), gradient=True, gradientColor=bottom)
    return moon


def stars(parent, points, colour="#FFF59D"):
    for i, (x, y, sz) in enumerate(points):
        label(parent, "Star%d" % i, "\u2605", sz, (0.5, 0.5), (sz * 1.4, sz * 1.4), (x, y), colour, shadow=False)


def helicopter(parent, colour, size=1.0, offset=(0, 0)):
    s = size
    root = rect(parent, "Heli", (0.5, 0.5), (150 * s, 90 * s), offset)

    def part(nm, x, y, w, h, col, r):
        p = rect(root, nm, (0, 0), (w * s, h * s), (x * s, y * s), pivot=(0, 0))
        image(p, col, r * s, touch=False)

    part("Tail", 4, 40, 70, 12, colour, 6)
    part("Fin", 0, 36, 14, 30, colour, 5)
    part("Body", 50, 18, 86, 50, colour, 25)
    part("Glass", 100, 36, 30, 24, "#A8D8FF", 10)
    part("Mast", 88, 66, 8, 10, "#37474F", 2)
    part("Rotor", 30, 74, 130, 6, "#263238", 3)
    part("Skid", 56, 4, 76, 6, "#37474F", 3)
    part("Leg1", 70, 6, 5, 14, "#37474F", 2)
    part("Leg2", 112, 6, 5, 14, "#37474F", 2)
    return root


def medical_cross(parent, size, offset=(0, 0)):
    root = rect(parent, "Cross", (0.5, 0.5), (size, size), offset)
    a = rect(root, "A", (0.5, 0.5), (size, size * 0.34))
    image(a, WHITE, size * 0.08, touch=False, shadow=(rgba("#000000", 0.25), [0, -3], 4))
    b = rect(root, "B", (0.5, 0.5), (size * 0.34, size))
    image(b, WHITE, size * 0.08, touch=False)
    return root


def road_icon(parent, size, offset=(0, 0)):
    root = rect(parent, "Road", (0.5, 0.5), (size * 0.7, size), offset)
    image(root, "#37474F", size * 0.1, touch=False, outline=(4, rgba(WHITE, 0.8)))
    for i in range(4):
        d = rect(root, "Dash%d" % i, (0.5, 0), (size * 0.07, size * 0.14), (0, size * (0.08 + i * 0.24)),
                 pivot=(0.5, 0))
        image(d, "#FFEB3B", 3, touch=False)
    return root


def skyline(parent, colour, lit):
    """Towers along the bottom of the screen, a few windows lit."""
    root = Node("Skyline", parent)
    root.add("RectTransform", anchorMin=[0, 0], anchorMax=[1, 0], pivot=[0.5, 0], sizeDelta=[0, 260],
             anchoredPosition=[0, 0])
    # A fixed, irregular row: (left edge in 1/1000 of the width, width, height).
    towers = [(0, 70, 100), (60, 50, 160), (105, 80, 120), (175, 45, 190), (215, 90, 130), (300, 60, 90),
              (350, 40, 170), (385, 85, 120), (465, 55, 200), (515, 75, 110), (585, 50, 180), (630, 90, 140),
              (715, 45, 100), (755, 70, 200), (820, 60, 120), (875, 85, 170), (955, 50, 110)]
    for i, (x, w, h) in enumerate(towers):
        t = Node("Tower%d" % i, root)
        t.add("RectTransform", anchorMin=[x / 1000, 0], anchorMax=[(x + w) / 1000, 0], pivot=[0, 0],
              sizeDelta=[0, h], anchoredPosition=[0, 0])
        image(t, colour, 4, touch=False)
        for j in range(2):
            if (i * 7 + j * 3) % 4 == 0:
                continue
            win = Node("Window%d" % j, t)
            win.add("RectTransform", anchorMin=[0.25 + 0.3 * j, 1], anchorMax=[0.25 + 0.3 * j, 1], pivot=[0, 1],
                    sizeDelta=[9, 12], anchoredPosition=[0, -18 - 26 * ((i + j) % 2)])
            image(win, lit, 2, touch=False)
    return root


# ---- shared pieces -------------------------------------------------------


def camera(clear="Skybox"):
    cam = Node("Main Camera", tag="MainCamera")
    cam.extra["position"] = [0, 9, -34]
    cam.add("Camera", fieldOfView=52, farClipPlane=600, clearFlags=clear, backgroundColor=rgba("#1C3F7A"))
    cam.add("AudioListener")
    return cam


def canvas_root(name="Canvas"):
    c = Node(name)
    c.add("RectTransform", anchorMin=[0, 0], anchorMax=[1, 1], sizeDelta=[0, 0])
    # Height-matched, so a layout made for 16:9 keeps its size on wider phones.
    c.add("Canvas", referenceResolution=[1280, 720], matchWidthOrHeight=1.0)
    return c


def loading_screen(parent, caption, tip, bar_colour=YELLOW):
    """Sky, skyline, title, a truck on a road, the bar with its percentage
    and a tip; returns (fill image, percentage text)."""
    image(parent, "#4A90E2", 0, gradient="#13315F")
    skyline(parent, "#0F2749", rgba("#FFE082", 0.45))
    title(parent, "ROAD RESCUE", 92, (0, -110), (1000, 120))
    t = truck(parent, "Truck", "#E53935", 1.2, (0, 26))
    # Idling: the truck rocks on its springs.
    t.add("WidgetAnimator", initialState="Idle",
          states=[{"name": "Idle", "duration": 0.35, "ease": "InOutSine", "loop": True, "anchoredPosition": [0, 29]}])
    road = rect(parent, "Road", (0.5, 0.5), (620, 12), (0, -56))
    image(road, rgba("#0B1220", 0.6), 6, touch=False)
    label(parent, "Caption", caption, 28, (0.5, 0), (700, 40), (0, 178), "#E8ECF5")
    track, fill = bar(parent, "Bar", (0.5, 0), (640, 42), (0, 118), bar_colour)
    track.components[1]["outlineWidth"] = 2
    track.components[1]["outlineColor"] = rgba(WHITE, 0.15)
    pct = label(track, "Percent", "", 24, (0.5, 0.5), (200, 40), (0, 0), WHITE)
    label(parent, "Tip", tip, 22, (0.5, 0), (1000, 36), (0, 56), "#C9D6F0", bold=False)
    return fill, pct


# ---- the first scene -----------------------------------------------------


def splash_scene():
    env = Node("Environment")
    env.add("Environment", preset="Day")
    cam = camera("SolidColor")
    canvas = canvas_root()
    screen = stretch(canvas, "Splash")
    fill, pct = loading_screen(screen, "LOADING...", "Tip: buckle up before you drive off - good drivers earn a bonus.")
    label(screen, "Studio", "Road Rescue Studio", 18, (1, 0), (300, 30), (-24, 12), rgba(WHITE, 0.55), bold=False,
          align="LowerRight", shadow=False)
    # The bar fills on the splash as well, at the bar's own speed (it opens
    # the menu after about 0.85 s), so the menu is up within a second.
    label(screen, "SkipHint", "Tap to skip", 18, (0.5, 0), (300, 30), (0, 20), rgba(WHITE, 0.6), bold=False,
          shadow=False)
    # A tap anywhere (or Enter / Escape) opens the menu at once.
    screen.add("Button", pressedScale=1.0, onClick=[call(screen, "Loading", "Skip")])
    screen.add("Loading", SceneIndex=1, fillbar=fill.path, percantagetxt=pct.path, isSplash=False, speed=2.0,
               tapToSkip=True)
    return scene("First scene: the game's title and a loading bar that opens the menu.", [env, cam, canvas])


# ---- the menu scene ------------------------------------------------------

MODES = [
    # number, name, colour, description
    (1, "CAREER", ORANGE, "Drive the fire truck through the city"),
    (2, "RESCUE", RED, "Put out fires and save people"),
    (3, "AIR RESCUE", BLUE, "Fly the helicopter over the rooftops"),
    (4, "ENDLESS", GREEN, "Race the highway as far as you can"),
    (5, "NIGHT RESCUE", PURPLE, "Career missions after dark"),
]

TRUCKS = [
    # number, name, body colour, stripe, price
    (1, "FIRE ENGINE", "#E53935", YELLOW, 0),
    (2, "RESCUE PUMPER", "#FF7A1A", WHITE, 2500),
    (3, "LADDER TRUCK", "#F4C430", "#E53935", 5000),
    (4, "NIGHT HAWK", "#3949AB", "#00E5FF", 9000),
]

PROMOTIONS = [
    ("SKY PATROL", "#4FC3F7", "https://store.example.com/apps/sky-patrol"),
    ("HARBOUR RESCUE", "#26A69A", "https://store.example.com/apps/harbour-rescue"),
    ("TOW MASTER", "#FFB300", "https://store.example.com/apps/tow-master"),
]


def coin_pill(parent):
    pill = rect(parent, "Coins", (0, 1), (250, 64), (24, -24))
    image(pill, rgba(INK, 0.82), 32, outline=(2, rgba(WHITE, 0.12)), shadow=(rgba("#000000", 0.3), [0, -4], 8))
    coin_icon(pill, "Coin", 48, (0, 0.5), (10, 0))
    value = label(pill, "Value", "0", 32, (0, 0.5), (160, 50), (72, 0), WHITE, align="MiddleLeft")
    pill.add("ShowCoins", coinsTxt=value.path)
    return pill


def main_panel(canvas, menu):
    p = stretch(canvas, "MainMenuPanel", active=False)
    title(p, "ROAD RESCUE", 96, (0, -64), (720, 124))
    rib = rect(p, "Ribbon", (0.5, 1), (430, 46), (0, -174))
    image(rib, "#E8442E", 14, gradient="#B71C1C", shadow=(rgba("#000000", 0.35), [0, -4], 8))
    fill_text(rib, "Label", "CITY EMERGENCY SQUAD", 24)
    coin_pill(p)

    # Centre: play and the time of day.
    play = button(p, "PlayButton", "PLAY  \u25B6", (0.5, 0.5), (360, 116), (0, -8), GREEN,
                  [call(menu, "MainMenu", "PlaybtnPressed")], font=52)
    play.add("WidgetAnimator", initialState="Pulse",
             states=[{"name": "Pulse", "duration": 0.9, "ease": "InOutSine", "loop": True, "scale": [1.05, 1.05, 1]}])
    shine = rect(play, "Shine", (0.5, 0.5), (26, 96), (-150, 0))
    shine.extra["rotation"] = [0, 0, -18]
    image(shine, rgba(WHITE, 0.28), 8, touch=False)
    shine.add("btnShine", isX=True, startX=-150, endX=150, duration=1.6)
    dn = button(p, "DayNightButton", "", (0.5, 0.5), (300, 76), (0, -124), BLUE,
                [call(menu, "MainMenu", "disableEnablePanel", string="DayandnightSelection")])
    sun_icon(dn, 28, (-100, 0))
    fill_text(dn, "Label", "DAY / NIGHT", 30, offset=(24, 0))

    # Left: progress per mode.
    prog = panel(p, "ProgressCard", (0, 0.5), (320, 340), (28, -34))
    prog.add("TweenManager", isPosition=True, isX=True, isY=False, startX=-360, endX=28, duration=0.5, ease="OutCubic")
    label(prog, "Heading", "YOUR PROGRESS", 24, (0.5, 1), (300, 34), (0, -20), MUTED, shadow=False)
    rows = [(1, "CAREER", ORANGE), (2, "RESCUE", RED), (3, "AIR RESCUE", BLUE), (5, "NIGHT RESCUE", PURPLE)]
    for i, (mode, name, colour) in enumerate(rows):
        row = rect(prog, "Mode%dProgress" % mode, (0.5, 1), (280, 60), (0, -72 - i * 66))
        label(row, "Name", name, 21, (0, 1), (200, 26), (0, 0), WHITE, align="MiddleLeft")
        pct = label(row, "Percent", "0%", 21, (1, 1), (80, 26), (0, 0), colour, align="MiddleRight")
        _, fill = bar(row, "Bar", (0.5, 0), (280, 24), (0, 2), colour)
        row.add("Percentagebar", modenumber=mode, fillbar=fill.path, percantagetxt=pct.path)

    # Right: our other games.
    card = panel(p, "MoreGamesCard", (1, 0.5), (300, 340), (-28, -34))
    card.add("TweenManager", isPosition=True, isX=True, isY=False, startX=340, endX=-28, duration=0.5, ease="OutCubic")
    label(card, "Heading", "MORE GAMES", 24, (0.5, 1), (280, 34), (0, -20), MUTED, shadow=False)
    faces = []
    for i, (name, colour, _) in enumerate(PROMOTIONS):
        face = rect(card, "Face%d" % i, (0.5, 1), (250, 180), (0, -64), active=(i == 0))
        image(face, colour, 22, gradient=shade(colour, 0.6), outline=(3, rgba(WHITE, 0.3)), touch=False)
        if i == 0:
            helicopter(face, "#FFFFFF", 1.1, (0, 6))
        elif i == 1:
            medical_cross(face, 90, (0, 6))
        else:
            truck(face, "Truck", "#37474F", 0.8, (0, 4), stripe=YELLOW, lights=False)
        faces.append(face)
    name_txt = label(card, "Name", PROMOTIONS[0][0], 28, (0.5, 0), (280, 40), (0, 72), WHITE)
    chip = rect(card, "Chip", (0.5, 0), (170, 42), (0, 22))
    image(chip, GREEN, 21, gradient=shade(GREEN, 0.72), touch=False)
    fill_text(chip, "Label", "FREE  \u25B6", 22)
    card.add("Button", pressedScale=0.97, onClick=[call(card, "CrossPromotionCard", "OnCardPressed")])
    card.add("CrossPromotionCard", cpimgs=[f.path for f in faces], AppNames=[n for n, _, _ in PROMOTIONS],
             AppLink=[u for _, _, u in PROMOTIONS], nameTxt=name_txt.path, interval=5.0)

    # Top right: the settings and leaving the game (Escape on this panel
    # asks the same).
    button(p, "SettingsButton", "SETTINGS", (1, 1), (170, 56), (-24, -150), "#3949AB",
           [{"target": "Canvas/SettingsPanel", "component": "GameObject", "method": "SetActive", "bool": True}],
           font=22)
    leave = button(p, "ExitButton", "\u2715", (1, 1), (76, 76), (-60, -56), "#546E7A",
                   [call(menu, "MainMenu", "ShowQuitPanel")], font=34, radius=38)
    back_key(p, leave)

    # Bottom row: rate, developer page, privacy.
    small = [("RateButton", "\u2605 RATE US", ORANGE, "Rateus", -230),
             ("MoreButton", "OUR GAMES", "#5C6BC0", "MoreGame", 0),
             ("PrivacyButton", "PRIVACY", "#546E7A", "Privacy", 230)]
    for name, text, colour, method, x in small:
        button(p, name, text, (0.5, 0), (200, 58), (x, 26), colour, [call(menu, "MainMenu", method)], font=24)
    return p


def day_night_panel(canvas, menu):
    p = stretch(canvas, "DayandnightSelection", active=False)
    header(p, "CHOOSE TIME OF DAY", 560, BLUE)
    day = button(p, "DayButton", "", (0.5, 0.5), (400, 420), (-220, -16), "#5AB8F5",
                 [call(menu, "MainMenu", "DayandNightSelection", int=1)], radius=36, bottom="#2F6FD8")
    sun_icon(day, 130, (0, 70))
    label(day, "Name", "DAY", 64, (0.5, 0), (380, 80), (0, 100), WHITE, outline=("#1A4C8F", 4))
    label(day, "Caption", "Clear skies, busy streets", 24, (0.5, 0), (380, 40), (0, 50), "#EAF4FF", bold=False)

    top, bottom = "#34438A", "#0E1538"
    night = button(p, "NightButton", "", (0.5, 0.5), (400, 420), (220, -16), top,
                   [call(menu, "MainMenu", "DayandNightSelection", int=2)], radius=36, bottom=bottom)
    # The moon's shadow disc spans 0.15..0.42 of the card's height.
    moon_icon(night, 130, (mix(top, bottom, 0.15), mix(top, bottom, 0.417)), (0, 70))
    stars(night, [(-120, 130, 30), (110, 150, 22), (140, 40, 26), (-140, 20, 18), (70, 185, 16)])
    label(night, "Name", "NIGHT", 64, (0.5, 0), (380, 80), (0, 100), WHITE, outline=("#0B1030", 4))
    label(night, "Caption", "Headlights on, sirens out", 24, (0.5, 0), (380, 40), (0, 50), "#C9D3FF", bold=False)
    label(p, "Note", "The time of day is for the mission modes: the Endless highway keeps its own skies.", 22,
          (0.5, 0), (760, 36), (0, 62), "#C9D6F0", bold=False)
    back_button(p, [call(menu, "MainMenu", "backDayandNightSelection")])
    return p


def mode_card(parent, name, number, caption, colour, desc, calls, width=220, height=330):
    b = button(parent, name, "", (0.5, 0.5), (width, height), (0, 0), colour, calls, radius=30)
    # The icon disc is white over the card's gradient, a little above the
    # middle; what lies behind the moon's shadow is that blend.
    disc = mix(mix(colour, shade(colour, 0.72), 0.3), "#FFFFFF", 0.18)
    icon = circle(b, "IconBack", 124, rgba(WHITE, 0.18), offset=(0, 70))
    if number == 1:
        truck(icon, "Truck", "#FFFFFF", 0.46, (0, 0), stripe=shade(colour, 0.8), lights=False)
    elif number == 2:
        medical_cross(icon, 70)
    elif number == 3:
        helicopter(icon, "#FFFFFF", 0.7, (0, 0))
    elif number == 4:
        road_icon(icon, 84)
    else:
        moon_icon(icon, 70, disc, (-6, 4))
        stars(icon, [(34, 30, 20), (40, -26, 14)])
    label(b, "Title", caption, 28, (0.5, 0), (width - 16, 40), (0, 118), WHITE, outline=(shade(colour, 0.45), 3))
    label(b, "Desc", desc, 18, (0.5, 0), (width - 30, 50), (0, 66), rgba(WHITE, 0.9), bold=False, shadow=False)
    chip = rect(b, "Chip", (0.5, 0), (120, 38), (0, 18))
    image(chip, rgba(INK, 0.35), 19, touch=False)
    fill_text(chip, "Label", "PLAY", 20)
    return b


def locked_card(parent, name, caption, calls, width=220, height=330):
    c = rect(parent, name, (0.5, 0.5), (width, height), (0, 0))
    image(c, "#4A5468", 30, gradient="#2A3142", outline=(3, rgba(WHITE, 0.12)), shadow=BUTTON_SHADOW)
    # Tapping it says what opens it.
    c.add("Button", pressedScale=0.97, onClick=list(calls))
    lock_icon(c, "LockIcon", 64, (0, 70))
    label(c, "Title", caption, 28, (0.5, 0), (width - 16, 40), (0, 118), "#C5CCDA")
    label(c, "Desc", "Win Career level 4 to open", 18, (0.5, 0), (width - 30, 50), (0, 66), "#9AA3B5", bold=False,
          shadow=False)
    chip = rect(c, "Chip", (0.5, 0), (130, 38), (0, 18))
    image(chip, rgba("#000000", 0.3), 19, touch=False)
    fill_text(chip, "Label", "LOCKED", 20, colour="#FFC93C")
    return c


def mode_panel(canvas, menu):
    p = stretch(canvas, "ModeSelection", active=False)
    header(p, "SELECT MODE", 440, ORANGE)
    looks = {}
    for i, (number, caption, colour, desc) in enumerate(MODES):
        slot = rect(p, "Mode%d" % number, (0.5, 0.5), (220, 330), (-480 + 240 * i, -8))
        calls = [call(menu, "MainMenu", "ModetnPressed", int=number)]
        if number == 3:
            # Air rescue has no truck to choose: straight on to its levels.
            calls.append(call(menu, "MainMenu", "disableEnablePanel", string="LevelPanel"))
        if number in (1, 4):
            mode_card(slot, "Button", number, caption, colour, desc, calls)
        else:
            # Only the looks are swapped, so the button lives in the open one.
            looks[number] = (mode_card(slot, "Unlocked", number, caption, colour, desc, calls),
                             locked_card(slot, "Locked", caption,
                                         [call(menu, "MainMenu", "LockedModePressed", int=number)]))
    p.add("modeSelection", airmodeUnlocked=looks[3][0].path, airmodeLocked=looks[3][1].path,
          resquemodeUnlocked=looks[2][0].path, resquemodelocked=looks[2][1].path,
          nightModeUnlocked=looks[5][0].path, nightmodeLocked=looks[5][1].path)
    back_button(p, [call(menu, "MainMenu", "backModePressed")])
    return p


# Specification bars per truck (speed, handling, brakes, water), 0..1.
SPECS = {1: (0.55, 0.6, 0.5, 0.45), 2: (0.68, 0.62, 0.64, 0.58), 3: (0.78, 0.7, 0.76, 0.72), 4: (0.95, 0.88, 0.9, 0.8)}
SHOWROOM = [0, 0, 700]  # far from the street the menu's camera looks at


def showroom():
    """The trucks on a turntable under lights; its camera orbits the one on
    display while the vehicle panel is open."""
    room = Node("Showroom")
    room.extra["position"] = list(SHOWROOM)
    floor = Node("Floor", room)
    floor.extra["scale"] = [26, 0.4, 26]
    floor.extra["position"] = [0, -0.2, 0]
    floor.add("MeshRenderer", mesh="box", material={"name": "ShowroomFloor", "color": "#2B3346"})
    floor.add("BoxCollider", size=[1, 1, 1])
    disc = Node("Turntable", room)
    disc.extra["scale"] = [12, 0.1, 12]
    disc.extra["position"] = [0, 0.02, 0]
    disc.add("MeshRenderer", mesh="cylinder", material={"name": "ShowroomDisc", "color": "#C9D2E3",
                                                         "emission": [0.08, 0.1, 0.14]})
    for i, (x, z) in enumerate(((-8, 6), (8, 6), (0, -9))):
        lamp = Node("Lamp %d" % (i + 1), room)
        lamp.extra["position"] = [x, 9, z]
        lamp.add("Light", lightType="Point", color="#FFF1DA", intensity=1.6, range=24)
    trucks = []
    for number, _name, _colour, _stripe, _price in TRUCKS:
        t = Node("Truck%d" % number, room, active=False)
        t.extra["template"] = "Truck_Fire"
        t.extra["set"] = {"TruckLook": {"colorIndex": number - 1}}
        t.extra["position"] = [0, 0.6, 0]
        t.extra["rotation"] = [0, 140, 0]
        trucks.append(t)
    pivot = Node("CameraPivot", room)
    pivot.extra["position"] = [2.2, 1.6, 0]  # the truck a little left of centre, clear of the card
    points = []
    for number, *_ in TRUCKS:
        pt = Node("View%d" % number, room)
        # A longer truck gets the camera a little higher.
        pt.extra["position"] = [2.2, 1.6 + 0.15 * (number - 1), 0]
        points.append(pt)
    orbit = Node("Orbit", pivot)
    orbit.extra["rotation"] = [12, 0, 0]
    cam = Node("Camera", orbit, active=False)
    cam.extra["position"] = [0, 0, -13]
    cam.add("Camera", fieldOfView=60, farClipPlane=200, depth=2, clearFlags="SolidColor",
            backgroundColor=rgba("#141B2B"))
    return room, trucks, pivot, orbit, cam, points


def spec_row(parent, i, caption, value):
    y = -96 - i * 44
    label(parent, caption + " Label", caption, 20, (0, 1), (130, 30), (28, y), MUTED, align="MiddleLeft", shadow=False)
    track, fill = bar(parent, caption, (0, 1), (190, 18), (165, y), YELLOW)
    return {"fillbar": fill.path, "fillbarValue": value}


def vehicle_panel(canvas, menu, room):
    _room, trucks, pivot, orbit, cam, points = room
    p = stretch(canvas, "CharcterPanel", active=False)
    ui = stretch(p, "Buttons")
    ui.add("CanvasGroup")
    header(ui, "CHOOSE YOUR TRUCK", 560, RED)
    coin_pill(ui)
    props = [None]
    for number, name, colour, stripe, price in TRUCKS:
        card = rect(ui, "Truck%d" % number, (1, 0.5), (380, 420), (-30, 10), active=False)
        image(card, rgba(NAVY, 0.9), 30, gradient=rgba("#0D1426", 0.94), outline=(3, rgba(WHITE, 0.1)),
              shadow=SOFT_SHADOW)
        label(card, "Name", name, 32, (0.5, 1), (360, 44), (0, -44), YELLOW, outline=(TITLE_OUTLINE, 3))
        specs = [spec_row(card, i, caption, SPECS[number][i])
                 for i, caption in enumerate(("SPEED", "HANDLING", "BRAKES", "WATER"))]
        owned = rect(card, "Owned", (0.5, 0), (340, 100), (0, 20))
        chip = rect(owned, "Chip", (0.5, 1), (150, 34), (0, -2))
        image(chip, rgba(GREEN, 0.9), 17, touch=False)
        fill_text(chip, "Label", "OWNED", 18)
        button(owned, "Play", "PLAY  \u25B6", (0.5, 0), (260, 64), (0, 0), GREEN,
               [call(menu, "MainMenu", "CharcterPlaybtnPressed")], font=30)
        locked = rect(card, "Locked", (0.5, 0), (340, 100), (0, 20))
        price_chip = rect(locked, "Price", (0.5, 1), (180, 38), (0, -2))
        image(price_chip, "#0B1220", 19, touch=False)
        coin_icon(price_chip, "Coin", 28, (0, 0.5), (12, 0))
        label(price_chip, "Value", "{:,}".format(price), 22, (0.5, 0.5), (110, 34), (16, 0), YELLOW)
        button(locked, "Buy", "BUY", (0.5, 0), (260, 64), (0, 0), ORANGE,
               [call(p, "charcterSelection", "BuybtnPressed")], font=30)
        card.add("unlockchar", ColorID=number - 1, charID=number, unlockpanel=owned.path, lockedpanel=locked.path,
                 specifation=specs)
        props.append(card)
    price = rect(ui, "PriceTag", (0.5, 0), (260, 56), (-120, 120))
    image(price, rgba(INK, 0.8), 28, outline=(2, rgba(WHITE, 0.1)), touch=False)
    coin_icon(price, "Coin", 36, (0, 0.5), (12, 0))
    price_txt = label(price, "Value", "0", 28, (0.5, 0.5), (160, 44), (18, 0), YELLOW)
    button(ui, "Prev", "\u25C0", (0, 0.5), (110, 110), (90, 0), BLUE, [call(p, "charcterSelection", "PreArrowPressed")],
           font=44, radius=55)
    button(ui, "Next", "\u25B6", (0.5, 0.5), (110, 110), (120, 0), BLUE,
           [call(p, "charcterSelection", "nextArrowPressed")], font=44, radius=55)
    back_button(ui, [call(menu, "MainMenu", "backCharacterPressed")])
    poor = stretch(p, "NotEnoughCoins", active=False)
    image(poor, rgba("#050A14", 0.6))
    card = panel(poor, "Card", (0.5, 0.5), (560, 300))
    label(card, "Title", "NOT ENOUGH COINS", 34, (0.5, 1), (500, 50), (0, -50), RED, outline=(TITLE_OUTLINE, 3))
    label(card, "Tip", "Win more levels to earn coins, then come back.", 24, (0.5, 0.5), (480, 80), (0, 0), WHITE,
          bold=False)
    poor_ok = button(card, "Ok", "OK", (0.5, 0), (200, 66), (0, 30), GREEN,
                     [call(p, "charcterSelection", "backnotEnghcoins")], font=30)
    back_key(poor, poor_ok)
    p.add("charcterSelection", players=[None] + [t.path for t in trucks], propertiesPanel=[c.path if c else None for c in props],
          prices=[0] + [t[4] for t in TRUCKS], pricetxt=price_txt.path, notEnoughcoinsPanel=poor.path,
          playerCameraPosition=[None] + [pt.path for pt in points], cameraspeed=0.8, Camerapos=pivot.path,
          showroomCamera=cam.path)
    p.add("GarageScroller", canvasGroup=ui.path, targetCamera=orbit.path, yMinLimit=4, yMaxLimit=40)
    return p


def level_panel(canvas, menu, loading_path):
    p = stretch(canvas, "LevelPanel", active=False)
    header(p, "SELECT LEVEL", 440, GREEN)
    back = rect(p, "GridCard", (0.5, 0.5), (700, 568), (0, -30))
    image(back, rgba(NAVY, 0.78), 34, outline=(3, rgba(WHITE, 0.08)), shadow=SOFT_SHADOW, touch=False)
    grid = rect(p, "Grid", (0.5, 0.5), (640, 508), (0, -30))
    buttons, markers = [None], [None]
    tile, gap = 112, 20
    colours = [("#4FC3F7", "#1E88E5"), ("#66BB6A", "#2E7D32"), ("#FFB74D", "#EF6C00"), ("#F06292", "#C2185B")]
    for n in range(1, 21):
        row, col = (n - 1) // 5, (n - 1) % 5
        x = col * (tile + gap) + tile / 2
        y = -(row * (tile + gap) + tile / 2)
        top, bottom = colours[row]
        b = rect(grid, "Level%d" % n, (0, 1), (tile, tile), (x, y), pivot=(0.5, 0.5))
        image(b, top, 26, gradient=bottom, outline=(3, rgba(WHITE, 0.3)), shadow=BUTTON_SHADOW)
        # Built closed and without listeners; the panel opens the unlocked
        # ones each time it is shown.
        b.add("Button", interactable=False, pressedScale=0.92, disabledColor=[0.62, 0.64, 0.7, 1.0], onClick=[])
        label(b, "Number", str(n), 48, (0.5, 0.5), (tile, 64), (0, 8), WHITE, outline=(shade(bottom, 0.6), 3))
        label(b, "Stars", "\u2605\u2605\u2605", 18, (0.5, 0), (tile, 24), (0, 8), rgba("#FFF59D", 0.9), shadow=False)
        # Locked: the tile greys out and a small lock sits in its corner,
        # beside the number; a tap on it says which win opens the level.
        lock = stretch(b, "Lock")
        image(lock, rgba(INK, 0.55), 26)
        lock.add("Button", pressedScale=0.95, onClick=[call(p, "LevelSelection", "lockedLevelPressed", int=n)])
        badge = circle(lock, "Badge", 40, rgba(INK, 0.85), anchor=(1, 1), offset=(-22, -22), pivot=(0.5, 0.5))
        lock_icon(badge, "LockIcon", 22, (0, 0))
        buttons.append(b)
        markers.append(lock)
    p.add("LevelSelection", unlocklevels=[b.path if b else None for b in buttons],
          lockedLevelMarkers=[m.path if m else None for m in markers], lockedlevels=[], loadingPanel=loading_path,
          levelSceneIndex=2)
    back_button(p, [call(menu, "MainMenu", "backLevelSelection")])
    return p


def loading_panel(canvas, name, caption, tip, scene_index, fallback, colour, share=1.0):
    p = stretch(canvas, name, active=False)
    fill, pct = loading_screen(p, caption, tip, colour)
    # Opened at once: the bar only shows how far the load is (its `share` of
    # the whole way; the scene's own loader fills the rest).
    p.add("Loading", SceneIndex=scene_index, fillbar=fill.path, percantagetxt=pct.path, isSplash=False, speed=2.0,
          showOnFailure=fallback, openAtOnce=True, fillShare=share)
    back_key(p)
    return p


def settings_panel(canvas):
    """The settings card, in the menu and over a level's pause panel: the
    music and effects switches, the graphics quality and the controls."""
    p = dim_layer(canvas, "SettingsPanel")
    card = panel(p, "Card", (0.5, 0.5), (760, 640))
    header(card, "SETTINGS", 360, BLUE)
    music = button(card, "Music", "", (0.5, 1), (330, 80), (-175, -110), PURPLE,
                   [call(p, "SettingsPanel", "ToggleMusic")])
    music_txt = fill_text(music, "Label", "MUSIC: ON", 30)
    effects = button(card, "Effects", "", (0.5, 1), (330, 80), (175, -110), ORANGE,
                     [call(p, "SettingsPanel", "ToggleEffects")])
    effects_txt = fill_text(effects, "Label", "EFFECTS: ON", 30)
    graphics = button(card, "Graphics", "", (0.5, 1), (680, 72), (0, -206), BLUE,
                      [call(p, "SettingsPanel", "NextGraphicsQuality")])
    graphics_txt = fill_text(graphics, "Label", "GRAPHICS: AUTO", 28)
    label(card, "ControlsHeading", "CONTROLS", 24, (0.5, 1), (600, 34), (0, -294), MUTED, shadow=False)
    label(card, "Controls",
          "Truck: W or Up drives, S or Down brakes then reverses, R reverses, A D or arrows steer, H horn, L lights\n"
          "On foot: W A S D walk, Space jumps, the mouse looks round\n"
          "Helicopter: W S fly, A D turn, E or Space up, Q or Shift down\n"
          "Esc or the back button: pause or close    On a phone the buttons on screen do the same",
          19, (0.5, 1), (700, 190), (0, -330), "#E8ECF5", bold=False, shadow=False)
    close = button(card, "Close", "CLOSE", (0.5, 0), (240, 76), (0, 30), GREEN, [call(p, "SettingsPanel", "Close")],
                   font=30)
    back_key(p, close)
    p.add("SettingsPanel", musicTxt=music_txt.path, effectsTxt=effects_txt.path, graphicsTxt=graphics_txt.path)
    return p


def dim_layer(parent, name, active=False):
    d = stretch(parent, name, active=active)
    image(d, rgba("#050A14", 0.66))
    return d


def quit_dialog(canvas, menu):
    """Asked when Escape (or the exit button) leaves the main panel."""
    p = dim_layer(canvas, "QuitPanel")
    card = panel(p, "Card", (0.5, 0.5), (560, 300))
    header(card, "LEAVE THE GAME?", 440, RED)
    label(card, "Text", "Your progress is saved.", 26, (0.5, 0.5), (500, 50), (0, 10), "#E8ECF5", bold=False)
    stay = button(card, "Stay", "STAY", (0.5, 0), (220, 76), (-125, 36), GREEN, [call(menu, "MainMenu", "StayPressed")],
                  font=30)
    button(card, "Quit", "QUIT", (0.5, 0), (220, 76), (125, 36), RED, [call(menu, "MainMenu", "QuitPressed")], font=30)
    back_key(p, stay)
    return p


def notice_card(canvas, ok_text="OK"):
    """The message card of MenuNotice, drawn over everything; the object
    holding the component stays active so it can be told things at once."""
    holder = stretch(canvas, "Notices")
    p = dim_layer(holder, "Panel")
    card = panel(p, "Card", (0.5, 0.5), (700, 330))
    text = label(card, "Text", "", 28, (0.5, 1), (640, 180), (0, -40), WHITE, bold=False)
    ok = button(card, "Ok", ok_text, (0.5, 0), (220, 76), (0, 34), GREEN, [call(holder, "MenuNotice", "Close")],
                font=30)
    back_key(p, ok)
    holder.add("MenuNotice", panel=p.path, messageTxt=text.path)
    return holder


def fly_over():
    """A rescue helicopter crossing the sky behind the menu once as it
    opens: in from the left, a hover and a turn over the street, away to the
    right (PathTweener); gone again once it is out of sight."""
    path = Node("FlyOverPath")
    hover = Node("Hover", path)
    hover.extra["position"] = [-8, 22, 40]
    hover.extra["rotation"] = [0, 150, 0]  # turned to look down the street
    away = Node("Away", path)
    away.extra["position"] = [130, 30, 95]
    away.extra["rotation"] = [0, 70, 0]
    heli = Node("FlyOver")
    heli.extra["template"] = "Heli_Rescue"
    heli.extra["position"] = [-130, 26, 55]
    heli.extra["rotation"] = [0, 90, 0]
    heli.add("PathTweener", tweenDuration=4.0, pathTransforms=[hover.path, away.path])
    heli.add("EnableObjectAfterDelay", DisableObjects=[heli.path], DisableTime=[26])
    return path, heli


def menu_scene():
    menu = Node("MainMenu")
    sound = Node("SoundManager")
    sound.add("AudioSource", playOnAwake=False, loop=False, volume=1.0)
    siren = Node("SirenLoop", sound, active=False)
    siren.add("AudioSource", clip="siren", loop=True, playOnAwake=True, volume=0.55)
    sound.add("soundManager", click="click", destinationReached="win", goodJob="win", trafficViolation="warning",
              rightTurn="turn_right", leftTurn="turn_left", bushorn="horn", trafichorn="horn",
              busreverse="reverse_beep", enginstart="engine_start", checkpoints="checkpoint", typing="typing",
              opendoor="door", source=sound.path, sirenLoop=siren.path)
    sound.add("SoundSwitches")
    music = Node("MenuMusic")
    music.add("AudioSource", clip="music_menu", loop=True, playOnAwake=True, volume=0.45)

    env = Node("Environment")
    env.add("Environment", preset="Day")
    sun = Node("Sun")
    sun.extra["rotation"] = [46, -40, 0]
    sun.add("Light", lightType="Directional", intensity=1.1, color="#FFF4E0")
    cam = camera()
    city = Node("Backdrop")
    city.add("MenuBackdrop", orbitCamera=cam.path, focus=[0, 3, 4], orbitRadius=42, orbitHeight=13, heading=180,
             swayAngle=9, swayPeriod=24)

    canvas = canvas_root()
    veil = stretch(canvas, "Shade")
    image(veil, rgba(INK, 0.05), 0, gradient=rgba(INK, 0.5), touch=False)

    main = main_panel(canvas, menu)
    day_night = day_night_panel(canvas, menu)
    modes = mode_panel(canvas, menu)
    room = showroom()
    vehicles = vehicle_panel(canvas, menu, room)
    # The loading panels come last, so they are drawn over everything; the
    # level panel names its loading panel by path before it is built.
    levels = level_panel(canvas, menu, "Canvas/LoadingPanel")
    loading = loading_panel(canvas, "LoadingPanel", "LOADING LEVEL...",
                            "Tip: follow the arrow - it always points to your next stop.", 2, levels.path, YELLOW)
    endless = loading_panel(canvas, "LoadingPanelForEndlessMode", "OPENING THE HIGHWAY...",
                            "Tip: nitro and magnets lie on the road - grab them.", 5, vehicles.path, GREEN,
                            share=0.5)  # the endless scene's loader goes on from half way
    assert loading.path == "Canvas/LoadingPanel"
    quit_panel = quit_dialog(canvas, menu)
    settings = settings_panel(canvas)
    assert settings.path == "Canvas/SettingsPanel"
    notices = notice_card(canvas)
    menu.add("MainMenu", MainMenuPanel=main.path, DayandnightSelection=day_night.path, ModeSelection=modes.path,
             CharcterPanel=vehicles.path, LevelPanel=levels.path, LoadingPanel=loading.path,
             LoadingPanelForEndlessMode=endless.path, disableObjectForPlateForms=[], QuitPanel=quit_panel.path,
             storePageUrl="https://store.example.com/apps/road-rescue",
             developerPageUrl="https://store.example.com/developers/road-rescue-studio",
             privacyPolicyUrl="https://road-rescue.example.com/privacy", loadingPanelTimeout=7.0)
    # MainMenu first: its set-up (seeding the keys, the first panel) runs
    # before any panel's own.
    return scene("The main menu: day or night, mode, truck and level, then the level's loading bar.",
                 [menu, sound, music, env, sun, cam, city, *fly_over(), room[0], canvas])


def main():
    write("data/scenes/splash.json", splash_scene())
    write("data/scenes/main_menu.json", menu_scene())
    return 0


if __name__ == "__main__":
    sys.exit(main())
