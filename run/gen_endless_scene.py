#!/usr/bin/env python3
"""Writes the endless scene "1-Main" (data/scenes/endless_main.json) and the
endless player cars (data/templates/endless_car_01..03.json).

    python3 run/gen_endless_scene.py

from the repository root; the output is committed with the script.

The scene holds the managers (master clock, world choice, pools, fuel, the
road-token finder, the run starter), the level root with the run-controller
object and the sound manager, the first car and the chase camera below it (the
camera hears the root's "OnChangePlayerCar"), a sun and sky, and the in-run
display. The world object "THISISWORLD0" is not in the file: the run starter
makes it from the world template once the scene is up.

A player car is a body that slides on the road (no gravity, height and
turning locked) with the car's dynamics, road tracking, keys and draft
detector on it, and the look of one of the road content's cars as
"player/ROOT", whose box collider is the car's.
"""

import json
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tools"))
from scene_kit import ROOT, Node, rgba, write  # noqa: E402

# ---- palette -------------------------------------------------------------

NAVY = "#121B31"
WHITE = "#FFFFFF"
YELLOW = "#FFD54A"
GREEN = "#2FBF71"
ORANGE = "#FF9F1C"
CYAN = "#38C6F4"
RED = "#F0524A"


# ---- the player cars -----------------------------------------------------

# (template, look, the look's collider size, car id, upgrade levels when
# bought, draft speed gain km/h)
CARS = [
    ("endless_car_01", "car_01", (1.9, 1.45, 4.3), "Car_1", (6, 8, 6, 7), 40),
    ("endless_car_02", "car_02", (2.0, 1.35, 4.5), "Car_2", (7, 9, 7, 9), 45),
    ("endless_car_03", "car_03", (1.95, 1.3, 4.6), "Car_3", (10, 7, 7, 9), 45),
]
# The looks' colliders stand on y = 0, where the road's ground colliders
# end; the car slides at y = 0, so its collider starts this far up and only
# the road's walls, traffic and road works can touch it.
COLLIDER_CENTRE_Y = 0.72
GROUND_CLEARANCE = 0.15


def player_car(name, look, size, car_id, levels, draft):
    car = Node(name, layer="Player")
    car.add("Rigidbody", mass=100, useGravity=False, constraints="FreezePositionY | FreezeRotation")
    car.add("EndlessPlayer")
    car.add("PlayerDynamics", carId=car_id,
            playerGData={"maxAcceleration": levels[0], "maxMaxSpeed": levels[1], "maxResistance": levels[2],
                         "maxNitroSpeed": levels[3]})
    car.add("PlayerBackwash", draftDeltaSpeed=draft, draftAcceleration=30)
    car.add("PlayerInputs")
    body = Node("player", car, layer="Player")
    top = COLLIDER_CENTRE_Y + size[1] / 2
    height = top - GROUND_CLEARANCE
    Node("ROOT", body, template=look, layer="Player",
         set={"BoxCollider": {"size": [size[0], round(height, 4), size[2]],
                              "center": [0, round(GROUND_CLEARANCE + height / 2, 4), 0]}})
    return {"format": "template", "version": 1, "object": car.json()}


# ---- widgets (canvas units, 1280x720 reference, y up) -------------------


def rect(parent, name, anchor=(0.5, 0.5), size=(100, 100), offset=(0, 0), pivot=None, active=True):
    n = Node(name, parent, active)
    n.add("RectTransform", anchorMin=list(anchor), anchorMax=list(anchor), pivot=list(pivot or anchor),
          sizeDelta=list(size), anchoredPosition=list(offset))
    return n


def stretch(parent, name, active=True):
    n = Node(name, parent, active)
    n.add("RectTransform", anchorMin=[0, 0], anchorMax=[1, 1], sizeDelta=[0, 0])
    return n


def label(parent, name, text, size, colour=WHITE, anchor=(0.5, 0.5), box=(300, 60), offset=(0, 0),
          align="MiddleCenter", pivot=None, bold=True, active=True):
    n = rect(parent, name, anchor, box, offset, pivot, active)
    n.add("Text", text=text, fontSize=size, color=colour, bold=bold, alignment=align, shadow=True,
          shadowColor=rgba("#000000", 0.55), shadowOffset=[0, -3], outline=True,
          outlineColor=rgba("#000000", 0.5), outlineWidth=2.0)
    return n


def card(parent, name, anchor, size, offset, pivot=None):
    n = rect(parent, name, anchor, size, offset, pivot)
    n.add("Image", color=rgba(NAVY, 0.72), cornerRadius=18, gradient=True, gradientColor=rgba(NAVY, 0.9),
          outlineWidth=2, outlineColor=rgba(WHITE, 0.12), raycastTarget=False)
    return n


def button(parent, name, text, colour, anchor, size, offset, pivot=None, text_size=40):
    n = rect(parent, name, anchor, size, offset, pivot)
    n.add("Image", color=colour, cornerRadius=size[1] * 0.3, gradient=True, gradientColor=colour,
          outlineWidth=3, outlineColor=rgba(WHITE, 0.35), shadowColor=rgba("#000000", 0.4),
          shadowOffset=[0, -6], shadowSoftness=10)
    n.add("Button", pressedScale=0.94)
    label(n, "Label", text, text_size, box=size)
    return n


def hud():
    canvas = Node("HUD")
    canvas.add("RectTransform", anchorMin=[0, 0], anchorMax=[1, 1], sizeDelta=[0, 0])
    canvas.add("Canvas", referenceResolution=[1280, 720], matchWidthOrHeight=1.0)
    canvas.add("RunHud", inGamePanel="HUD/InGame", endPanel="HUD/RunOver",
               timeText="HUD/InGame/TimeCard/Time", distanceText="HUD/InGame/DistanceCard/Distance",
               coinsText="HUD/InGame/CoinsCard/Coins", speedText="HUD/InGame/SpeedCard/Speed",
               checkpointText="HUD/InGame/DistanceCard/Checkpoint", readyText="HUD/InGame/Ready",
               nitroCountText="HUD/InGame/NitroButton/Count", nitroGauge="HUD/InGame/NitroBar",
               nitroBar="HUD/InGame/NitroBar/Fill",
               endText="HUD/RunOver/Result", messageText="HUD/Message",
               leftButton="HUD/InGame/SteerLeft", rightButton="HUD/InGame/SteerRight",
               nitroButton="HUD/InGame/NitroButton", againButton="HUD/RunOver/Again",
               quitButton="HUD/RunOver/Menu")

    game = stretch(canvas, "InGame", active=False)

    # Touch areas: the lower left and right of the screen steer; a chevron
    # shows each.
    for side, anchor, arrow in (("SteerLeft", (0, 0), "\u25C0"), ("SteerRight", (1, 0), "\u25B6")):
        pad = rect(game, side, anchor, (400, 430), (0, 0), pivot=anchor)
        pad.add("Image", color=rgba(WHITE, 0.004), cornerRadius=0)
        pad.add("Button", pressedScale=1.0, normalColor=WHITE, pressedColor=WHITE)
        x = 130 if anchor[0] == 0 else -130
        chevron = rect(pad, "Chevron", anchor, (130, 130), (x, 110), pivot=(0.5, 0.5))
        chevron.add("Image", color=rgba(NAVY, 0.45), cornerRadius=65, outlineWidth=3,
                    outlineColor=rgba(WHITE, 0.4), raycastTarget=False)
        label(chevron, "Arrow", arrow, 64, colour=rgba(WHITE, 0.9), box=(130, 130))

    time_card = card(game, "TimeCard", (0, 1), (200, 112), (24, -24), pivot=(0, 1))
    label(time_card, "Caption", "TIME", 22, rgba(WHITE, 0.7), (0.5, 1), (200, 30), (0, -8), pivot=(0.5, 1))
    label(time_card, "Time", "25", 60, YELLOW, (0.5, 0), (200, 72), (0, 6), pivot=(0.5, 0))

    dist_card = card(game, "DistanceCard", (0.5, 1), (320, 112), (0, -24), pivot=(0.5, 1))
    label(dist_card, "Distance", "0", 54, WHITE, (0.5, 1), (320, 64), (-20, -6), pivot=(0.5, 1))
    label(dist_card, "Unit", "m", 30, rgba(WHITE, 0.8), (1, 1), (60, 64), (-20, -6), pivot=(1, 1))
    label(dist_card, "CheckpointCaption", "CHECKPOINT IN", 18, rgba(WHITE, 0.7), (0, 0), (180, 36), (18, 6),
          align="MiddleLeft", pivot=(0, 0))
    label(dist_card, "Checkpoint", "0", 24, GREEN, (1, 0), (110, 36), (-18, 6), align="MiddleRight", pivot=(1, 0))

    coins_card = card(game, "CoinsCard", (1, 1), (200, 64), (-24, -24), pivot=(1, 1))
    coin = rect(coins_card, "Icon", (0, 0.5), (36, 36), (16, 0), pivot=(0, 0.5))
    coin.add("Image", color="#FFC83A", cornerRadius=18, outlineWidth=3, outlineColor="#B8860B",
             raycastTarget=False)
    label(coins_card, "Coins", "0", 36, YELLOW, (1, 0.5), (130, 56), (-16, 0), align="MiddleRight", pivot=(1, 0.5))

    speed_card = card(game, "SpeedCard", (1, 1), (200, 64), (-24, -100), pivot=(1, 1))
    label(speed_card, "Speed", "0", 36, WHITE, (0, 0.5), (110, 56), (16, 0), align="MiddleRight", pivot=(0, 0.5))
    label(speed_card, "Unit", "km/h", 22, rgba(WHITE, 0.7), (1, 0.5), (66, 56), (-12, 0), pivot=(1, 0.5))

    nitro_bar = rect(game, "NitroBar", (0.5, 1), (320, 16), (0, -146), pivot=(0.5, 1), active=False)
    nitro_bar.add("Image", color=rgba(NAVY, 0.7), cornerRadius=7, raycastTarget=False)
    fill = stretch(nitro_bar, "Fill")
    fill.add("Image", color=CYAN, cornerRadius=7, fillMethod="Horizontal", fillAmount=1.0, raycastTarget=False)

    nitro = button(game, "NitroButton", "NITRO", ORANGE, (1, 0), (190, 84), (-150, 250), pivot=(1, 0),
                   text_size=32)
    label(nitro, "Count", "0", 24, WHITE, (1, 1), (40, 40), (10, 10), pivot=(1, 1))

    label(game, "Ready", "READY", 120, YELLOW, (0.5, 0.5), (800, 160), (0, 60), active=False)

    over = rect(canvas, "RunOver", (0.5, 0.5), (560, 330), (0, 0), active=False)
    over.add("Image", color=rgba(NAVY, 0.9), cornerRadius=28, gradient=True, gradientColor=rgba(NAVY, 0.97),
             outlineWidth=3, outlineColor=rgba(WHITE, 0.12), shadowColor=rgba("#000000", 0.35),
             shadowOffset=[0, -8], shadowSoftness=18)
    label(over, "Result", "TIME OVER", 44, YELLOW, (0.5, 1), (520, 90), (0, -30), pivot=(0.5, 1))
    # The fuel keeper writes these: units left, and the wait for the next one.
    fuel = rect(over, "Fuel", (0.5, 1), (520, 50), (0, -118), pivot=(0.5, 1))
    label(fuel, "Caption", "FUEL", 26, rgba(WHITE, 0.7), (0, 0.5), (120, 50), (70, 0), align="MiddleRight",
          pivot=(0, 0.5))
    label(fuel, "Count", "10", 32, ORANGE, (0, 0.5), (70, 50), (200, 0), align="MiddleLeft", pivot=(0, 0.5))
    label(fuel, "Timer", "", 26, rgba(WHITE, 0.8), (1, 0.5), (200, 50), (-40, 0), align="MiddleRight",
          pivot=(1, 0.5), active=False)
    button(over, "Again", "AGAIN", GREEN, (0.5, 0), (220, 90), (-125, 40), pivot=(0.5, 0))
    button(over, "Menu", "MENU", RED, (0.5, 0), (220, 90), (125, 40), pivot=(0.5, 0))

    label(canvas, "Message", "", 48, RED, (0.5, 0.5), (900, 100), (0, -160), active=False)
    return canvas


# ---- the scene -----------------------------------------------------------


def main():
    for name, look, size, car_id, levels, draft in CARS:
        write(os.path.join("data", "templates", name + ".json"), player_car(name, look, size, car_id, levels, draft))

    managers = Node("Managers")
    managers.add("ManagersRoot")
    managers.add("TimeManager")
    managers.add("GameCore", gameWorldTemplate="endless_world", defaultEndlessBlock="block_world1_a_straight")
    managers.add("FuelMan", fuelText="HUD/RunOver/Fuel/Count", fuelTimerText="HUD/RunOver/Fuel/Timer")
    managers.add("MarkManager")
    managers.add("EndlessRunStarter", gamePlay="LevelRoot/GamePlay", hud="HUD")
    Node("ObjectsPool", managers, template="endless_pools")

    environment = Node("Environment")
    environment.add("Environment", preset="Day")
    sun = Node("Sun", rotation=[50, -35, 0])
    sun.add("Light", lightType="Directional", intensity=1.1, color="#FFF4E0")

    level = Node("LevelRoot")
    level.add("LevelRoot", worldBoundsMin=[-50, -20, -100], worldBoundsMax=[50, 20, 50000])
    run = Node("GamePlay", level)
    run.add("GamePlay", car1=CARS[0][0], collisionProtectionTime=1.0, nitroDur=7.0,
            defaultTrafficSet={"objType": "TrafficVehicle", "obj_Templates": ["pool_traffic_sedan"], "quantity": 3},
            roadBarrier={"objType": "RoadBlocker", "obj_Templates": ["pool_road_blocker"], "quantity": 6})
    run.add("CheckpointPlacer", checkpointDistance=1500)
    # Below the level root, so the master clock's pause reaches it and the
    # sources it makes.
    sounds = Node("SoundsMan", level)
    sounds.add("SoundsMan", offGameBaseVolume=0.5, reachedMileStone="checkpoint", missionCompleted="win",
               pickupGallon="pickup_gallon", pickupBackwash="whoosh", pickupCoin="coin", pickupCoinS="coin_special",
               pickupMagnet="pickup_power", pickupShield="pickup_power", pickupNitro="pickup_power",
               nitroStartClip="nitro", nitroExplosion="whoosh", metersGood="meters_good",
               backToNormal="back_to_normal", musicMainMenu="music_menu", click="click", go="go", horn="horn",
               dipper="dipper", timeOutClip="warning", falshCar="warning", explosion="explosion",
               roadBlockHit="road_block_hit", engineLoop="engine_hum", bangs=["bang_1", "bang_2", "bang_3"],
               ingameMusic="music_run", siren="siren")
    Node("Player", level, tag="Player", template=CARS[0][0])
    camera = Node("Main Camera", level, tag="MainCamera", position=[0, 2, -2])
    camera.add("Camera", fieldOfView=70, nearClipPlane=0.3, farClipPlane=900, clearFlags="Skybox")
    camera.add("AudioListener")
    # The chase view (camera set 3) from further back than the stock 2 m,
    # which is inside a car 4.3 m long scaled up for the lane count.
    camera.add("FollowPlayer", player="LevelRoot/Player",
               cameraSourceOffsets=[[0, 0.8, -1.5], [0, 1.5, -2.5], [0, 3.4, -7.5]],
               cameraTargetOffsets=[[0, 2.2, 2.5], [0, 1.35, 3.36], [0, 1.2, 10]])
    camera.add("FiniteStateMachine", updateFunction="LateUpdate", startState=0,
               states=[{"id": 0, "onEnterMessage": "OnFollowCharaEnter", "onExecMessage": "OnFollowCharaExec",
                        "onExitMessage": "OnFollowCharaExit"}])

    doc = {"format": "scene", "version": 1,
           "_comment": "The endless run: managers, the level root with the run controller, the first car and the "
                       "chase camera, and the in-run display. Made by run/gen_endless_scene.py.",
           "objects": [managers.json(), environment.json(), sun.json(), level.json(), hud().json()]}
    write(os.path.join("data", "scenes", "endless_main.json"), doc)


if __name__ == "__main__":
    main()
