#!/usr/bin/env python3
"""Writes the level scene (data/scenes/level.json, build index 2): the
registry, the level builder, the players of the three roles, their cameras,
the route arrow, the level play controller and its screen.

The level objects themselves are not in the scene: the level builder makes
the chosen one from its script (data/levels/) when the scene loads. Run

    python3 career/gen_level_scene.py

from the repository root; the output is committed with the script. The
widget helpers and the palette are the menu's, so both screens look alike.
"""

import os
import sys

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
sys.path.insert(0, os.path.join(ROOT, "menu"))
import gen_menu_scenes as ui  # noqa: E402
from gen_menu_scenes import Node, rect, stretch, image, panel, label, fill_text, button, call, circle, bar, header, back_key  # noqa: E402

MINIMAP_LAYER = 13
ALL_BUT_MINIMAP = 0xFFFFFFFF & ~(1 << MINIMAP_LAYER)

# Trucks by index: 1-4 the showroom's, in its colours; 5 the rescue levels'
# fire truck.
TRUCKS = [(1, "Truck_Fire", 0), (2, "Truck_Fire", 1), (3, "Truck_Fire", 2), (4, "Truck_Fire", 3), (5, "Truck_Fire", 0)]
FIRE_TRUCK = 5
# The start preview's fade, drawn under the start panel.
PREVIEW_FADE = "Canvas/PreviewFade"
# The paint of each colour set (a truck's ColorID, its TruckLook colorIndex):
# the fire trucks' palette in career/models/truck_builder.cpp.
TRUCK_COLOURS = ["#C8161D", "#F2C200", "#B7D62E", "#E9E9E4"]


# ---- world ---------------------------------------------------------------


def managers():
    m = Node("Managers")
    m.add("GameManager", gameplay="GamePlay", autotyping="Canvas/Objective", truckFollowCamera="Cameras/TruckCamera",
          tpsCamera="Cameras/TpsCamera", heliCamera="Cameras/HeliCamera", changeParticle="Effects/Change",
          minimaprender="Canvas/Inner/Minimap")
    return m


def sound_manager():
    # The menu's copy is kept across scenes; this one only registers when the
    # level scene was opened on its own.
    s = Node("SoundManager")
    s.add("AudioSource", playOnAwake=False, loop=False, volume=1.0)
    s.add("soundManager", click="click", destinationReached="win", goodJob="win", trafficViolation="warning",
          rightTurn="turn_right", leftTurn="turn_left", bushorn="horn", trafichorn="horn", busreverse="reverse_beep",
          enginstart="engine_start", checkpoints="checkpoint", typing="typing", opendoor="door",
          source="SoundManager", sirenLoop="SoundManager/SirenLoop")
    s.add("SoundSwitches")
    siren = Node("SirenLoop", s, active=False)
    siren.add("AudioSource", clip="siren", loop=True, playOnAwake=True, volume=0.45)
    return s


def map_camera(parent):
    c = Node("Map Camera", parent)
    # The map redraws at a third of the frame rate: it reads the same and
    # its pass over the city costs a third.
    c.add("MinimapCamera", height=90, orthographicSize=55, rotateWithTarget=True, textureSize=256, renderEvery=3)
    return c


def box(parent, name, size, position, colour, emission=None):
    n = Node(name, parent)
    n.extra["position"] = list(position)
    n.extra["scale"] = list(size)
    material = {"name": name, "color": colour}
    if emission:
        material["emission"] = emission
    n.add("MeshRenderer", mesh="box", material=material)
    return n


def door(truck):
    # The passenger door on the kerb side: a hinge the cut-scenes swing open.
    d = Node("Door", truck)
    d.extra["position"] = [1.24, 0.0, 3.55]
    d.add("Animator")
    d.add("TruckDoor", openAngle=80, seconds=0.5)
    box(d, "Panel", [0.06, 1.3, 1.05], [0.0, 1.35, -0.55], "#B81B22")
    box(d, "Window", [0.07, 0.5, 0.8], [0.0, 1.85, -0.55], "#2A3440")


LADDER_SEGMENTS = 3
LADDER_STEP = 3.6  # metres each segment slides out past the one before


def ladder(truck):
    # The turntable ladder: a pivot that swings up, three segments that slide
    # out one after another, and the basket at the tip of the last.
    pivot = Node("Ladder", truck)
    pivot.extra["position"] = [0.0, 3.25, -0.4]
    settings = []
    for i in range(LADDER_SEGMENTS):
        seg = Node("Segment %d" % (i + 1), pivot)
        y = 0.12 * i
        seg.extra["position"] = [0.0, y, 0.0]
        width = 0.95 - 0.12 * i
        for side in (-1, 1):
            box(seg, "Rail %s" % ("L" if side < 0 else "R"), [0.1, 0.16, 4.6], [side * width / 2, 0.0, -2.3], "#D9D9D9")
        for r in range(6):
            box(seg, "Rung %d" % (r + 1), [width, 0.06, 0.08], [0.0, 0.0, -0.4 - r * 0.75], "#BFBFBF")
        settings.append({"Liftpart": seg.path, "miniPosition": [0.0, y, 0.0],
                         "maxPosition": [0.0, y, -LADDER_STEP * (i + 1)], "SpeedupdownMove": 1.6})
    basket = Node("Basket", pivot.children[-1])
    basket.extra["position"] = [0.0, 0.1, -4.9]
    box(basket, "Floor", [1.5, 0.1, 1.1], [0.0, 0.0, 0.0], "#9AA0A6")
    box(basket, "Rail", [1.5, 0.9, 0.06], [0.0, 0.5, -0.55], "#E0E0E0")
    stand = Node("Stand", basket)
    stand.extra["position"] = [0.0, 0.1, 0.0]
    stand.extra["rotation"] = [0.0, 90.0, 0.0]  # facing the kerb side, where the fires are
    pivot.add("LiftController", startRotation=[0, 0, 0], endRotation=[38, 0, 0], OpenCloseStartPosition=pivot.path,
              OpenCloseLiftSpeed=2.0, lifterSettings=settings)
    return stand


def players():
    root = Node("Players")
    for number, template, colour in TRUCKS:
        t = Node("Truck %d" % number, root, active=False, tag="Player")
        t.extra["template"] = template
        t.extra["set"] = {"TruckLook": {"colorIndex": colour}}
        extra = {}
        door(t)
        if number == FIRE_TRUCK:
            extra["PlayertpsChildTransform"] = ladder(t).path
        t.add("PlayerController", truckFollowCamera="Cameras/TruckCamera", Distance=9.5, hight=3.6, tpsOffsety=1.4,
              **extra)
        t.add("SirenLightController", delayTime=0.3)
        # The handling keeps the truck off the kerbs of the street it drives along.
        t.add("KerbAssist", cityFile="city/city.json")
        map_camera(t)
    f = Node("Fire Fighter", root, active=False, tag="Player")
    f.extra["template"] = "Person_FireFighter"
    water = Node("Water", f, active=False)
    water.extra["position"] = [0.25, 1.25, 0.45]
    water.add("ParticleSystem", duration=1.0, loop=True, playOnAwake=False, emissionRate=70, startLifetime=1.1,
              startSpeed=5.0, startSize=0.35, endSize=0.9, startColor="#CFEFFFCC", endColor="#9FD8FF00",
              gravityModifier=0.35, shapeAngle=4, shapeRadius=0.05, blend="Transparent")
    water.add("FireControls", isFire=True)
    f.add("PlayerController", xMini=-70, xMax=70, isUsedFireparttcles=True, fireParticles=water.path)
    map_camera(f)
    # Where passengers get in: it stays at the driven truck's enter point.
    board = Node("Boarding", root, tag="enterPassanger")
    board.add("BoxCollider", size=[1.6, 2.4, 2.2], center=[0, 1.2, 0], isTrigger=True)
    board.add("PassengerDoor")
    h = Node("Helicopter", root, active=False, tag="Player")
    h.extra["template"] = "Heli_Rescue"
    h.add("PlayerController")
    # The water bomb launcher under the belly, dropping straight down: a bomb
    # falls on what the helicopter hovers over (its button shows when a
    # switch with the heli fire option hands over).
    launcher = Node("Launcher", h)
    launcher.extra["position"] = [0, -0.45, 0.6]
    launcher.extra["rotation"] = [90, 0, 0]
    muzzle = Node("Muzzle", launcher)
    muzzle.add("ParticleSystem", duration=0.3, loop=False, playOnAwake=False, burstCount=18, emissionRate=0,
               startLifetime=0.5, startSpeed=4, startSize=0.4, startColor="#CFEFFF", endColor="#9FD8FF00",
               shapeAngle=20, blend="Transparent")
    launcher.add("BulletFire", bulletTemplate="Heli_WaterBomb", BulletEffect=muzzle.path)
    map_camera(h)
    return root


def cameras():
    root = Node("Cameras")
    common = dict(fieldOfView=60, farClipPlane=520, cullingMask=ALL_BUT_MINIMAP)
    truck = Node("TruckCamera", root, tag="MainCamera")
    truck.add("Camera", **common)
    truck.add("AudioListener")
    truck.add("VehicleFollowCamera", distance=9.5, height=3.6, heightOffset=1.4)
    tps = Node("TpsCamera", root, active=False, tag="MainCamera")
    tps.add("Camera", **common)
    tps.add("AudioListener")
    tps.add("OrbitCamera", defaultDistance=5.5, mouseY=12)
    heli = Node("HeliCamera", root, active=False, tag="MainCamera")
    heli.add("Camera", **common)
    heli.add("AudioListener")
    heli.add("HeliFollowCamera")
    # Cut-scenes fly this one; it draws over the role cameras while a shot runs.
    cut = Node("CutSceneCamera", root, active=False)
    cut.add("Camera", fieldOfView=50, farClipPlane=520, depth=5, cullingMask=ALL_BUT_MINIMAP)
    # Behind the start panel: a fly-past of the level's route (the level
    # builder gives it the shots and shows it; OK on the start panel ends it).
    preview = Node("Preview", root, active=False)
    fly = Node("Camera", preview)
    fly.add("Camera", fieldOfView=55, farClipPlane=520, depth=4, cullingMask=ALL_BUT_MINIMAP)
    preview.add("CutsceneTweener", cameraObject=fly.path, fader=PREVIEW_FADE, faderTweenManager=PREVIEW_FADE)
    # The result card's own view: the game's cameras step aside for a plain
    # backdrop behind the card and its confetti.
    result = Node("ResultCamera", root, active=False)
    result.add("Camera", fieldOfView=60, farClipPlane=50, depth=6, clearFlags="SolidColor",
               backgroundColor=ui.rgba("#14203A"), cullingMask=0)
    return root


def arrow():
    a = Node("Arrow")
    # On the road ahead of the player, low enough to stay clear of the
    # objective banner at the top of the screen.
    a.add("ArrowMount", height=1.6, ahead=15.0)
    a.add("arrowController")
    model = Node("Model", a)
    model.extra["rotation"] = [90, 0, 0]
    model.extra["scale"] = [1.1, 1.8, 1.1]
    model.add("MeshRenderer", mesh="cone", material={"name": "RouteArrow", "color": "#FFD54A",
                                                     "emission": [0.9, 0.6, 0.1]})
    # The arrow wears the chosen truck's colour (the showroom's colour sets,
    # in truck order), glowing brighter at night.
    paint = Node("Paint", a)

    def arrow_paint(when, i, colour, glow):
        r, g, b = (int(colour[k:k + 2], 16) / 255.0 for k in (1, 3, 5))
        return {"name": "RouteArrow_%s%d" % (when, i + 1), "color": colour,
                "emission": [round(r * glow, 3), round(g * glow, 3), round(b * glow, 3)]}
    paint.add("ChangeMaterialTexture", changeMaterial=[{
        "MainMaterials": ["RouteArrow"],
        "dayreplaceMaterials": [arrow_paint("Day", i, c, 0.6) for i, c in enumerate(TRUCK_COLOURS)],
        "nightreplaceMaterials": [arrow_paint("Night", i, c, 1.1) for i, c in enumerate(TRUCK_COLOURS)]}])
    return a


def effects():
    e = Node("Effects")
    change = Node("Change", e, active=False)
    change.add("ParticleSystem", duration=2.5, loop=True, emissionRate=60, startLifetime=1.2, startSpeed=3.0,
               startSize=0.7, startColor="#7FD7FF", gravityModifier=-0.4)
    change.add("ChangeSortingOrderParticles", NewSortingOrder=5)
    return e


# ---- the screen ----------------------------------------------------------


def call_path(path, component, method):
    return {"target": path, "component": component, "method": method}


def round_button(parent, name, text, anchor, offset, colour, calls, size=84, font=None, active=True):
    b = button(parent, name, text, anchor, (size, size), offset, colour, calls, font=font or 22, active=active,
               radius=size / 2)
    return b


def hold_button(parent, name, text, anchor, offset, action, value, colour, size=150):
    b = rect(parent, name, anchor, (size, size), offset)
    image(b, ui.rgba(colour, 0.78), size * 0.3, outline=(3, ui.rgba(ui.WHITE, 0.3)), shadow=ui.BUTTON_SHADOW)
    b.add("Button", pressedScale=0.92)
    b.add("TouchButton", action=action, value=value)
    fill_text(b, "Label", text, size * 0.3)
    return b


def joystick(parent, name, anchor, offset, action_x, action_y, size=300):
    area = rect(parent, name, anchor, (size, size), offset)
    image(area, ui.rgba("#000000", ui.INVISIBLE))
    base = circle(area, "Base", size * 0.62, ui.rgba("#0B1220", 0.5), outlineWidth=4,
                  outlineColor=ui.rgba(ui.WHITE, 0.35))
    circle(base, "Knob", size * 0.28, ui.rgba(ui.WHITE, 0.85), gradient=True, gradientColor="#B0BEC5")
    area.add("TouchJoystick", actionX=action_x, actionY=action_y, radius=size * 0.3, deadZone=0.12, floating=True,
             base=base.path, knob=base.path + "/Knob")
    return area


def driving_screen(canvas, gp):
    inner = stretch(canvas, "Inner")
    # The look pad first: every control drawn after it sits above it.
    onfoot = []
    pad = rect(inner, "LookPad", (0.72, 0.46), (700, 520))
    image(pad, ui.rgba("#000000", ui.INVISIBLE))
    pad.add("TouchLookPad", actionX="CameraX", actionY="CameraY", sensitivity=1.0)
    route_marker(inner)
    stick = joystick(inner, "OnFootStick", (0, 0), (190, 190), "MoveX", "MoveY")
    jump = hold_button(inner, "Jump", "JUMP", (1, 0), (-120, 120), "Jump", 1, "#3D8BFF", 130)
    onfoot = [stick, pad, jump]

    car = stretch(inner, "CarControls")
    left = hold_button(car, "Left", "\u25C0", (0, 0), (110, 110), "Steer", -1, "#1B263B")
    right = hold_button(car, "Right", "\u25B6", (0, 0), (280, 110), "Steer", 1, "#1B263B")
    hold_button(car, "Brake", "STOP", (1, 0), (-280, 110), "Brake", 1, "#C0392B")
    # Reverse on the screen too (holding STOP at a standstill also backs up).
    hold_button(car, "Reverse", "REV", (1, 0), (-440, 100), "Reverse", 1, "#8E44AD", 120)
    hold_button(car, "Throttle", "GO", (1, 0), (-110, 110), "Throttle", 1, "#27AE60")
    car.add("SteerVoiceOver", left=left.path, right=right.path)

    # Up in the basket: the ladder's buttons (held) and the hose; the walking
    # stick and jump are hidden there (basketHidden). UP stays below the map.
    fighter = stretch(inner, "FireFighterControls", active=False)
    for name, text, y, method in (("LadderUp", "UP", 200, "LiftUpBtnPressed"), ("LadderDown", "DOWN", 50, "LiftDownBtnPressed")):
        b = rect(fighter, name, (0, 0), (130, 130), (110, y))
        image(b, ui.rgba("#1B263B", 0.8), 40, outline=(3, ui.rgba(ui.WHITE, 0.3)), shadow=ui.BUTTON_SHADOW)
        b.add("Button", pressedScale=0.92, onPointerDown=[call(gp, "GamePlayscript", method, bool=True)],
              onPointerUp=[call(gp, "GamePlayscript", method, bool=False)])
        fill_text(b, "Label", text, 32)
    water = rect(fighter, "Water", (1, 0), (170, 170), (-130, 140))
    image(water, ui.rgba("#1E88E5", 0.85), 85, outline=(4, ui.rgba(ui.WHITE, 0.4)), shadow=ui.BUTTON_SHADOW)
    water.add("Button", pressedScale=0.92, onPointerDown=[call(gp, "GamePlayscript", "FireBtnPointerDown")],
              onPointerUp=[call(gp, "GamePlayscript", "FireBtnPointerUp")])
    fill_text(water, "Label", "WATER", 30)

    heli = stretch(inner, "HeliControls")
    # Low enough that its ring stays clear of the map above it.
    joystick(heli, "HeliStick", (0, 0), (190, 120), "Yaw", "MoveY")
    hold_button(heli, "Up", "UP", (1, 0), (-110, 110), "Lift", 1, "#27AE60", 130)
    hold_button(heli, "Down", "DOWN", (1, 0), (-265, 110), "Lift", -1, "#C0392B", 130)
    # DROP is the helicopter's water button: a bomb, and the fire's bar shows.
    heli_fire = round_button(inner, "HeliFire", "DROP", (1, 0), (-420, 110), "#1E88E5",
                             [call_path("Players/Helicopter/Launcher", "BulletFire", "FireBullet"),
                              call(gp, "GamePlayscript", "FireBtnPointerDown")], size=110, font=24, active=False)

    # Top-left: the map; top-right: the time and the pause button.
    mm = rect(inner, "Minimap", (0, 1), (210, 210), (125, -125))
    image(mm, ui.rgba("#0B1220", 0.6), 105, touch=False)
    mm.add("MinimapView", shape="Round", borderWidth=5, borderColor=ui.rgba(ui.WHITE, 0.8))
    mm.extra["scale"] = [0, 0, 0]  # shown (scale 1) when the engine starts
    clock = rect(inner, "Clock", (1, 1), (170, 60), (-160, -52))
    image(clock, ui.rgba(ui.NAVY, 0.85), 30, outline=(2, ui.rgba(ui.WHITE, 0.15)))
    time_txt = fill_text(clock, "Time", "00:00", 30)
    pause_btn = round_button(inner, "Pause", "II", (1, 1), (-64, -44), ui.BLUE,
                             [call(gp, "GamePlayscript", "PausebtnPressed")], size=76, font=30)
    # Escape / the back button while driving pauses.
    back_key(inner, pause_btn)
    # A row of small driving buttons under the clock.
    x = -64
    row = [("Horn", "HORN", "#F39C12", "busHorn"), ("Siren", "SIREN", "#E53935", "sirenLoopButonPressed"),
           ("Respawn", "RESPAWN", "#3D8BFF", "ResponePositonPlayer"), ("Reset", "FLIP", "#7B61FF", "resetPlayer")]
    for name, text, colour, method in row:
        round_button(inner, name, text, (1, 1), (x, -140), colour, [call(gp, "GamePlayscript", method)], size=78,
                     font=17 if len(text) < 6 else 13)
        x -= 92
    lights = round_button(inner, "Lights", "LIGHTS", (1, 1), (x, -140), "#FFD54A",
                          [call(gp, "GamePlayscript", "headlightbtnpressed")], size=78, font=16)
    x -= 92
    belt = rect(inner, "Belt", (1, 1), (78, 78), (x, -140))
    image(belt, ui.WHITE, 39, sprite="icons/belt_off")
    belt.add("Button", pressedScale=0.92, onClick=[call(gp, "GamePlayscript", "SeatBeltPressed")])
    popup = rect(inner, "BeltPopUp", (1, 1), (150, 150), (x, -270), active=False)
    image(popup, ui.WHITE, 75, touch=False, sprite="icons/belt_open")
    engine_btn = button(inner, "EngineStart", "START ENGINE", (0.5, 0), (300, 90), (0, 70), ui.GREEN,
                        [call(gp, "GamePlayscript", "StartEnginPressed")], font=30)
    engine_btn.components[-1]["onClick"].append({"target": engine_btn.path, "component": "GameObject",
                                                  "method": "SetActive", "bool": False})
    engine_btn.add("ScaleTween", isX=True, isY=True, startX=1.0, endX=1.06, startY=1.0, endY=1.06, duration=0.6,
                   isYoYo=True)
    return inner, car, onfoot, heli, mm, time_txt, lights, belt, popup, fighter, heli_fire, [stick, jump]


def objective_box(canvas):
    box = rect(canvas, "Objective", (0.5, 1), (560, 62), (0, -22))
    image(box, ui.rgba(ui.NAVY, 0.82), 31, outline=(2, ui.rgba(ui.YELLOW, 0.5)), touch=False)
    slot0 = fill_text(box, "Text", "", 26, colour=ui.YELLOW)
    # Lines wrap short of the rounded ends and the seen dot on the right.
    slot0.components[0]["sizeDelta"] = [-64, 0]
    msg = rect(canvas, "MessagePanel", (0.5, 0.62), (640, 170), active=False)
    image(msg, ui.rgba(ui.NAVY, 0.94), 26, outline=(3, ui.rgba(ui.WHITE, 0.12)), shadow=ui.SOFT_SHADOW)
    slot1 = label(msg, "Text", "", 28, (0.5, 1), (600, 80), (0, -50))
    ok = button(msg, "Ok", "OK", (0.5, 0), (160, 60), (0, 40), ui.GREEN,
                [call(box, "AutoTyping", "IngameMessageOkPressed")], font=26)
    back_key(msg, ok)
    ok0 = rect(box, "Seen", (1, 0.5), (10, 10), (-18, 0))
    image(ok0, ui.GREEN, 5, touch=False)
    box.add("AutoTyping", cointaintxt=[slot0.path, slot1.path], ingameMessagePanel=msg.path, ok=[ok0.path, ok.path])
    box.add("TweenManager", isPosition=True, isX=False, isY=True, startY=80, endY=-22, duration=0.45, ease="OutCubic")
    msg.add("TweenManager", isPosition=False, isScale=True, startScale=0.8, endScale=1.0, duration=0.25,
            ease="OutBack", isFade=True, isChild=True, startFadeVal=0.0, endFadeVal=1.0)
    return box


def route_marker(inner):
    """The route's next stop on the screen: over it while in view, at the
    screen's edge toward it otherwise (RouteMarker moves it)."""
    holder = stretch(inner, "RouteMarker")
    body = rect(holder, "Body", (0, 0), (130, 130), (0, 0), pivot=(0.5, 0.5), active=False)
    arrow = rect(body, "Arrow", (0.5, 0.5), (90, 90), (0, 0))
    arrow.add("Text", text="\u25B6", fontSize=78, color=ui.YELLOW, bold=True, alignment="MiddleCenter",
              outline=True, outlineColor="#6B2F00", outlineWidth=4, raycastTarget=False)
    dist = rect(body, "Distance", (0.5, 0.5), (170, 40), (0, 70))
    dist.add("Text", text="", fontSize=26, color=ui.WHITE, bold=True, alignment="MiddleCenter", outline=True,
             outlineColor="#0B1220", outlineWidth=3, raycastTarget=False)
    holder.add("RouteMarker", body=body.path, arrow=arrow.path, distanceTxt=dist.path)
    return holder


def controls_card(card, first_play_only, centre=None):
    """The keys and touch controls of the role being played (ControlsHint)."""
    t = label(card, "Title", "CONTROLS", 30, (0.5, 1), (560, 50), (0, -40), ui.YELLOW)
    k = label(card, "Keys", "", 23, (0.5, 1), (560, 104), (0, -128), "#E8ECF5", bold=False)
    h = label(card, "Touch", "", 21, (0.5, 1), (560, 80), (0, -240), "#C9D6F0", bold=False)
    fields = dict(titleTxt=t.path, keysTxt=k.path, touchTxt=h.path, firstPlayOnly=first_play_only)
    if centre is not None:
        fields["centreWhenHidden"] = centre.path
    card.add("ControlsHint", **fields)


def dim(canvas, name, active=False):
    d = stretch(canvas, name, active=active)
    image(d, ui.rgba("#050A14", 0.62))
    return d


def panels(canvas, gp):
    out = {}
    # The start preview fades through this between its shots (under the
    # start panel, so the card stays readable).
    fade = stretch(canvas, "PreviewFade", active=False)
    image(fade, ui.rgba("#050A14"), touch=False)
    fade.add("TweenManager", isPosition=False, duration=0.6)
    assert fade.path == PREVIEW_FADE
    start = dim(canvas, "StartPanel", active=True)
    card = panel(start, "Card", (0.5, 0.5), (600, 380), (-315, 0))
    header(card, "READY TO ROLL", 460, ui.ORANGE)
    label(card, "Tip", "Follow the yellow arrow through the gates.\nPress START ENGINE to start the clock.", 26,
          (0.5, 0.5), (540, 110), (0, 14), "#E8ECF5", bold=False)
    ok = button(card, "Ok", "LET'S GO", (0.5, 0), (280, 86), (0, 46), ui.GREEN,
                [call(gp, "GamePlayscript", "OkBtnPressed")], font=32)
    ok.add("ButtonScaling", Is_Scale=True, Is_Loop=True, StaringValue=[1, 1, 1], EndingValue=[1.07, 1.07, 1],
           Duration=0.5, Select_Loop="Restart")
    # The controls, on the first play only (later from the pause panel).
    hint = panel(start, "Controls", (0.5, 0.5), (600, 380), (315, 0))
    controls_card(hint, first_play_only=True, centre=card)
    # Escape here pauses (the pause panel leads to the menu).
    back_key(start, canvas.find("Inner/Pause"))
    out["start"] = start

    pause = dim(canvas, "PausePanel")
    card = panel(pause, "Card", (0.5, 0.5), (560, 470))
    header(card, "PAUSED", 360, ui.RED)
    resume = button(card, "Resume", "RESUME", (0.5, 1), (380, 84), (0, -150), ui.GREEN,
                    [call(gp, "GamePlayscript", "ResumeBtnPressed")])
    back_key(pause, resume)
    button(card, "Restart", "RESTART", (0.5, 1), (230, 74), (-125, -252), ui.BLUE,
           [call(gp, "GamePlayscript", "Restartbtn")], font=28)
    button(card, "Home", "MENU", (0.5, 1), (230, 74), (125, -252), ui.RED, [call(gp, "GamePlayscript", "homebtnpressed")],
           font=28)
    button(card, "Settings", "SETTINGS", (0.5, 1), (230, 74), (-125, -346), "#3949AB",
           [{"target": "Canvas/SettingsPanel", "component": "GameObject", "method": "SetActive", "bool": True}], font=28)
    button(card, "Controls", "CONTROLS", (0.5, 1), (230, 74), (125, -346), ui.ORANGE,
           [{"target": "Canvas/ControlsPanel", "component": "GameObject", "method": "SetActive", "bool": True}], font=28)
    out["pause"] = pause

    done = dim(canvas, "CompletePanel")
    done.add("ChangeCanvasOverlay", disableCamera="Cameras/TruckCamera", canvasCamera="Cameras/ResultCamera",
             canvas="Canvas")
    card = panel(done, "Card", (0.5, 0.5), (640, 520))
    header(card, "LEVEL COMPLETE!", 480, ui.GREEN)
    texts = {}
    for i, (key, caption) in enumerate([("coins", "Coins"), ("reward", "Delivery reward"), ("bonus", "Time bonus"),
                                        ("total", "TOTAL")]):
        y = -140 - i * 62
        label(card, caption + " Label", caption, 28 if key != "total" else 32, (0, 1), (300, 50), (190, y), "#E8ECF5",
              align="MiddleLeft")
        texts[key] = label(card, caption + " Value", "0", 30 if key != "total" else 36, (1, 1), (200, 50), (-150, y),
                           ui.YELLOW, align="MiddleRight")
    next_button = button(card, "Next", "NEXT \u25B6", (0.5, 0), (300, 84), (0, 46), ui.GREEN,
                         [call(gp, "GamePlayscript", "nextbtnpressed")])
    next_button.add("ButtonScaling", Is_Scale=True, Is_Loop=True, StaringValue=[1, 1, 1], EndingValue=[1.08, 1.08, 1],
                    Duration=0.55, Select_Loop="Restart")
    card.add("TweenManager", isPosition=False, isScale=True, startScale=0.6, endScale=1.0, duration=0.35,
             ease="OutBack")
    burst = rect(card, "CoinBurst", (0.5, 0.5), (10, 10), (0, 60))
    burst.add("CurrencyTweener", targetTransform=texts["total"].path, currencyTemplate="Ui_Coin", currencyAmount=14)
    done_home = round_button(card, "Home", "MENU", (0, 0), (44, 44), ui.RED,
                             [call(gp, "GamePlayscript", "homebtnpressed")], size=88, font=20)
    back_key(done, done_home)
    round_button(card, "Restart", "AGAIN", (1, 0), (-44, 44), ui.BLUE, [call(gp, "GamePlayscript", "Restartbtn")],
                 size=88, font=18)
    out["complete"], out["texts"] = done, texts

    fail = dim(canvas, "FailedPanel")
    card = panel(fail, "Card", (0.5, 0.5), (560, 380))
    card.add("TweenManager", isPosition=False, isScale=True, startScale=0.6, endScale=1.0, duration=0.35,
             ease="OutBack", isShake=True, strength=14, shakeDuration=0.4)
    header(card, "LEVEL FAILED", 420, ui.RED)
    label(card, "Tip", "Stay on the road and try again!", 28, (0.5, 0.5), (500, 80), (0, 20), "#E8ECF5", bold=False)
    button(card, "Restart", "TRY AGAIN", (0.5, 0), (300, 84), (100, 46), ui.GREEN, [call(gp, "GamePlayscript", "Restartbtn")])
    fail_home = button(card, "Home", "MENU", (0.5, 0), (170, 84), (-150, 46), ui.RED,
                       [call(gp, "GamePlayscript", "homebtnpressed")])
    back_key(fail, fail_home)
    out["failed"] = fail

    home = stretch(canvas, "LoadingPanel", active=False)
    fill, pct = ui.loading_screen(home, "BACK TO THE STATION...", "Your progress is saved.")
    home.add("LoadScene", sceneName="mainMenu", fillbar=fill.path, percantagetxt=pct.path)
    back_key(home)
    out["loading"] = home

    again = stretch(canvas, "RestartLoadingPanel", active=False)
    fill, pct = ui.loading_screen(again, "LOADING LEVEL...", "Wear your seat belt: it pays.")
    again.add("Loading", SceneIndex=2, fillbar=fill.path, percantagetxt=pct.path, isSplash=False, speed=2.0,
              openAtOnce=True)
    back_key(again)
    out["restart"] = again

    controls = dim(canvas, "ControlsPanel")
    card = panel(controls, "Card", (0.5, 0.5), (640, 430))
    controls_card(card, first_play_only=False)
    shut = button(card, "Close", "CLOSE", (0.5, 0), (220, 70), (0, 26), ui.GREEN,
                  [{"target": controls.path, "component": "GameObject", "method": "SetActive", "bool": False}],
                  font=28)
    back_key(controls, shut)
    out["controls"] = controls
    out["settings"] = ui.settings_panel(canvas)

    tut = dim(canvas, "TutPanel")
    card = panel(tut, "Card", (0.5, 0.5), (560, 300))
    label(card, "Tip", "Hold the water button to spray the fire.", 28, (0.5, 0.6), (500, 100), (0, 0), "#E8ECF5")
    got = button(card, "Ok", "GOT IT", (0.5, 0), (220, 70), (0, 36), ui.GREEN,
                 [{"target": tut.path, "component": "GameObject", "method": "SetActive", "bool": False}])
    back_key(tut, got)
    out["tut"] = tut

    belt = rect(canvas, "SeatBeltPanel", (0.5, 0.5), (560, 250), active=False)
    image(belt, ui.rgba(ui.NAVY, 0.95), 26, outline=(3, ui.rgba(ui.WHITE, 0.12)), shadow=ui.SOFT_SHADOW)
    out["beltHeader"] = label(belt, "Header", "", 36, (0.5, 1), (520, 60), (0, -45))
    out["beltDetail"] = label(belt, "Detail", "", 26, (0.5, 0.5), (520, 50), (0, 0), "#E8ECF5", bold=False)
    out["beltReward"] = label(belt, "Reward", "", 32, (0.5, 0), (520, 56), (0, 45))
    out["belt"] = belt

    # Between the map (top left) and the row of small driving buttons under the
    # clock, which grows leftwards as the lights and belt buttons appear: the
    # bar never covers a button a player may need while it fills.
    park = rect(canvas, "ParkingObject", (0.358, 0.78), (300, 110), active=False)
    image(park, ui.rgba(ui.NAVY, 0.9), 24, outline=(2, ui.rgba(ui.WHITE, 0.12)))
    track, fill = bar(park, "Bar", (0.5, 0), (190, 34), (40, 18), ui.GREEN)
    stars = []
    for i in range(3):
        s = rect(park, "Star%d" % (i + 1), (0.5, 1), (46, 46), (-20 + i * 60, -32), active=False)
        image(s, ui.WHITE, 0, touch=False, sprite="icons/star")
        stars.append(s)
    # A pump beside the bar swells while the bay fills, its own gauge filling.
    pump = rect(park, "Pump", (0, 0.5), (70, 70), (12, 0))
    image(pump, ui.rgba(ui.ORANGE, 0.95), 18, outline=(3, ui.rgba(ui.WHITE, 0.5)), touch=False)
    gauge_track, gauge = bar(pump, "Gauge", (0.5, 0), (50, 12), (0, 8), ui.GREEN)
    fill_text(pump, "Mark", "\u2191", 30)  # filling up
    park.add("ScalingObjectFromEnvirnment", scalingObject=pump.path, startWaitTime=0.2, endWaitTime=0.4,
             startScale=[1, 1, 1], endScale=[1.18, 1.18, 1], scalingSpeed=0.5, isLoop=True, isFillbar=True,
             firbarimage=gauge.path, fillbarSpeed=1.2)
    out["park"], out["parkFill"], out["stars"] = park, fill, stars

    out["particles"] = confetti_rain(canvas)

    cut = stretch(canvas, "CutSceneBars", active=False)
    for name, anchor in (("Top", (0.5, 1)), ("Bottom", (0.5, 0))):
        b = rect(cut, name, anchor, (4000, 90))
        image(b, "#000000", touch=False)
    # The cut-scene timeline's subtitle track writes here.
    label(cut, "Subtitle", "", 34, (0.5, 0), (1100, 80), (0, 130), ui.WHITE, bold=True, outline=("#000000", 2))
    out["cut"] = cut

    fade = stretch(canvas, "Fade", active=False)
    image(fade, "#000000", touch=False)
    fade.add("FadeInOut", seconds=0.6)
    out["fade"] = fade
    return out


CONFETTI = [("#FF5252", "#FFD740", "#40C4FF", "#69F0AE"), ("#FF4081", "#FFFFFF", "#7C4DFF", "#FFAB40"),
            ("#FFEB3B", "#00E676", "#FF6E40", "#18FFFF")]


def confetti_rain(canvas):
    """The win's confetti: pieces falling and turning over the result panel,
    in one of three colour sets picked at random each time."""
    import random
    rng = random.Random(12)
    rain = stretch(canvas, "Particles", active=False)
    sets = []
    for k, colours in enumerate(CONFETTI):
        group = stretch(rain, "Colours %d" % (k + 1), active=False)
        for i in range(30):
            piece = rect(group, "Piece %d" % (i + 1), (0.5, 0.5), (12 + rng.random() * 8, 18 + rng.random() * 10),
                         (rng.uniform(-640, 640), 420))
            image(piece, colours[i % len(colours)], 2, touch=False)
            start = 400 + rng.uniform(0, 220)
            piece.add("TweenManager", isPosition=True, isX=False, isY=True, startY=start, endY=-420,
                      duration=round(rng.uniform(2.2, 3.6), 2), positionDelay=round(rng.uniform(0, 1.5), 2),
                      isLoopable=True, ease="Linear")
            piece.add("ButtonScaling", Is_Rotate=True, Start_Rotation=[0, 0, 0],
                      End_Rotation=[0, 0, rng.choice((-1, 1)) * rng.uniform(120, 300)],
                      duration=round(rng.uniform(0.6, 1.4), 2), Select_Loop_Type="Yoyo")
        sets.append(group)
    rain.add("RondomObjectEnable", randomObject=[g.path for g in sets])
    return rain


def level_scene():
    gp = Node("GamePlay")
    gp.add("LevelKeys")
    gp.add("optimization")
    canvas = ui.canvas_root()
    inner, car, onfoot, heli, mm, time_txt, lights, belt, popup, fighter, heli_fire, basket_hidden = \
        driving_screen(canvas, gp)
    box = objective_box(canvas)
    p = panels(canvas, gp)
    t = p["texts"]
    gp.add("GamePlayscript",
           innerPanel=inner.path, startPanel=p["start"].path, pausePanel=p["pause"].path,
           levelCompletePanel=p["complete"].path, levelFailedPanel=p["failed"].path, loadingPanel=p["loading"].path,
           restartLoadingPanel=p["restart"].path, tutPanel=p["tut"].path, startPreview="Cameras/Preview",
           carsPlayers=[None] + ["Players/Truck %d" % n for n, _, _ in TRUCKS],
           thirdpersonPlayers=["Players/Fire Fighter"], heliPlayers=["Players/Helicopter"],
           carControls=[car.path], ThirdPersonControls=[o.path for o in onfoot], heliControls=[heli.path],
           FireFighterControls=fighter.path, basketHidden=[o.path for o in basket_hidden], Firebuttons=[fighter.path],
           heliFirebutton=heli_fire.path,
           minimap=mm.path, fadeinout=p["fade"].path, cutSceneActiveimages=p["cut"].path,
           Timetxt=time_txt.path,
           coinscollectedtxt=t["coins"].path, rewardCollectedtxt=t["reward"].path, Failedtimetxt=t["bonus"].path,
           totalCoinsCollectedtxt=t["total"].path,
           ParkingObject=p["park"].path, ParkingFillerImage=p["parkFill"].path, ParkingStars=[s.path for s in p["stars"]],
           FillingSpeed=3.0, particles=p["particles"].path, headlightbtn=lights.path,
           sealtbelt=belt.path, sealtbeltGreen="icons/belt_on", sealtbeltRed="icons/belt_off",
           sealtbeltPopUp=popup.path, sealtbeltOk="icons/belt_ok", sealtbeltOpen="icons/belt_open",
           seatBeltPanel=p["belt"].path, seatBeltHeader=p["beltHeader"].path, seatBeltDetail=p["beltDetail"].path,
           seatBeltReward=p["beltReward"].path)
    levels = Node("Levels")
    levels.add("LevelBuilder", cityFile="city/city.json")
    # The registry first (everything registers with it), the level builder
    # before GamePlayscript (which picks the level it built).
    roots = [managers(), sound_manager(), levels, players(), cameras(), arrow(), effects(), gp, canvas]
    assert box.path == "Canvas/Objective"
    return ui.scene("The level scene: a career level attempt. Written by career/gen_level_scene.py.", roots)


def main():
    ui.write("data/scenes/level.json", level_scene())
    return 0


if __name__ == "__main__":
    sys.exit(main())
