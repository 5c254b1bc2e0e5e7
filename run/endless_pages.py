"""The endless scene's interface, for run/gen_endless_scene.py: the page
manager's canvas with the world map, the garage, the booster page, the
in-run display (with its pause, save-me and stage-break panels), the daily
bonus, the top bar and the pop-ups; the garage's stand with its camera; and
the world item template the map makes one of per world.

Canvas units on a 1280x720 reference, y up. Everything a finger presses is
at least 80 units tall; icons are drawn shapes and glyphs (no textures).
"""

import os
import sys

from scene_kit import Node, rgba

sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "menu"))
import gen_menu_scenes as menu_scenes  # noqa: E402

# The menu's endless loading panel says the same (menu/gen_menu_scenes.py).
ENDLESS_LOADING_CAPTION = "OPENING THE HIGHWAY..."
ENDLESS_LOADING_TIP = "Tip: nitro and magnets lie on the road - grab them."

NAVY = "#121B31"
INK = "#0B1222"
WHITE = "#FFFFFF"
YELLOW = "#FFD54A"
GOLD = "#FFC83A"
GREEN = "#2FBF71"
ORANGE = "#FF9F1C"
CYAN = "#38C6F4"
RED = "#F0524A"
PURPLE = "#8E5CF0"
GREY = "#8A93A6"
SKY = "#4FA3E0"

UI = "UI"


# ---- widgets -------------------------------------------------------------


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


def panel(parent, name, anchor, size, offset=(0, 0), pivot=None, colour=NAVY, alpha=0.85, radius=22, active=True):
    n = rect(parent, name, anchor, size, offset, pivot, active)
    n.add("Image", color=rgba(colour, alpha), cornerRadius=radius, gradient=True,
          gradientColor=rgba(colour, min(1.0, alpha + 0.1)), outlineWidth=2, outlineColor=rgba(WHITE, 0.14),
          shadowColor=rgba("#000000", 0.3), shadowOffset=[0, -6], shadowSoftness=12, raycastTarget=False)
    return n


def dim(parent, name, active=True, alpha=0.72):
    n = stretch(parent, name, active)
    # Catches touches so nothing under a pop-up is pressed.
    n.add("Image", color=rgba(INK, alpha))
    return n


def call(target, component, method, **arg):
    c = {"target": target, "component": component, "method": method}
    c.update(arg)
    return c


def button(parent, name, text, colour, anchor, size, offset=(0, 0), pivot=None, text_size=36, calls=(),
           active=True):
    n = rect(parent, name, anchor, size, offset, pivot, active)
    n.add("Image", color=colour, cornerRadius=size[1] * 0.3, gradient=True, gradientColor=colour,
          outlineWidth=3, outlineColor=rgba(WHITE, 0.35), shadowColor=rgba("#000000", 0.4),
          shadowOffset=[0, -6], shadowSoftness=10)
    n.add("Button", pressedScale=0.94, onClick=list(calls), disabledColor=[0.55, 0.57, 0.62, 1.0])
    label(n, "Label", text, text_size, box=size)
    return n


def coin_icon(parent, name, anchor, offset, size=36, pivot=None):
    c = rect(parent, name, anchor, (size, size), offset, pivot)
    c.add("Image", color=GOLD, cornerRadius=size / 2, outlineWidth=3, outlineColor="#B8860B", raycastTarget=False)
    label(c, "Mark", "$", int(size * 0.6), colour="#8A5A00", box=(size, size))
    return c


def fuel_icon(parent, name, anchor, offset, size=36, pivot=None):
    c = rect(parent, name, anchor, (size * 0.8, size), offset, pivot)
    c.add("Image", color=RED, cornerRadius=6, outlineWidth=3, outlineColor="#7A1E18", raycastTarget=False)
    label(c, "Mark", "F", int(size * 0.55), box=(size, size))
    return c


def bar(parent, name, anchor, size, offset, colour, pivot=None, fill=1.0):
    b = rect(parent, name, anchor, size, offset, pivot)
    b.add("Image", color=rgba(INK, 0.75), cornerRadius=size[1] / 2, raycastTarget=False)
    f = stretch(b, "Fill")
    f.add("Image", color=colour, cornerRadius=size[1] / 2, fillMethod="Horizontal", fillAmount=fill,
          raycastTarget=False)
    return b


# ---- the top bar ---------------------------------------------------------


def top_bar(canvas):
    top = rect(canvas, "TopBar", (0.5, 1), (1280, 96), (0, 0), pivot=(0.5, 1))
    top.add("Image", color=rgba(INK, 0.65), gradient=True, gradientColor=rgba(INK, 0.2), raycastTarget=False)
    top.add("TopBar", coinsText=UI + "/TopBar/Coins/Value", levelText=UI + "/TopBar/Rank/Star/Level",
            expText=UI + "/TopBar/Rank/Exp", expBar=UI + "/TopBar/Rank/Bar/Fill",
            fuelText=UI + "/TopBar/Fuel/Count", fuelTimerText=UI + "/TopBar/Fuel/Timer",
            fuelImg=UI + "/TopBar/Fuel/Gauge/Fill")
    rank = panel(top, "Rank", (0, 0.5), (300, 72), (150, 0), pivot=(0, 0.5), radius=36)
    star = rect(rank, "Star", (0, 0.5), (64, 64), (6, 0), pivot=(0, 0.5))
    star.add("Image", color=PURPLE, cornerRadius=32, outlineWidth=3, outlineColor=WHITE, raycastTarget=False)
    label(star, "Level", "1", 30, box=(64, 64))
    label(rank, "Caption", "RANK", 18, rgba(WHITE, 0.7), (0, 1), (120, 28), (80, -6), align="MiddleLeft",
          pivot=(0, 1))
    label(rank, "Exp", "0 / 5000", 18, WHITE, (1, 1), (140, 28), (-14, -6), align="MiddleRight", pivot=(1, 1))
    bar(rank, "Bar", (0, 0), (200, 16), (80, 12), PURPLE, pivot=(0, 0), fill=0.0)

    coins = panel(top, "Coins", (0.5, 0.5), (260, 72), (20, 0), radius=36)
    coin_icon(coins, "Icon", (0, 0.5), (10, 0), 52, pivot=(0, 0.5))
    label(coins, "Value", "1000", 36, YELLOW, (1, 0.5), (180, 64), (-20, 0), align="MiddleRight", pivot=(1, 0.5))

    fuel = panel(top, "Fuel", (1, 0.5), (330, 72), (-20, 0), pivot=(1, 0.5), radius=36)
    fuel_icon(fuel, "Icon", (0, 0.5), (14, 0), 52, pivot=(0, 0.5))
    label(fuel, "Count", "10", 34, WHITE, (0, 0.5), (60, 64), (62, 8), align="MiddleLeft", pivot=(0, 0.5))
    bar(fuel, "Gauge", (0, 0), (120, 12), (62, 10), ORANGE, pivot=(0, 0))
    label(fuel, "Timer", "", 22, rgba(WHITE, 0.85), (0, 0.5), (90, 40), (130, 10), align="MiddleLeft",
          pivot=(0, 0.5), active=False)
    button(fuel, "Add", "+", GREEN, (1, 0.5), (80, 80), (4, 0), pivot=(1, 0.5), text_size=48,
           calls=[call(UI, "UIManager", "OnClickTopBarButton", int=1)])
    return top


# ---- the map -------------------------------------------------------------


def world_item_template():
    item = Node("WorldItem")
    item.add("RectTransform", anchorMin=[0.5, 0.5], anchorMax=[0.5, 0.5], pivot=[0.5, 0.5], sizeDelta=[340, 420],
             anchoredPosition=[0, -30])
    item.add("Image", color=rgba(NAVY, 0.9), cornerRadius=30, gradient=True, gradientColor=rgba(INK, 0.95),
             outlineWidth=4, outlineColor=rgba(WHITE, 0.3), shadowColor=rgba("#000000", 0.4), shadowOffset=[0, -10],
             shadowSoftness=16, raycastTarget=False)
    # References inside a template are paths from its root object.
    item.add("UIWorldItem", lockOverlay="Lock", playText="Button/Play", worldTitle="Title", playBuyBtn="Button",
             worldIcon="Icon", infoText="Info", starLevelText="Stars/Level", priceText="Button/Price")
    icon = rect(item, "Icon", (0.5, 1), (290, 170), (0, -24), pivot=(0.5, 1))
    icon.add("Image", color=GREEN, cornerRadius=24, gradient=True, gradientColor=rgba(INK, 0.6),
             raycastTarget=False)
    # A road running into the picture.
    road = rect(icon, "Road", (0.5, 0), (90, 150), (0, 0), pivot=(0.5, 0))
    road.add("Image", color="#3A3F4B", cornerRadius=10, raycastTarget=False)
    lane = rect(road, "Lane", (0.5, 0.5), (8, 120), (0, 0))
    lane.add("Image", color=rgba(WHITE, 0.8), raycastTarget=False)
    label(item, "Title", "World", 34, WHITE, (0.5, 1), (320, 50), (0, -200), pivot=(0.5, 1))
    label(item, "Info", "", 20, rgba(WHITE, 0.8), (0.5, 1), (300, 56), (0, -250), pivot=(0.5, 1))
    stars = rect(item, "Stars", (0, 1), (80, 80), (16, -16), pivot=(0, 1))
    stars.add("Image", color=PURPLE, cornerRadius=40, outlineWidth=3, outlineColor=WHITE, raycastTarget=False)
    label(stars, "Level", "0", 30, box=(80, 80))
    b = rect(item, "Button", (0.5, 0), (270, 88), (0, 22), pivot=(0.5, 0))
    b.add("Image", color=GREEN, cornerRadius=26, gradient=True, gradientColor=GREEN, outlineWidth=3,
          outlineColor=rgba(WHITE, 0.35), shadowColor=rgba("#000000", 0.4), shadowOffset=[0, -6], shadowSoftness=10)
    b.add("Button", pressedScale=0.94, disabledColor=[0.55, 0.57, 0.62, 1.0])
    label(b, "Play", "PLAY", 40, box=(270, 88), active=False)
    price = label(b, "Price", "0", 36, YELLOW, box=(200, 88), offset=(20, 0))
    coin_icon(price, "Coin", (0, 0.5), (-30, 0), 40, pivot=(0, 0.5))
    lock = rect(item, "Lock", (0.5, 1), (290, 170), (0, -24), pivot=(0.5, 1))
    lock.add("Image", color=rgba(INK, 0.6), cornerRadius=24, raycastTarget=False)
    padlock = rect(lock, "Padlock", (0.5, 0.5), (70, 60), (0, -10))
    padlock.add("Image", color=GOLD, cornerRadius=10, outlineWidth=3, outlineColor="#8A5A00", raycastTarget=False)
    shackle = rect(padlock, "Shackle", (0.5, 1), (44, 40), (0, 26), pivot=(0.5, 1))
    shackle.add("Image", color=rgba(GOLD, 0.0), cornerRadius=20, outlineWidth=8, outlineColor=GOLD,
                raycastTarget=False)
    return {"format": "template", "version": 1, "object": item.json()}


def map_page(canvas):
    page = stretch(canvas, "Map")
    page.add("MapPage", worldItemParent=UI + "/Map/Worlds", worldItemTemplate="ui_world_item",
             defaultSprite="", itemSpacing=380,
             worldColors=["#3FAE5A", "#D0643A", "#3A78C8"])
    bg = stretch(page, "Backdrop")
    bg.add("Image", color="#6CC3F0", gradient=True, gradientColor="#2F8F4E", raycastTarget=False)
    # Hills and a winding road over the land.
    for i, (x, w, c) in enumerate(((-420, 700, "#3E9B55"), (300, 800, "#4FAE62"), (0, 1400, "#2F7F45"))):
        hill = rect(page, "Hill%d" % i, (0.5, 0), (w, 260 - 60 * i), (x, -40), pivot=(0.5, 0))
        hill.add("Image", color=c, cornerRadius=130, raycastTarget=False)
    label(page, "Title", "WORLD MAP", 56, WHITE, (0.5, 1), (800, 80), (0, -110), pivot=(0.5, 1))
    rect(page, "Worlds", (0.5, 0.5), (1200, 460), (0, -20))
    button(page, "Home", "MENU", RED, (0, 0), (190, 84), (24, 24), pivot=(0, 0), text_size=32,
           calls=[call(UI, "UIManager", "OnClickHome")])
    button(page, "Ranks", "RANKS", PURPLE, (1, 0), (190, 84), (-24, 24), pivot=(1, 0), text_size=32,
           calls=[call(UI, "UIManager", "ShowRankPage", bool=True)])
    return page


# ---- the garage ----------------------------------------------------------

STATS = ("ACCELERATION", "TOP SPEED", "RESISTANCE", "NITRO")


def garage_page(canvas):
    page = stretch(canvas, "Garage", active=False)
    page.add("UIGaragePage", playBtn=UI + "/Garage/Play", purchaseBtn=UI + "/Garage/Buy",
             priceTxt=UI + "/Garage/Buy/Price", carTitleTxt=UI + "/Garage/Name",
             parentBarData=UI + "/Garage/Stats", askUserPanel=UI + "/Garage/AskUser",
             parentCarPreview="GarageStand/Turntable", previewCamera="GarageStand/Camera", previewTurnSpeed=30)
    label(page, "Caption", "GARAGE", 30, rgba(WHITE, 0.75), (0.5, 1), (400, 40), (0, -104), pivot=(0.5, 1))
    label(page, "Name", "Taurion", 58, YELLOW, (0.5, 1), (700, 80), (0, -140), pivot=(0.5, 1))
    button(page, "Prev", "\u25C0", rgba(NAVY, 0.85), (0, 0.5), (110, 130), (30, 0), pivot=(0, 0.5), text_size=56,
           calls=[call(UI + "/Garage", "UIGaragePage", "MoveLeftRightGarage", bool=False)])
    button(page, "Next", "\u25B6", rgba(NAVY, 0.85), (1, 0.5), (110, 130), (-30, 0), pivot=(1, 0.5), text_size=56,
           calls=[call(UI + "/Garage", "UIGaragePage", "MoveLeftRightGarage", bool=True)])
    stats = panel(page, "Stats", (0, 0), (420, 250), (160, 30), pivot=(0, 0))
    for i, name in enumerate(STATS):
        row = rect(stats, "Stat%d" % i, (0.5, 1), (390, 54), (0, -14 - 58 * i), pivot=(0.5, 1))
        row.add("GarageCarPowerData", titleTxt=stats.path + "/Stat%d/Title" % i,
                barImg=stats.path + "/Stat%d/Bar/Fill" % i)
        label(row, "Title", name, 20, rgba(WHITE, 0.8), (0, 1), (390, 24), (0, 0), align="MiddleLeft", pivot=(0, 1))
        bar(row, "Bar", (0, 0), (390, 18), (0, 4), [GREEN, CYAN, ORANGE, PURPLE][i], pivot=(0, 0), fill=0.5)
    button(page, "Play", "PLAY", GREEN, (1, 0), (300, 100), (-160, 40), pivot=(1, 0), text_size=48)
    buy = button(page, "Buy", "", ORANGE, (1, 0), (300, 100), (-160, 40), pivot=(1, 0), active=False)
    label(buy, "Caption", "BUY", 26, WHITE, (0, 0.5), (90, 80), (16, 0), align="MiddleLeft", pivot=(0, 0.5))
    label(buy, "Price", "0", 36, YELLOW, (1, 0.5), (150, 80), (-16, 0), align="MiddleRight", pivot=(1, 0.5))
    coin_icon(buy, "Coin", (0, 0.5), (96, 0), 36, pivot=(0, 0.5))
    ask = panel(page, "AskUser", (0.5, 0), (520, 120), (0, 170), active=False)
    label(ask, "Caption", "TRAFFIC", 22, rgba(WHITE, 0.8), (0.5, 1), (400, 30), (0, -6), pivot=(0.5, 1))
    button(ask, "OneWay", "ONE WAY", CYAN, (0, 0), (230, 80), (14, 8), pivot=(0, 0), text_size=28,
           calls=[call(UI + "/Garage", "UIGaragePage", "SetTrafficDirection", int=0)])
    button(ask, "TwoWay", "TWO WAY", ORANGE, (1, 0), (230, 80), (-14, 8), pivot=(1, 0), text_size=28,
           calls=[call(UI + "/Garage", "UIGaragePage", "SetTrafficDirection", int=1)])
    return page


def garage_stand():
    """The stand the garage's previews turn on, high over the road, with the
    camera that looks at it while the garage is up."""
    stand = Node("GarageStand", position=[0, 400, 0])
    floor = Node("Floor", stand, position=[0, -0.15, 0])
    floor.add("ShapeMesh", shape="Box", size=[40, 0.1, 40], color="#2A3142")
    disc = Node("Disc", stand, position=[0, -0.1, 0])
    disc.add("ShapeMesh", shape="Box", size=[7, 0.1, 7], color="#C9CED8")
    Node("Turntable", stand, active=False)
    camera = Node("Camera", stand, active=False, position=[6.0, 2.6, -9.0], rotation=[9, -33.7, 0])
    camera.add("Camera", fieldOfView=45, nearClipPlane=0.3, farClipPlane=200, depth=2, clearFlags="SolidColor",
               backgroundColor="#1B2233")
    return stand


# ---- the booster page ----------------------------------------------------

BOOSTERS = [("Nitro", "N", CYAN), ("Shield", "S", "#2B7FD2"), ("Magnet", "M", RED), ("x2 Coins", "$", GOLD),
            ("x2 XP", "XP", PURPLE)]


def booster_page(canvas):
    page = stretch(canvas, "Boosters", active=False)
    page.add("BoosterManager", PlayButton=UI + "/Boosters/Play", boosterInfoTitleText=UI + "/Boosters/Info/Title",
             boosterInfoDescText=UI + "/Boosters/Info/Description", missionPanel=UI + "/Boosters/Mission",
             boosterSp=[c for _, _, c in BOOSTERS])
    bg = stretch(page, "bg")
    bg.add("Image", color=rgba(INK, 0.8), gradient=True, gradientColor=rgba("#1E3A5C", 0.9), raycastTarget=False)
    label(page, "Title", "BOOSTERS", 48, WHITE, (0.5, 1), (600, 70), (0, -104), pivot=(0.5, 1))
    row = rect(bg, "AllBoosters", (0.5, 0.5), (1150, 250), (0, 30))
    for i, (name, glyph, colour) in enumerate(BOOSTERS):
        x = (i - 2) * 226
        item = panel(row, "Booster%d" % i, (0.5, 0.5), (210, 250), (x, 0), radius=24)
        base = row.path + "/Booster%d" % i
        item.add("Booster", infoBuyBtn=base + "/Buy", ButtonPriceTf=base + "/Buy/Price", iconImage=base + "/Icon",
                 purchasedImg=base + "/Buy/Owned", buyBtn=base + "/Buy/Price")
        icon = rect(item, "Icon", (0.5, 1), (96, 96), (0, -14), pivot=(0.5, 1))
        icon.add("Image", color=colour, cornerRadius=48, outlineWidth=4, outlineColor=WHITE, raycastTarget=False)
        label(icon, "Glyph", glyph, 40, box=(96, 96))
        label(item, "Name", name, 24, WHITE, (0.5, 1), (200, 34), (0, -112), pivot=(0.5, 1))
        buy = rect(item, "Buy", (0.5, 0), (180, 80), (0, 10), pivot=(0.5, 0))
        buy.add("Image", color=GREEN, cornerRadius=24, gradient=True, gradientColor=GREEN, outlineWidth=3,
                outlineColor=rgba(WHITE, 0.35))
        buy.add("Button", pressedScale=0.94)
        price = label(buy, "Price", "0", 32, YELLOW, box=(140, 80), offset=(18, 0))
        coin_icon(price, "Coin", (0, 0.5), (-22, 0), 32, pivot=(0, 0.5))
        owned = label(buy, "Owned", "\u2714 READY", 28, WHITE, box=(180, 80), active=False)
        owned.add("Image", color=rgba(CYAN, 0.9), cornerRadius=24, raycastTarget=False)
    info = panel(page, "Info", (0, 0), (560, 150), (40, 40), pivot=(0, 0))
    label(info, "Title", "Nitro Boost", 32, YELLOW, (0.5, 1), (520, 46), (0, -12), pivot=(0.5, 1))
    label(info, "Description", "", 22, rgba(WHITE, 0.85), (0.5, 0), (520, 80), (0, 12), pivot=(0.5, 0))
    mission = panel(page, "Mission", (0.5, 0), (330, 150), (110, 40), pivot=(0.5, 0), colour="#1E3A2C")
    mission.add("MissionDetailPanel", titleText=mission.path + "/Title", descriptionText=mission.path + "/Description",
                rewardText=mission.path + "/Reward", coinsRewardItem=mission.path + "/CoinsReward",
                specialText=mission.path + "/Special", missionCompletedItem=mission.path + "/Done")
    label(mission, "Title", "Run Objective", 24, rgba(WHITE, 0.8), (0.5, 1), (310, 34), (0, -8), pivot=(0.5, 1))
    label(mission, "Description", "", 28, WHITE, (0.5, 0.5), (310, 50), (0, 4))
    label(mission, "Reward", "Win", 22, YELLOW, (0.5, 0), (310, 34), (0, 10), pivot=(0.5, 0))
    coin_icon(mission, "CoinsReward", (1, 0), (-10, 10), 30, pivot=(1, 0)).active = False
    label(mission, "Special", "SPECIAL", 18, ORANGE, (0, 1), (100, 26), (10, -6), pivot=(0, 1), active=False)
    done = rect(mission, "Done", (1, 1), (56, 56), (-8, -8), pivot=(1, 1), active=False)
    done.add("Image", color=GREEN, cornerRadius=28, outlineWidth=3, outlineColor=WHITE, raycastTarget=False)
    label(done, "Tick", "\u2714", 34, box=(56, 56))
    button(page, "Play", "GO!", GREEN, (1, 0), (300, 110), (-40, 40), pivot=(1, 0), text_size=56)
    return page


# ---- the in-run display --------------------------------------------------


def card(parent, name, anchor, size, offset, pivot=None):
    return panel(parent, name, anchor, size, offset, pivot, alpha=0.72, radius=18)


def in_game_page(canvas):
    page = stretch(canvas, "InGame", active=False)
    base = UI + "/InGame"
    page.add("InGameUIPage", coinsText=base + "/CoinsCard/Coins", timeText=base + "/TimeCard/Time",
             mileStoneDistance=base + "/Milestone/Distance", nitroCountText=base + "/NitroButton/Count",
             speedText=base + "/SpeedCard/Speed", saveMePanel=base + "/SaveMe", pausePanel=base + "/Pause",
             countDownPanel=base + "/TimeCard", tickTockBar=base + "/Counter", checkBarFill=base + "/Milestone/Bar/Fill",
             timerBarFill=base + "/TimeCard/Bar/Fill", nitroBarIndicator=base + "/NitroBar/Fill",
             SpeedBar=base + "/SpeedCard/Bar/Fill", pauseButton=base + "/PauseButton",
             nitroBtn=base + "/NitroButton", hornBtn=base + "/HornButton", dipperBtn=base + "/DipperButton",
             leftArea=base + "/SteerLeft", rightArea=base + "/SteerRight",
             missionObjectParent=base + "/Mission", missionCompleteSymbol=base + "/Mission/Done",
             adLoadingScreen=base + "/StageBreak", adTimerText=base + "/StageBreak/Timer",
             adStageText=base + "/StageBreak/Stage", missionTitle=base + "/Mission/Title",
             missionDetail=base + "/Mission/Detail", missionProgress=base + "/Mission/Progress",
             readyText=base + "/Ready", messageText=base + "/Message", stageBreakRefreshes=400)

    for side, anchor, arrow in (("SteerLeft", (0, 0), "\u25C0"), ("SteerRight", (1, 0), "\u25B6")):
        pad = rect(page, side, anchor, (400, 430), (0, 0), pivot=anchor)
        pad.add("Image", color=rgba(WHITE, 0.004), cornerRadius=0)
        pad.add("Button", pressedScale=1.0, normalColor=WHITE, pressedColor=WHITE)
        x = 130 if anchor[0] == 0 else -130
        chevron = rect(pad, "Chevron", anchor, (130, 130), (x, 110), pivot=(0.5, 0.5))
        chevron.add("Image", color=rgba(NAVY, 0.45), cornerRadius=65, outlineWidth=3,
                    outlineColor=rgba(WHITE, 0.4), raycastTarget=False)
        label(chevron, "Arrow", arrow, 64, colour=rgba(WHITE, 0.9), box=(130, 130))

    time_card = card(page, "TimeCard", (0, 1), (200, 124), (24, -24), pivot=(0, 1))
    label(time_card, "Caption", "TIME", 22, rgba(WHITE, 0.7), (0.5, 1), (200, 30), (0, -8), pivot=(0.5, 1))
    label(time_card, "Time", "25", 60, YELLOW, (0.5, 0), (200, 72), (0, 18), pivot=(0.5, 0))
    bar(time_card, "Bar", (0.5, 0), (170, 10), (0, 10), YELLOW, pivot=(0.5, 0))

    counter = card(page, "Counter", (0.5, 1), (336, 84), (0, -24), pivot=(0.5, 1))
    for i in range(6):
        digit = rect(counter, "Digit%d" % i, (0, 0.5), (48, 68), (12 + i * 52, 0), pivot=(0, 0.5))
        digit.add("Image", color=rgba(INK, 0.9), cornerRadius=8, raycastTarget=False)
        label(digit, "Value", "0", 46, WHITE, box=(48, 68))
    milestone = card(page, "Milestone", (0.5, 1), (336, 52), (0, -114), pivot=(0.5, 1))
    label(milestone, "Caption", "CHECKPOINT", 18, rgba(WHITE, 0.7), (0, 1), (160, 24), (14, -2), align="MiddleLeft",
          pivot=(0, 1))
    label(milestone, "Distance", "0 m", 22, GREEN, (1, 1), (140, 24), (-14, -2), align="MiddleRight", pivot=(1, 1))
    bar(milestone, "Bar", (0.5, 0), (306, 12), (0, 8), GREEN, pivot=(0.5, 0), fill=0.0)

    coins_card = card(page, "CoinsCard", (1, 1), (210, 64), (-130, -24), pivot=(1, 1))
    coin_icon(coins_card, "Icon", (0, 0.5), (16, 0), 40, pivot=(0, 0.5))
    label(coins_card, "Coins", "0", 36, YELLOW, (1, 0.5), (130, 56), (-16, 0), align="MiddleRight", pivot=(1, 0.5))
    speed_card = card(page, "SpeedCard", (1, 1), (210, 74), (-130, -100), pivot=(1, 1))
    label(speed_card, "Speed", "0", 36, WHITE, (0, 0.5), (110, 50), (16, 6), align="MiddleRight", pivot=(0, 0.5))
    label(speed_card, "Unit", "km/h", 22, rgba(WHITE, 0.7), (1, 0.5), (66, 50), (-12, 6), pivot=(1, 0.5))
    bar(speed_card, "Bar", (0.5, 0), (180, 8), (0, 8), CYAN, pivot=(0.5, 0), fill=0.0)

    button(page, "PauseButton", "II", rgba(NAVY, 0.85), (1, 1), (88, 88), (-24, -24), pivot=(1, 1), text_size=40)

    mission = card(page, "Mission", (0, 1), (330, 130), (24, -160), pivot=(0, 1))
    mission.active = False
    label(mission, "Title", "Objective", 20, rgba(WHITE, 0.7), (0, 1), (200, 28), (14, -6), align="MiddleLeft",
          pivot=(0, 1))
    label(mission, "Detail", "", 26, WHITE, (0, 1), (300, 40), (14, -36), align="MiddleLeft", pivot=(0, 1))
    label(mission, "Progress", "", 24, YELLOW, (0, 0), (300, 40), (14, 10), align="MiddleLeft", pivot=(0, 0))
    done = rect(mission, "Done", (1, 1), (56, 56), (-8, -8), pivot=(1, 1), active=False)
    done.add("Image", color=GREEN, cornerRadius=28, outlineWidth=3, outlineColor=WHITE, raycastTarget=False)
    label(done, "Tick", "\u2714", 34, box=(56, 56))

    nitro_bar = bar(page, "NitroBar", (0.5, 1), (336, 16), (0, -174), CYAN, pivot=(0.5, 1))
    nitro_bar.children[0].active = False

    nitro = button(page, "NitroButton", "NITRO", ORANGE, (1, 0), (200, 90), (-150, 260), pivot=(1, 0), text_size=32)
    label(nitro, "Count", "0", 26, WHITE, (1, 1), (44, 44), (10, 10), pivot=(1, 1))
    # Below the mission card (its bottom edge is 430 units up), above the
    # left steering button.
    button(page, "HornButton", "HORN", rgba(NAVY, 0.85), (0, 0), (160, 84), (150, 190), pivot=(0, 0), text_size=28)
    button(page, "DipperButton", "LIGHTS", rgba(NAVY, 0.85), (0, 0), (160, 84), (150, 282), pivot=(0, 0),
           text_size=26)

    label(page, "Ready", "READY", 120, YELLOW, (0.5, 0.5), (800, 160), (0, 60), active=False)
    label(page, "Message", "", 46, YELLOW, (0.5, 0.5), (900, 90), (0, 160), active=False)

    pause = dim(page, "Pause", active=False)
    pause.add("UIPausePopup")
    box = panel(pause, "Box", (0.5, 0.5), (560, 460), (0, 0), alpha=0.95, radius=30)
    label(box, "Title", "PAUSED", 64, WHITE, (0.5, 1), (500, 90), (0, -24), pivot=(0.5, 1))
    buttons = rect(pause, "Buttons", (0.5, 0.5), (560, 460), (0, 0))
    for i, (name, text, colour, method) in enumerate((("Resume", "RESUME", GREEN, "OnClickResume"),
                                                       ("Restart", "RESTART", ORANGE, "OnClickRestart"),
                                                       ("Quit", "QUIT", RED, "OnClickQuit"))):
        button(buttons, name, text, colour, (0.5, 1), (380, 88), (0, -130 - i * 104), pivot=(0.5, 1), text_size=40,
               calls=[call(base + "/Pause", "UIPausePopup", method)])

    save = dim(page, "SaveMe", active=False)
    save.add("SaveMePage", saveMeText=base + "/SaveMe/Buttons/SaveMe/Price", saveMeBtn=base + "/SaveMe/Buttons/SaveMe",
             TopBar=UI + "/TopBar")
    # As tall as its rows need: no empty band between SAVE ME and the two below.
    box = panel(save, "Box", (0.5, 0.5), (620, 440), (0, 0), alpha=0.95, radius=30)
    label(box, "Title", "TIME UP!", 64, YELLOW, (0.5, 1), (560, 90), (0, -24), pivot=(0.5, 1))
    label(box, "Caption", "Keep going for 10 more seconds?", 26, rgba(WHITE, 0.85), (0.5, 1), (560, 40), (0, -110),
          pivot=(0.5, 1))
    buttons = rect(save, "Buttons", (0.5, 0.5), (620, 440), (0, 0))
    sm = button(buttons, "SaveMe", "", GREEN, (0.5, 1), (420, 110), (0, -170), pivot=(0.5, 1),
                calls=[call(base + "/SaveMe", "SaveMePage", "OnClickSaveMe")])
    label(sm, "Caption", "SAVE ME", 40, WHITE, (0, 0.5), (220, 100), (24, 0), align="MiddleLeft", pivot=(0, 0.5))
    fuel_icon(sm, "Fuel", (1, 0.5), (-100, 0), 50, pivot=(1, 0.5))
    label(sm, "Price", "1", 44, WHITE, (1, 0.5), (70, 100), (-20, 0), align="MiddleRight", pivot=(1, 0.5))
    button(buttons, "Restart", "RESTART", ORANGE, (0.5, 0), (250, 88), (-135, 40), pivot=(0.5, 0), text_size=34,
           calls=[call(base + "/SaveMe", "SaveMePage", "OnClickRestart")])
    button(buttons, "Quit", "QUIT", RED, (0.5, 0), (250, 88), (135, 40), pivot=(0.5, 0), text_size=34,
           calls=[call(base + "/SaveMe", "SaveMePage", "OnClickQuit")])

    stage = dim(page, "StageBreak", active=False)
    label(stage, "Stage", "Stage 1 Completed", 64, YELLOW, (0.5, 0.5), (1000, 100), (0, 60))
    label(stage, "Timer", "", 34, WHITE, (0.5, 0.5), (1000, 60), (0, -30))
    return page


# ---- the daily bonus -----------------------------------------------------


def daily_bonus_page(canvas):
    page = dim(canvas, "DailyBonus", active=False)
    page.add("UIDailyBonusPage", bonusItemParent=UI + "/DailyBonus/Box/Days", title=UI + "/DailyBonus/Box/Title",
             collectBtn=UI + "/DailyBonus/Box/Collect",
             dailyBonusIcons=[GOLD, GOLD, "#FFB02E", "#FF8A2E", "#FF5A5A"],
             bonusBgSp=[rgba(NAVY, 0.9), "#2FA36B"])
    box = panel(page, "Box", (0.5, 0.5), (1120, 520), (0, -20), alpha=0.96, radius=34)
    label(box, "Header", "DAILY BONUS", 34, rgba(WHITE, 0.7), (0.5, 1), (600, 44), (0, -20), pivot=(0.5, 1))
    label(box, "Title", "", 36, YELLOW, (0.5, 1), (1060, 56), (0, -66), pivot=(0.5, 1))
    days = rect(box, "Days", (0.5, 0.5), (1060, 220), (0, 10))
    for i in range(5):
        item = rect(days, "Day%d" % i, (0.5, 0.5), (190, 210), ((i - 2) * 206, 0))
        item.add("Image", color=rgba(NAVY, 0.9), cornerRadius=22, outlineWidth=3, outlineColor=rgba(WHITE, 0.3),
                 raycastTarget=False)
        item.add("DailyBonusItem", dayTextField=item.path + "/Day", prizeTextField=item.path + "/Prize",
                 iconImg=item.path + "/Icon", bgImg=item.path)
        label(item, "Day", "Day%d" % (i + 1), 28, WHITE, (0.5, 1), (180, 40), (0, -10), pivot=(0.5, 1))
        icon = rect(item, "Icon", (0.5, 0.5), (80, 80), (0, 4))
        icon.add("Image", color=GOLD, cornerRadius=40, outlineWidth=4, outlineColor="#B8860B", raycastTarget=False)
        label(icon, "Mark", "$", 46, colour="#8A5A00", box=(80, 80))
        label(item, "Prize", "0", 30, YELLOW, (0.5, 0), (180, 44), (0, 10), pivot=(0.5, 0))
    button(box, "Collect", "COLLECT", GREEN, (0.5, 0), (340, 100), (0, 30), pivot=(0.5, 0), text_size=44)
    return page


# ---- the pop-ups ---------------------------------------------------------

BUNDLE_COLOURS = ["#FF5A3A", "#FF7A2E", "#FF9A2E", "#FFB52E", "#FFD02E"]


def popups(canvas):
    pop = dim(canvas, "Popups", active=False)
    base = UI + "/Popups"
    pop.add("PopupsMan", popups=[base + "/Coins", base + "/Fuel"], fuelSp=BUNDLE_COLOURS,
            fuelQuant=[120, 30, 16, 9, 3], fuelPrice=[11000, 5000, 4000, 2500, 1000])
    coins = panel(pop, "Coins", (0.5, 0.5), (620, 360), (0, 0), alpha=0.96, radius=30, active=False)
    coin_icon(coins, "Icon", (0.5, 1), (0, -30), 90, pivot=(0.5, 1))
    label(coins, "Title", "NOT ENOUGH COINS", 40, YELLOW, (0.5, 0.5), (580, 60), (0, 10))
    label(coins, "Hint", "Complete missions and collect the daily bonus to earn more.", 22, rgba(WHITE, 0.85),
          (0.5, 0.5), (560, 60), (0, -50))
    fuel = panel(pop, "Fuel", (0.5, 0.5), (1160, 540), (0, -30), alpha=0.96, radius=30, active=False)
    label(fuel, "Title", "OUT OF FUEL?", 48, WHITE, (0.5, 1), (800, 64), (0, -20), pivot=(0.5, 1))
    label(fuel, "Hint", "Fuel comes back by itself: one can every 10 minutes. Or fill up now:", 22,
          rgba(WHITE, 0.8), (0.5, 1), (1000, 36), (0, -84), pivot=(0.5, 1))
    row = rect(fuel, "Bundles", (0.5, 0.5), (1120, 260), (0, -10))
    for i in range(5):
        item = panel(row, "Bundle%d" % i, (0.5, 0.5), (206, 250), ((4 - i - 2) * 220, 0), colour="#24304A",
                     radius=22)
        p = item.path
        item.add("FuelBundleItem", quantityText=p + "/Quantity", priceText=p + "/Buy/Price", picture=p + "/Can",
                 buyButton=p + "/Buy")
        can = rect(item, "Can", (0.5, 1), (70 + (4 - i) * 8, 90), (0, -16), pivot=(0.5, 1))
        can.add("Image", color=BUNDLE_COLOURS[i], cornerRadius=12, outlineWidth=3, outlineColor="#6A1A10",
                raycastTarget=False)
        label(can, "Mark", "F", 40, box=(70, 90))
        label(item, "Quantity", "x3", 34, WHITE, (0.5, 0.5), (190, 44), (0, -10))
        b = rect(item, "Buy", (0.5, 0), (180, 80), (0, 10), pivot=(0.5, 0))
        b.add("Image", color=GREEN, cornerRadius=24, gradient=True, gradientColor=GREEN, outlineWidth=3,
              outlineColor=rgba(WHITE, 0.35))
        b.add("Button", pressedScale=0.94)
        price = label(b, "Price", "0", 30, YELLOW, box=(140, 80), offset=(16, 0))
        coin_icon(price, "Coin", (0, 0.5), (-16, 0), 30, pivot=(0, 0.5))
    button(fuel, "Menu", "MAIN MENU", RED, (0, 0), (280, 84), (30, 24), pivot=(0, 0), text_size=30,
           calls=[call(UI, "UIManager", "OnClickHome")])
    # Inside the fuel card's top-right corner (the card spans x 60..1220), not on its edge.
    button(pop, "Close", "CLOSE", rgba(NAVY, 0.95), (1, 1), (200, 84), (-72, -140), pivot=(1, 1), text_size=32,
           calls=[call(base, "PopupsMan", "ClosePanels")])
    return pop


# ---- the rank list and the friends -------------------------------------

PRIZE_COLOURS = [ORANGE, GOLD, GREEN, CYAN]  # fuel, coin, world, car


def rank_row_template(name, icon_left):
    row = Node(name)
    row.add("RectTransform", anchorMin=[0.5, 0.5], anchorMax=[0.5, 0.5], pivot=[0.5, 0.5], sizeDelta=[224, 84])
    row.add("Image", color=rgba(NAVY, 0.95), cornerRadius=18, outlineWidth=2, outlineColor=rgba(WHITE, 0.2),
            raycastTarget=False)
    row.add("UIRankItem", rankNo="Badge/Rank", rankPrizeDesc="Prize", prizeIcon="Icon", linkObject="Link")
    x = 10 if icon_left else -10
    anchor = (0, 0.5) if icon_left else (1, 0.5)
    badge = rect(row, "Badge", (0, 1) if icon_left else (1, 1), (44, 44), (-8 if icon_left else 8, 8),
                 pivot=(0, 1) if icon_left else (1, 1))
    badge.add("Image", color=PURPLE, cornerRadius=22, outlineWidth=3, outlineColor=WHITE, raycastTarget=False)
    label(badge, "Rank", "1", 22, box=(44, 44))
    icon = rect(row, "Icon", anchor, (46, 46), (x, -6), pivot=anchor)
    icon.add("Image", color=GOLD, cornerRadius=23, outlineWidth=2, outlineColor=rgba(WHITE, 0.6), raycastTarget=False)
    label(row, "Prize", "", 17, WHITE, (0.5, 0.5), (150, 80), (30 if icon_left else -30, -4), bold=False)
    link = rect(row, "Link", (1, 0.5) if icon_left else (0, 0.5), (14, 8), (0, 0), pivot=(0, 0.5) if icon_left else (1, 0.5))
    link.add("Image", color=rgba(WHITE, 0.4), raycastTarget=False)
    return {"format": "template", "version": 1, "object": row.json()}


def rank_page(canvas):
    # Opaque: the map's cards under the 25 rows only made them hard to read,
    # and even faintly its title showed as a ghost under this one's.
    page = dim(canvas, "Ranks", active=False, alpha=1.0)
    page.add("RankMan", rankPrefLeft="ui_rank_row_left", rankPrefRight="ui_rank_row_right",
             rankItemsParent=UI + "/Ranks/Board", prizeSprites=[], baseFuel=20, baseCoin=200)
    page.add("RankListPage", rankMan=UI + "/Ranks", columns=5, cellWidth=236, cellHeight=94,
             prizeColors=PRIZE_COLOURS, ownRankColor="#2FA36B")
    label(page, "Title", "RANK REWARDS", 44, WHITE, (0.5, 1), (700, 60), (0, -104), pivot=(0.5, 1))
    rect(page, "Board", (0.5, 0.5), (1200, 470), (0, -34))
    button(page, "Close", "CLOSE", rgba(NAVY, 0.95), (1, 0), (200, 80), (-24, 8), pivot=(1, 0), text_size=32,
           calls=[call(UI, "UIManager", "ShowRankPage", bool=False)])
    button(page, "Friends", "FRIENDS", CYAN, (0, 0), (220, 80), (24, 8), pivot=(0, 0), text_size=32,
           calls=[call(UI + "/Ranks/FriendsPanel", "GameObject", "SetActive", bool=True)])
    # The friends card over a shade of its own, so the board under it does
    # not show through.
    shade = dim(page, "FriendsPanel", active=False)
    friends = panel(shade, "Card", (0.5, 0.5), (760, 520), (0, -40), alpha=0.97, radius=30)
    base = friends.path
    friends.add("FBManager", selectAllText=base + "/SelectAll/Label", leaderParent=base + "/Leaders",
                inviteParent=base + "/Invites", btnSlctAll=base + "/SelectAll", btnInvite=base + "/Invite",
                infoText=base + "/Info", loadingPanel=base + "/Loading", listInvites=[])
    label(friends, "Title", "FRIENDS", 40, YELLOW, (0.5, 1), (600, 56), (0, -16), pivot=(0.5, 1))
    leaders = rect(friends, "Leaders", (0.5, 1), (700, 80), (0, -84), pivot=(0.5, 1))
    row = panel(leaders, "Me", (0.5, 0.5), (700, 76), (0, 0), colour="#24304A", radius=18)
    row.add("UIItemLeader", fId=row.path + "/Id", picUrl=row.path + "/Picture", txtName=row.path + "/Name",
            txtScore=row.path + "/Score", txtRank=row.path + "/Rank", imgPic=row.path + "/Avatar")
    avatar = rect(row, "Avatar", (0, 0.5), (56, 56), (12, 0), pivot=(0, 0.5))
    avatar.add("Image", color=PURPLE, cornerRadius=28, outlineWidth=3, outlineColor=WHITE, raycastTarget=False)
    label(row, "Rank", "#1", 28, YELLOW, (0, 0.5), (90, 60), (76, 0), align="MiddleLeft", pivot=(0, 0.5))
    label(row, "Name", "You", 28, WHITE, (0, 0.5), (260, 60), (170, 0), align="MiddleLeft", pivot=(0, 0.5))
    label(row, "Score", "0 m", 28, GREEN, (1, 0.5), (200, 60), (-20, 0), align="MiddleRight", pivot=(1, 0.5))
    label(row, "Id", "", 10, rgba(WHITE, 0.0), (0, 0), (10, 10), active=False)
    label(row, "Picture", "", 10, rgba(WHITE, 0.0), (0, 0), (10, 10), active=False)
    rect(friends, "Invites", (0.5, 0.5), (700, 200), (0, -40))
    label(friends, "Info", "", 24, rgba(WHITE, 0.8), (0.5, 0.5), (680, 100), (0, -40))
    label(friends, "Loading", "Loading...", 24, WHITE, (0.5, 0.5), (300, 60), (0, -40), active=False)
    button(friends, "SelectAll", "Select All", rgba(NAVY, 0.95), (0, 0), (240, 84), (24, 24), pivot=(0, 0),
           text_size=28, calls=[call(base, "FBManager", "OnClickSelectAll")])
    button(friends, "Invite", "INVITE", GREEN, (0.5, 0), (200, 84), (0, 24), pivot=(0.5, 0), text_size=30)
    button(friends, "Back", "CLOSE", RED, (1, 0), (200, 84), (-24, 24), pivot=(1, 0), text_size=30,
           calls=[call(shade.path, "GameObject", "SetActive", bool=False)])
    return page


# ---- the loader ----------------------------------------------------------


def splash(canvas):
    """The endless loader, drawn as the main menu's endless loading panel
    (same card, caption, tip and bar): that panel's bar stops at 50 % when
    this scene is in, and this loader fills the rest, so the way into the
    endless mode shows one bar."""
    page = stretch(canvas, "Splash")
    fill, pct = menu_scenes.loading_screen(page, ENDLESS_LOADING_CAPTION, ENDLESS_LOADING_TIP, GREEN)
    page.add("SplashLoader", percText=pct.path, fillBar=fill.path)
    return page


# ---- the whole canvas ----------------------------------------------------


def canvas():
    ui = Node(UI)
    ui.add("RectTransform", anchorMin=[0, 0], anchorMax=[1, 1], sizeDelta=[0, 0])
    ui.add("Canvas", referenceResolution=[1280, 720], matchWidthOrHeight=1.0)
    ui.add("UIManager", backBtn=UI + "/Back", topBar=UI + "/TopBar", mapPage=UI + "/Map", garagePage=UI + "/Garage",
           inGamePage=UI + "/InGame", getBoosterPage=UI + "/Boosters", popupsMan=UI + "/Popups",
           dailyBonusPage=UI + "/DailyBonus", rankPage=UI + "/Ranks")
    ui.add("DataForUI", maxBackwashMultiplier=4, scoreForMeter=1.0, scoreForCollision=50.0)
    map_page(ui)
    garage_page(ui)
    booster_page(ui)
    in_game_page(ui)
    top_bar(ui)
    button(ui, "Back", "\u25C0 BACK", rgba(NAVY, 0.9), (0, 1), (190, 84), (24, -110), pivot=(0, 1), text_size=30,
           active=False)
    rank_page(ui)
    daily_bonus_page(ui)
    popups(ui)
    splash(ui)
    return ui
