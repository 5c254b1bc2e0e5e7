#!/usr/bin/env python3
"""Writes the endless scene "1-Main" (data/scenes/endless_main.json) and the
endless player cars (data/templates/endless_car_01..03.json) and the map's
world item (data/templates/ui_world_item.json).

    python3 run/gen_endless_scene.py

from the repository root; the output is committed with the script.

The scene holds the managers (master clock, world choice, pools, fuel, the
road-token finder), the level root with the run-controller object (and the
missions on it) and the sound manager, the first car and the chase camera
below it (the camera hears the root's "OnChangePlayerCar"), a sun and sky,
the garage's stand and the pages (run/endless_pages.py). The world object
"THISISWORLD0" is not in the file: the loader (or the page manager) makes it
from the world template once the scene is up.

A player car is a body that slides on the road (no gravity, height and
turning locked) with the car's dynamics, road tracking, keys, draft
detector, effects and sounds on it, its look as "player/ROOT" (whose box
collider is the car's) with wheels that turn, and the child nodes of its
effects.
"""

import json
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tools"))
from scene_kit import ROOT, Node, rgba, write  # noqa: E402

import endless_pages  # noqa: E402

# ---- the player cars -----------------------------------------------------

# (template, body colour, glass colour, rim colour, body size, car id,
# upgrade levels when bought, draft speed gain km/h)
CARS = [
    ("endless_car_01", "#D8262E", "#1B2630", "#D9DCE0", (1.9, 1.3, 4.3), "Car_1", (6, 8, 6, 7), 40),
    ("endless_car_02", "#F2F2F0", "#1E2A36", "#2B2F36", (2.0, 1.25, 4.5), "Car_2", (7, 9, 7, 9), 45),
    ("endless_car_03", "#1F9A6A", "#16242A", "#F3C43B", (1.95, 1.2, 4.6), "Car_3", (10, 7, 7, 9), 45),
    # The rest of the garage, each with a body style of its own (the
    # "SportsCar" shape's variant): an off-roader, a pickup, a hatchback, a
    # roadster, a muscle car and a supercar.
    ("endless_car_04", "#F28C28", "#1B2630", "#2B2F36", (2.05, 1.7, 4.6), "Car_4", (10, 8, 9, 9), 45, 4),
    ("endless_car_05", "#3F6FB5", "#16202C", "#D9DCE0", (2.05, 1.5, 4.9), "Car_5", (8, 6, 7, 7), 40, 2),
    ("endless_car_06", "#F5D33B", "#1B2630", "#2B2F36", (1.85, 1.4, 4.0), "Car_6", (10, 8, 8, 9), 45, 1),
    ("endless_car_07", "#B8325B", "#1E2A36", "#F2F2F0", (1.9, 1.1, 4.3), "Car_7", (8, 10, 7, 9), 45, 6),
    ("endless_car_08", "#2B2B30", "#10161C", "#F3C43B", (2.0, 1.25, 4.8), "Car_8", (9, 10, 9, 9), 50, 3),
    ("endless_car_09", "#8BC34A", "#16242A", "#1A1A1A", (2.05, 1.05, 4.6), "Car_9", (10, 10, 10, 10), 55, 5),
]
# The looks' colliders stand on y = 0, where the road's ground colliders
# end; the car slides at y = 0, so its collider starts this far up and only
# the road's walls, traffic and road works can touch it.
COLLIDER_CENTRE_Y = 0.72
GROUND_CLEARANCE = 0.15
WHEEL_RADIUS = 0.36


def particles(node, **fields):
    base = dict(loop=True, playOnAwake=False, randomness=0.3, simulationSpace="World", blend="Additive")
    base.update(fields)
    node.add("ParticleSystem", **base)


def glow(colour, alpha, emission=None, blend="Transparent"):
    m = {"color": rgba(colour, alpha), "blend": blend}
    if emission is not None:
        m["emission"] = emission
    return m


def car_look(look, body_colour, glass, rim, size, variant, turning):
    """The car's body ("SportsCar" in its variant's style) and four wheels
    on `look`; `turning` wheels turn with the car's speed."""
    w, h, length = size
    look.add("ShapeMesh", shape="SportsCar", size=[w, h, length], color=body_colour, color2=glass,
             color3=body_colour if variant == 0 else rim, variant=variant)
    half_track = w * 0.5 - 0.1
    axle = length * 0.32
    for side, sign, tag in (("Left", -1, "L"), ("Right", 1, "R")):
        group = Node("Tires" + side, look, position=[sign * half_track, WHEEL_RADIUS, 0])
        for end, z in (("F", axle), ("R", -axle)):
            wheel = Node("Wheel_" + end + tag, group, position=[0, 0, z])
            wheel.add("ShapeMesh", shape="Wheel", size=[0.3, WHEEL_RADIUS, WHEEL_RADIUS], color=rim)
            if turning:
                wheel.add("PlayerWheelsRotation")
    return half_track


def car_preview(name, body_colour, glass, rim, size, variant):
    """The garage's turning preview of a car: its look, nothing that drives."""
    look = Node(name)
    car_look(look, body_colour, glass, rim, size, variant, turning=False)
    return {"format": "template", "version": 1, "object": look.json()}


def player_car(name, body_colour, glass, rim, size, car_id, levels, draft, variant=0):
    """A car that looks like one: its body, four wheels that turn (in two
    groups that fold out when it flies), head-lights that the dipper and the
    horn flash, exhausts that flame in nitro, the draft's air streaks, the
    slipstream trails, the shield bubble and its shards, the magnet's ring,
    the wings and the carrier truck of the two bonus rides, and a shadow."""
    w, h, length = size
    car = Node(name, layer="Player")
    car.add("Rigidbody", mass=100, useGravity=False, constraints="FreezePositionY | FreezeRotation")
    car.add("EndlessPlayer")
    car.add("PlayerDynamics", carId=car_id,
            playerGData={"maxAcceleration": levels[0], "maxMaxSpeed": levels[1], "maxResistance": levels[2],
                         "maxNitroSpeed": levels[3]})
    car.add("PlayerBackwash", draftDeltaSpeed=draft, draftAcceleration=30)
    car.add("PlayerInputs")
    car.add("PlayerSounds")
    # Known to the road-object index as it moves, for the milestones.
    car.add("MovingLevelObject", category="player", layersMask=1)
    half_track = w * 0.5 - 0.1
    axle = length * 0.32
    car.add("PlayerEffects", shadow="Shadow", nitroExp="NitroExp", debris="Debris", shield="Shield", brokenShield="BrokenShield",
            MagnetFx="MagnetFx",
            blinkingParts=["player/ROOT", "player/ROOT/TiresLeft/Wheel_FL", "player/ROOT/TiresLeft/Wheel_RL",
                           "player/ROOT/TiresRight/Wheel_FR", "player/ROOT/TiresRight/Wheel_RR"],
            rearNitro=["Exhaust_L", "Exhaust_R"], draftEffect=["DraftFx_L", "DraftFx_R"], playerWings="Wings",
            leftTireParent="player/ROOT/TiresLeft", rightTireParent="player/ROOT/TiresRight",
            lefttyreEndRotationPosition="player/ROOT/TiresLeftEnd",
            rightTireEndRotationPosition="player/ROOT/TiresRightEnd", durationtoflyingtire=2.0,
            FlyCollider="FlyCollider", flyTime=10.0, loadTruck="LoadTruck")

    body = Node("player", car, layer="Player")
    top = COLLIDER_CENTRE_Y + h / 2
    height = top - GROUND_CLEARANCE
    look = Node("ROOT", body, layer="Player")
    car_look(look, body_colour, glass, rim, size, variant, turning=True)
    look.add("BoxCollider", size=[w, round(height, 4), length], center=[0, round(GROUND_CLEARANCE + height / 2, 4), 0])
    for side, sign in (("Left", -1), ("Right", 1)):
        # Folded out for flying: flat under the car's sides like thrusters.
        Node("Tires" + side + "End", look, position=[sign * (half_track + 0.35), 0.55, 0],
             rotation=[0, 0, -sign * 90])

    # Head-lights: switched on by the dipper and the horn.
    lights = Node("HeadLights", car, tag="TunnelLights", position=[0, 0.68, length * 0.5])
    beam = Node("Beam", lights, position=[0, 0.1, 0.2])
    beam.add("Light", lightType="Spot", color="#FFF2D0", intensity=3.0, range=45, spotAngle=55)
    for x in (-w * 0.33, w * 0.33):
        flare = Node("Flare_" + ("L" if x < 0 else "R"), lights, position=[x, 0, 0.08], scale=[0.55, 0.3, 0.1])
        flare.add("MeshRenderer", mesh="sphere", material=glow("#FFF6DA", 0.95, [1.6, 1.5, 1.2], "Additive"))
    Node("Smoke_pos", car, position=[0, 0.8, length * 0.5 + 0.4])

    # Exhausts: nitro flames (kept on the car, so in its own space).
    for x, tag in ((-w * 0.25, "L"), (w * 0.25, "R")):
        pipe = Node("Pipe_" + tag, car, position=[x, 0.32, -length * 0.5 - 0.02])
        pipe.add("ShapeMesh", shape="Box", size=[0.16, 0.12, 0.1], color="#3A3A3A")
        flame = Node("Exhaust_" + tag, car, active=False, position=[x, 0.32, -length * 0.5 - 0.1],
                     rotation=[0, 180, 0])
        particles(flame, startLifetime=0.22, startSpeed=9, startSize=0.5, endSize=0.15, startColor="#7FD8FFFF",
                  endColor="#FF6A1400", emissionRate=90, maxParticles=60, shapeAngle=6, shapeRadius=0.06,
                  simulationSpace="Local")
    burst = Node("NitroExp", car, position=[0, 0.5, -length * 0.5 - 0.3], rotation=[0, 180, 0])
    particles(burst, loop=False, duration=0.4, startLifetime=0.5, startSpeed=6, startSize=1.2, endSize=2.5,
              startColor="#9FE6FFFF", endColor="#2A6BFF00", emissionRate=0, burstCount=28, maxParticles=40,
              shapeAngle=40, shapeRadius=0.3)

    # Rubbish the car drives through flies up off its nose.
    debris = Node("Debris", car, position=[0, 0.6, length * 0.5 + 0.2], rotation=[-35, 0, 0])
    particles(debris, loop=False, duration=0.3, startLifetime=0.9, startSpeed=9, startSize=0.3, endSize=0.18,
              startColor="#C8A070FF", endColor="#2A2A2A00", emissionRate=0, burstCount=36, maxParticles=50,
              shapeAngle=55, shapeRadius=0.8, gravityModifier=1.2, randomness=0.6)

    # The draft: streaks of air along the car's sides.
    for x, tag in ((-w * 0.55, "L"), (w * 0.55, "R")):
        streak = Node("DraftFx_" + tag, car, active=False, position=[x, 0.9, length * 0.45], rotation=[0, 180, 0])
        particles(streak, startLifetime=0.4, startSpeed=16, startSize=0.2, endSize=0.08, startColor="#FFFFFFD0",
                  endColor="#BFE9FF00", emissionRate=60, maxParticles=60, shapeAngle=2, shapeRadius=0.3,
                  simulationSpace="Local")

    # Slipstream trails behind the rear corners, stronger with each car
    # drafted in a row; each has two streaks ("fx_1", "fx_2") spread by
    # the world's offset.
    for x, tag in ((-w * 0.3, "L"), (w * 0.3, "R")):
        node = Node("RearBackwash" + tag, car, position=[x, 0.55, -length * 0.5 - 0.2], rotation=[0, 180, 0])
        trail = Node("Fx_Backwash1", node)
        particles(trail, startLifetime=0.6, startSpeed=11, startSize=0.45, endSize=1.3, startColor="#8FE3FFC0",
                  endColor="#3D8BFF00", emissionRate=28, maxParticles=80, shapeAngle=3, shapeRadius=0.1,
                  simulationSpace="Local")
        for streak in ("fx_1", "fx_2"):
            sub = Node(streak, trail)
            particles(sub, startLifetime=0.55, startSpeed=12, startSize=0.22, endSize=0.5, startColor="#E8FBFFE0",
                      endColor="#8FD8FF00", emissionRate=36, maxParticles=80, shapeAngle=1, shapeRadius=0.04,
                      simulationSpace="Local")

    # The shield bubble, and its shards when it goes.
    shield = Node("Shield", car, active=False, position=[0, 0.75, 0], scale=[w * 1.45, h * 1.6, length * 1.2])
    shield.add("MeshRenderer", mesh="sphere", material=glow("#5FD2FF", 0.32, [0.15, 0.55, 0.8]))
    shards = Node("BrokenShield", car, active=False, position=[0, 0.8, 0])
    particles(shards, loop=False, duration=0.5, startLifetime=0.7, startSpeed=7, startSize=0.35, endSize=0.1,
              startColor="#A6E9FFFF", endColor="#3FA9FF00", emissionRate=0, burstCount=40, maxParticles=40,
              shapeAngle=90, shapeRadius=1.0, gravityModifier=0.6)

    # The magnet's ring on the road and its sparkles.
    magnet = Node("MagnetFx", car, active=False, position=[0, 0.08, 0])
    ring = Node("Ring", magnet, scale=[6.0, 0.04, 6.0])
    ring.add("MeshRenderer", mesh="cylinder", material=glow("#C77DFF", 0.35, [0.5, 0.2, 0.8]))
    sparks = Node("Sparkles", magnet, position=[0, 0.3, 0], rotation=[-90, 0, 0])
    particles(sparks, playOnAwake=True, startLifetime=0.8, startSpeed=2.5, startSize=0.25, endSize=0.05,
              startColor="#E7B8FFFF", endColor="#9B4DFF00", emissionRate=30, maxParticles=50, shapeAngle=60,
              shapeRadius=2.6, simulationSpace="Local")

    # The fly ride: wings that unfold, and a collider that lets traffic
    # through; the truck ride: a carrier truck that backs up under the car.
    wings = Node("Wings", car, active=False, position=[0, 0.95, -0.2])
    for x, tag in ((-1.0, "L"), (1.0, "R")):
        wing = Node("Wing_" + tag, wings, position=[x * (w * 0.5 + 0.9), 0, 0], rotation=[0, 0, x * 8])
        wing.add("ShapeMesh", shape="Box", size=[1.9, 0.07, 1.3], color="#E8EEF4")
    fly = Node("FlyCollider", car, position=[0, 0.9, 0], layer="Player")
    fly.add("CapsuleCollider", enabled=False, isTrigger=True, radius=1.2, height=length + 1.0, direction=2)
    truck = Node("LoadTruck", car, active=False, position=[0, -0.9, 32])
    Node("Bed", truck, position=[0, 0.75, -1.0]).add("ShapeMesh", shape="Box", size=[2.7, 0.3, 9.0],
                                                      color="#5A6470")
    Node("Cab", truck, position=[0, 1.9, 4.8]).add("ShapeMesh", shape="Box", size=[2.6, 2.4, 2.2], color="#F2A93B")
    for z in (-4.0, -1.5, 4.5):
        for x in (-1.2, 1.2):
            Node("Wheel_%g_%g" % (x, z), truck, position=[x, 0.45, z]).add(
                "ShapeMesh", shape="Wheel", size=[0.35, 0.45, 0.45], color="#9AA0A8")

    # The shadow's handle, kept on the road while the car flies; what shows
    # is the renderer's soft shadow under the car's rigid body (a flat
    # dark plane here read as a hard-edged slab under the car).
    shadow = Node("Shadow", car, active=False, position=[0.12, 0, -0.15])
    shadow.add("PlayerShadow", playerRef=".", shadowVerticalOffset=-0.48, terrainHeight=0.5)
    return {"format": "template", "version": 1, "object": car.json()}


# ---- the scene -----------------------------------------------------------


def main():
    for row in CARS:
        name, colour, glass, rim, size = row[:5]
        variant = row[8] if len(row) > 8 else 0
        write(os.path.join("data", "templates", name + "_preview.json"),
              car_preview(name + "_preview", colour, glass, rim, size, variant))
        write(os.path.join("data", "templates", name + ".json"), player_car(*row))

    managers = Node("Managers")
    managers.add("ManagersRoot")
    managers.add("TimeManager")
    managers.add("GameCore", gameWorldTemplate="endless_world", defaultEndlessBlock="block_world1_a_straight")
    managers.add("FuelMan", fuelText="UI/TopBar/Fuel/Count", fuelTimerText="UI/TopBar/Fuel/Timer",
                 fuelImg="UI/TopBar/Fuel/Gauge/Fill")
    managers.add("MarkManager")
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
            roadBarrier={"objType": "RoadBlocker", "obj_Templates": ["pool_road_blocker"], "quantity": 16})
    # What the spawner places, in schedule order: traffic first, coin rows,
    # the pickups (nitro never during a nitro), fuel cans and the checkpoint
    # gates, which are always placed. Spacings come from its tables.
    run.add("SpawnManager", checkpointDistance=1500, objectsToSpawn=[
        {"type": "TrafficVehicle", "priority": 1},
        {"type": "BonusCoin", "priority": 2},
        {"type": "BonusNitro", "priority": 3, "avoidSpecialEvents": True},
        {"type": "BonusMagnet", "priority": 3},
        {"type": "BonusShield", "priority": 3},
        # Fuel is no pickup of the spacing tables: its spacing is its own.
        {"type": "BonusGallon", "priority": 4, "startMinSpawnDistance": 2600, "startMaxSpawnDistance": 2600,
         "endMinSpawnDistance": 2600, "endMaxSpawnDistance": 3400},
        {"type": "Checkpoint"},
    ])
    run.add("TrackObstaclesManager")
    run.add("MissionMan")
    # Police: every run may have them; a run picks one of these spacings
    # (the second one's chance decides between one car ahead and a group of
    # three from behind) or the road blocks.
    run.add("EnemiesManager", spawnPolicePercentage=100, minDistanceFromCheckpoint=200,
            minRoadBlockCarDistance=70, maxRoadBlockCarDistance=140, policeSpawnData=[
                {"id": "PoliceSingle", "minSpawnDistance": 1400, "maxSpawnDistance": 2600, "percentage": 50},
                {"id": "PoliceTriple", "minSpawnDistance": 1800, "maxSpawnDistance": 3200, "percentage": 55},
                {"id": "RoadBlock", "minSpawnDistance": 1200, "maxSpawnDistance": 2400, "percentage": 0}])
    # The milestone tracker: it watches the checkpoint gates' milestones that
    # the road index holds, and tells the car when it reaches one.
    run.add("MileStoneManager", milestoneCategory="milestones")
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
    # The camera's states: 0 follows the car; 1 holds still (while the
    # garage shows its own preview camera); 2 glides from wherever the camera
    # stands into the follow view (ReckonState) and hands over to 0.
    camera.add("FiniteStateMachine", updateFunction="LateUpdate", startState=0,
               states=[{"id": 0, "onEnterMessage": "OnFollowCharaEnter", "onExecMessage": "OnFollowCharaExec",
                        "onExitMessage": "OnFollowCharaExit"},
                       {"id": 1, "onEnterMessage": "", "onExecMessage": "", "onExitMessage": ""},
                       {"id": 2, "onEnterMessage": "OnInterpolateStateEnter",
                        "onExecMessage": "OnInterpolateStateExec", "onExitMessage": "OnInterpolateStateExit"}])
    camera.add("ReckonState", nextStateId=0, interpolateInTime=1.2)

    doc = {"format": "scene", "version": 1,
           "_comment": "The endless run: managers, the level root with the run controller, the first car and the "
                       "chase camera, the garage stand and the pages. Made by run/gen_endless_scene.py.",
           "objects": [managers.json(), environment.json(), sun.json(), level.json(),
                       endless_pages.garage_stand().json(), endless_pages.canvas().json()]}
    write(os.path.join("data", "scenes", "endless_main.json"), doc)
    write(os.path.join("data", "templates", "ui_world_item.json"), endless_pages.world_item_template())
    for side, left in (("left", True), ("right", False)):
        write(os.path.join("data", "templates", "ui_rank_row_%s.json" % side),
              endless_pages.rank_row_template("RankRow", left))


if __name__ == "__main__":
    main()
