#!/usr/bin/env python3
"""Writes the endless road's content: the GameSetup configuration asset, the
road block templates of every world's ambients, the world template, the pool
templates and the base pool list, and the cars.

    python3 tools/gen_road_content.py [data folder]

Everything is laid out here from a few numbers per ambient, so the files stay
consistent: exits sit exactly where the tokens end, curves bend back to face
the way they came in (blocks are only translated), fork exits name the token
their branch starts with in the order of the fork's links, and every roadside
object is placed along the road's own geometry.
"""

import json
import math
import os
import random
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from scene_kit import with_generated_note  # noqa: E402

DATA = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "data")
TEMPLATES = os.path.join(DATA, "templates")
RESOURCES = os.path.join(DATA, "resources")

ROAD_WIDTH = 17.5  # the player's lane x = width / 2 * c(i) equals traffic's 8.75 * lane
HALF = ROAD_WIDTH / 2

# Layers of every block: bit 0 relax, bit 1 cruise, bit 2 rush.
LAYERS = [
    {"name": "Relax", "diffMin": 0, "diffMax": 100},
    {"name": "Cruise", "diffMin": 0, "diffMax": 100},
    {"name": "Rush", "diffMin": 40, "diffMax": 100},
]
ALL, BUSY, RUSH, RELAX = 0b111, 0b110, 0b100, 0b001


def write(path, doc):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        json.dump(with_generated_note(doc, "tools/gen_road_content.py"), f, indent=1)
        f.write("\n")


def template(obj):
    return {"format": "template", "version": 1, "object": obj}


def r3(v):
    return [round(x, 4) for x in v]


# ---- road geometry (the same as the game's tokens) ----

class Pose:
    """A place in the ground plane with a heading in degrees (90 faces +x)."""

    def __init__(self, x=0.0, z=0.0, heading=0.0):
        self.x, self.z, self.heading = x, z, heading

    def then(self, lx, lz, turn=0.0):
        h = math.radians(self.heading)
        return Pose(self.x + lx * math.cos(h) + lz * math.sin(h), self.z - lx * math.sin(h) + lz * math.cos(h),
                    self.heading + turn)


class Token:
    def __init__(self, name, start, curve=False, length_or_radius=0.0, angle=0.0, direction=1.0):
        self.name, self.start, self.curve = name, start, curve
        self.lr, self.angle, self.dir = length_or_radius, angle, direction
        self.next = []

    def length(self):
        return math.radians(self.angle) * self.lr if self.curve else self.lr

    def at(self, l, offset=0.0):
        """The pose at longitudinal l, `offset` metres to the right."""
        if not self.curve:
            return self.start.then(offset, self.lr * l)
        a = math.radians(self.angle * l)
        r = self.lr + self.dir * offset  # the centre is on the side the road turns to
        lx = -self.dir * self.lr + self.dir * r * math.cos(a)
        lz = r * math.sin(a)
        return self.start.then(lx, lz, -self.dir * self.angle * l)

    def end(self):
        return self.at(1.0)


def shape_mesh(shape, size=None, colors=(), variant=0):
    comp = {"type": "ShapeMesh", "shape": shape, "variant": variant}
    if size:
        comp["size"] = r3(size)
    for key, c in zip(("color", "color2", "color3"), colors):
        comp[key] = c
    return comp


class Block:
    def __init__(self, name):
        self.name = name
        self.tokens = []
        self.exits = []  # (token name, white list)
        self.objects = []
        self.frequency = "Medium"
        self.cache = "Big"
        self.exclude_from_relax = False

    def token(self, name):
        return next(t for t in self.tokens if t.name == name)

    def straight(self, name, length, after=None):
        return self._add(Token(name, self._start(after), False, length), after)

    def curve(self, name, radius, angle, direction, after=None):
        return self._add(Token(name, self._start(after), True, radius, angle, direction), after)

    def _start(self, after):
        return self.token(after).end() if after else Pose()

    def _add(self, t, after):
        if after:
            self.token(after).next.append(t.name)
        self.tokens.append(t)
        return t

    def exit(self, token_name, white=()):
        self.exits.append((token_name, list(white)))

    def branch_start(self, leaf):
        current = leaf
        while True:
            parents = [t for t in self.tokens if current in t.next]
            if not parents or len(parents[0].next) > 1:
                return current
            current = parents[0].name

    def add(self, name, mask, pose, shape, size=None, colors=(), variant=0, turn=0.0, y=0.0, extra=(),
            children=(), tag=None):
        comp = shape_mesh(shape, size, colors, variant)
        obj = {
            "name": name,
            "position": r3([pose.x, y, pose.z]),
            "rotation": r3([0, pose.heading + turn, 0]),
            "components": [{"type": "EndlessObject", "layersMask": mask}, comp] + list(extra),
        }
        if children:
            obj["children"] = list(children)
        if tag:
            obj["tag"] = tag
        self.objects.append(obj)

    def build(self, road_mesh):
        tokens = []
        for t in self.tokens:
            prev = ["Tokens/" + o.name for o in self.tokens if t.name in o.next]
            tokens.append({
                "name": t.name,
                "position": r3([t.start.x, 0, t.start.z]),
                "rotation": r3([0, t.start.heading, 0]),
                "components": [
                    {"type": "Mark", "markType": "Curve" if t.curve else "Rect", "lengthOrRadius": t.lr,
                     "width": ROAD_WIDTH, "arcAngle": t.angle, "curveDir": t.dir,
                     "nextLinks": ["Tokens/" + n for n in t.next], "prevLinks": prev},
                    {"type": "LevelObject", "category": "tokens"},
                ],
            })
        links = [{"name": "Entry", "components": [{"type": "EndlessBlockLink"}]}]
        paths = ["Links/Entry"]
        for i, (leaf, white) in enumerate(self.exits):
            end = self.token(leaf).end()
            assert abs((end.heading + 180) % 360 - 180) < 1e-6, f"{self.name}: exit {i} does not face forward"
            link = {"type": "EndlessBlockLink", "whiteList": white}
            if len(self.exits) > 1:
                link["firstBranchToken"] = "Tokens/" + self.branch_start(leaf)
            links.append({"name": f"Exit{i}", "position": r3([end.x, 0, end.z]), "components": [link]})
            paths.append(f"Links/Exit{i}")
        return template({
            "name": self.name,
            "layer": "Blocks",
            "components": [
                {"type": "EndlessBlock", "links": paths, "firstToken": "Tokens/" + self.tokens[0].name,
                 "frequency": self.frequency, "cacheSize": self.cache, "excludeFromRelax": self.exclude_from_relax,
                 "layers": LAYERS},
                dict(road_mesh, type="RoadMesh", meshKey=self.name),
            ],
            "children": [
                {"name": "Tokens", "children": tokens},
                {"name": "Links", "children": links},
                {"name": "Scenery", "children": self.objects},
            ],
        })


# ---- the worlds and their looks ----

AMBIENTS = {
    "WORLD1_A": dict(look="summer", verge="#4E8A35", field="#5E9B3D", tree="#3C7F2D", tree2="#4F9A35",
                     trunk="#6B4A2B", pine="#2E6B34", buildings=["#D9CBA9", "#C9B28C", "#B8C4CF"],
                     window="#6E8EAA", roof="#8A5A40", rock="#8C8C84", relax="Haystack", relaxColor="#D9B44A",
                     gantry="#1F6B3A", asphalt="#3C3F44", turbines=True),
    "WORLD1_B": dict(look="autumn", verge="#8C7D3A", field="#9C7033", tree="#C8641E", tree2="#D9A21F",
                     trunk="#5A3C22", pine="#4A6B2E", buildings=["#CDB596", "#B79A7A", "#A8A090"],
                     window="#5E7E98", roof="#6E3A2A", rock="#7C7468", relax="Haystack", relaxColor="#C99A3A",
                     gantry="#7A3B1A", asphalt="#3A3C40", turbines=True),
    "WORLD2_A": dict(look="desert", verge="#C9A66B", field="#D8B67B", tree="#6F8F3A", tree2="#7F9A45",
                     trunk="#7A5A3A", pine="#5E7F3A", buildings=["#D8B48A", "#CFA070", "#E0C9A6"],
                     window="#5A6E7E", roof="#A0603A", rock="#B5563C", relax="Cactus", relaxColor="#4F7F3A",
                     gantry="#2A5A8A", asphalt="#4A4A4C", cactus=True),
    "WORLD2_B": dict(look="canyon dusk", verge="#A0522D", field="#8B4A2B", tree="#5E6B2E", tree2="#6E7A35",
                     trunk="#4A3020", pine="#3E5A2E", buildings=["#B07A5A", "#9A6A4A", "#C08A6A"],
                     window="#E0B060", roof="#5A3020", rock="#7A2E1E", relax="Rock", relaxColor="#9A4A30",
                     gantry="#5A2A6A", asphalt="#343538", cactus=True),
    "WORLD3_A": dict(look="city", verge="#7A8478", field="#9A9C98", tree="#3F7F3A", tree2="#4C8C40",
                     trunk="#5A4A3A", pine="#2F5F3A", buildings=["#8EA4B8", "#B8B8B0", "#6E8298", "#C8B8A0"],
                     window="#BFD8E8", roof="#505860", rock="#808080", relax="FlowerBed", relaxColor="#E04A6A",
                     gantry="#1F4F8A", asphalt="#36383C", city=True),
    "WORLD3_B": dict(look="snow", verge="#E6ECF0", field="#F2F5F8", tree="#E8EEF2", tree2="#DCE6EA",
                     trunk="#4A3A2A", pine="#2A4A3A", buildings=["#A05A4A", "#6A7A8A", "#C8A070"],
                     window="#F0D890", roof="#F4F7FA", rock="#AAB2BA", relax="Pine", relaxColor="#2A4A3A",
                     gantry="#8A1F2A", asphalt="#2F3034", snow=True),
}

WORLDS = [
    dict(key="valley", worldName="Green Valley", xp=0, coins=0, direction="OneWay", lanes=5,
         ambients=["WORLD1_A", "WORLD1_B"], traffic=["pool_traffic_sedan", "pool_traffic_van", "pool_traffic_truck"],
         roadBlock=False, music="music_valley"),
    dict(key="canyon", worldName="Red Canyon", xp=4, coins=2500, direction="TwoWay", lanes=4,
         ambients=["WORLD2_A", "WORLD2_B"], traffic=["pool_traffic_pickup", "pool_traffic_truck", "pool_traffic_sedan"],
         roadBlock=True, music="music_canyon"),
    dict(key="city", worldName="Harbour City", xp=8, coins=6000, direction="OneWay", lanes=4,
         ambients=["WORLD3_A", "WORLD3_B"], traffic=["pool_traffic_taxi", "pool_traffic_sedan", "pool_traffic_van"],
         roadBlock=True, music="music_city"),
]


def block_name(amb, kind):
    return f"block_{amb.lower()}_{kind}"


class Scenery:
    """Puts roadside objects along a block's tokens."""

    def __init__(self, block, look, seed):
        self.b, self.look = block, look
        self.rng = random.Random(seed)
        self.n = 0

    def name(self, kind):
        self.n += 1
        return f"{kind}{self.n:02d}"

    def tree(self, token, l, offset, mask=ALL):
        look = self.look
        if look.get("snow") or (look.get("cactus") and self.rng.random() < 0.3):
            shape = "Pine" if look.get("snow") else "Cactus"
        else:
            shape = "Pine" if self.rng.random() < 0.25 else "Tree"
        h = self.rng.uniform(6.5, 11.0)
        if shape == "Tree":
            colour = look["tree"] if self.rng.random() < 0.6 else look["tree2"]
            self.b.add(self.name("tree"), mask, token.at(l, offset), "Tree", [h * 0.5, h, h * 0.5],
                       [colour, look["trunk"]], turn=self.rng.uniform(0, 360))
        elif shape == "Pine":
            self.b.add(self.name("pine"), mask, token.at(l, offset), "Pine", [h * 0.4, h * 1.1, h * 0.4],
                       [look["pine"], look["trunk"]], turn=self.rng.uniform(0, 360))
        else:
            self.b.add(self.name("cactus"), mask, token.at(l, offset), "Cactus", [1.0, h * 0.6, 1.0],
                       ["#4F7F3A"], turn=self.rng.uniform(0, 360))

    def trees(self, token, side, every=22.0, near=6.0, far=26.0, mask=ALL):
        length = token.length()
        s = self.rng.uniform(2, every)
        while s < length - 2:
            self.tree(token, s / length, side * (HALF + self.rng.uniform(near, far)), mask)
            s += every * self.rng.uniform(0.6, 1.3)

    def lamps(self, token, every=40.0, mask=ALL):
        length = token.length()
        s = 10.0
        side = 1
        while s < length - 5:
            # The arm reaches over the road: -x on the right, turned round on the left.
            self.b.add(self.name("lamp"), mask, token.at(s / length, side * (HALF + 1.2)), "Lamp", [2.8, 9, 0.3],
                       ["#FFF2B0"], turn=0 if side > 0 else 180)
            s += every
            side = -side

    def rails(self, token, mask=BUSY, piece=20.0, sides=(-1, 1)):
        length = token.length()
        pieces = max(1, int(round(length / piece)))
        for side in sides:
            for i in range(pieces):
                l = (i + 0.5) / pieces
                self.b.add(self.name("rail"), mask, token.at(l, side * (HALF + 0.9)), "GuardRail",
                           [0.3, 0.8, length / pieces], ["#B9BCC2"])

    def buildings(self, token, side, mask=BUSY, start=0.0, end=1.0, setback=14.0):
        look = self.look
        length = token.length()
        s = start * length + self.rng.uniform(4, 12)
        while s < end * length - 10:
            w = self.rng.uniform(10, 18)
            d = self.rng.uniform(10, 16)
            tall = look.get("city")
            h = self.rng.uniform(22, 60) if tall else self.rng.uniform(8, 16)
            offset = side * (HALF + setback + d / 2 + self.rng.uniform(0, 6))
            if not tall and self.rng.random() < 0.5:
                self.b.add(self.name("house"), mask, token.at(s / length, offset), "House", [w * 0.7, h * 0.5, d * 0.7],
                           [self.rng.choice(look["buildings"]), look["window"], look["roof"]])
            else:
                self.b.add(self.name("building"), mask, token.at(s / length, offset), "Building", [w, h, d],
                           [self.rng.choice(look["buildings"]), look["window"], look["roof"]],
                           variant=self.rng.randrange(4))
            s += w + self.rng.uniform(6, 20)

    def relax_props(self, token, side):
        look = self.look
        length = token.length()
        s = self.rng.uniform(8, 30)
        while s < length - 8:
            offset = side * (HALF + self.rng.uniform(5, 14))
            shape = look["relax"]
            if shape == "Pine":
                self.b.add(self.name("pine"), RELAX, token.at(s / length, offset), "Pine", [3, 7, 3],
                           [look["pine"], look["trunk"]])
            elif shape == "Cactus":
                self.b.add(self.name("cactus"), RELAX, token.at(s / length, offset), "Cactus", [1, 4, 1],
                           [look["relaxColor"]])
            elif shape == "Rock":
                self.b.add(self.name("rock"), RELAX, token.at(s / length, offset), "Rock", [4, 2.5, 3],
                           [look["relaxColor"]], variant=self.rng.randrange(5))
            else:
                self.b.add(self.name("relax"), RELAX, token.at(s / length, offset), shape, None,
                           [look["relaxColor"], "#4A7A3A", "#F0E0F0"], turn=self.rng.uniform(0, 360))
            s += self.rng.uniform(18, 40)

    def rocks(self, token, side, count=3, mask=ALL):
        length = token.length()
        for _ in range(count):
            s = self.rng.uniform(5, length - 5)
            self.b.add(self.name("rock"), mask, token.at(s / length, side * (HALF + self.rng.uniform(8, 30))), "Rock",
                       [self.rng.uniform(2, 6), self.rng.uniform(1.2, 3.5), self.rng.uniform(2, 5)],
                       [self.look["rock"]], variant=self.rng.randrange(6))

    def trash(self, token, l, side, mask=BUSY):
        """Rubbish on the road's edge, reaching into the outer lane: a car
        that drives through bursts it (RunObject shows the burst double the
        world keeps) and the player's car throws the debris (ExplosionActuate)."""
        self.b.add(self.name("trash"), mask, token.at(l, side * (HALF - 1.6)), "TrashPile", [2.2, 1.2, 1.8],
                   ["#23262B", "#B58A55", "#2F6F3A"], turn=self.rng.uniform(-20, 20),
                   extra=[{"type": "BoxCollider", "size": [2.2, 1.6, 1.8], "center": [0, 0.8, 0], "isTrigger": True},
                          {"type": "RunObject"}, {"type": "ExplosionActuate"}])

    def turbines(self, token, side, mask=ALL):
        """Wind turbines out in the fields, their rotors turning (a mover)."""
        length = token.length()
        s = self.rng.uniform(20, 60)
        while s < length - 20:
            height = self.rng.uniform(34, 44)
            radius = height * 0.36
            rotor = {"name": "Rotor", "position": [0, round(height, 2), 1.6], "components": [
                shape_mesh("Rotor", [radius, 0, 0], ["#F2F4F5"]),
                {"type": "AutoMoveAndRotatescripts",
                 "rotateDegreesPerSecond": {"value": [0, 0, round(self.rng.uniform(40, 70), 1)], "space": "Self"}}]}
            self.b.add(self.name("turbine"), mask, token.at(s / length, side * (HALF + self.rng.uniform(45, 80))),
                       "Turbine", [radius, height, 0], ["#E8EBEC"], turn=self.rng.uniform(-25, 25), children=[rotor])
            s += self.rng.uniform(70, 120)

    def chairlift(self, token, side, mask=ALL):
        """A cable car up the slope beside the road: a cabin runs along the
        cable between two stations and turns back at each (the stations'
        triggers are tagged "chairlift")."""
        span = 110.0
        offset = side * (HALF + 34)
        start = token.at(0.15, offset)
        # Along the road's heading, so the mover's own z runs from station to station.
        stations = []
        for i, z in enumerate((0.0, span)):
            stations.append({"name": "Station%d" % i, "tag": "chairlift", "position": [0, 0, z], "components": [
                shape_mesh("Box", [5, 14, 5], ["#6A5A4A"]),
                {"type": "BoxCollider", "size": [6, 6, 6], "center": [0, 12, 0], "isTrigger": True}]})
        cable = {"name": "Cable", "position": [0, 13.6, span / 2],
                 "components": [shape_mesh("Box", [0.12, 0.12, span], ["#303236"])]}
        # It starts near the far station, so a passing player sees it turn back.
        cabin = {"name": "Cabin", "position": [0, 13.6, span * 0.8], "components": [
            shape_mesh("Gondola", [2.2, 2.0, 2.4], ["#C8202A", "#BFD8E8"]),
            {"type": "Rigidbody", "isKinematic": True, "useGravity": False},
            {"type": "BoxCollider", "size": [2.2, 2.0, 2.4], "center": [0, -2.2, 0], "isTrigger": True},
            {"type": "TriggerAutoMoveAndRotate", "moveUnitsPerSecond": {"value": [0, 0, 6], "space": "Self"}}]}
        self.b.add(self.name("chairlift"), mask, start, "Box", [0.1, 0.1, 0.1], ["#303236"],
                   children=stations + [cable, cabin])

    def chevrons(self, token, side, mask=RUSH):
        # Road-works boards on the shoulder, the lane kept clear.
        length = token.length()
        for s in (0.3, 0.55, 0.8):
            self.b.add(self.name("chevron"), mask, token.at(s, side * (HALF + 2.5)), "Chevron", [3, 1.2, 0.3],
                       ["#D02020", "#FFFFFF", "#F0F0F0"], turn=90)


def road_mesh(world, look):
    return {"laneCount": world["lanes"], "twoWay": world["direction"] == "TwoWay",
            "vergeColor": look["verge"], "fieldColor": look["field"], "asphaltColor": look["asphalt"]}


def straight_block(amb, world, look, seed):
    b = Block(block_name(amb, "straight"))
    t = b.straight("T0", 160)
    b.exit("T0")
    s = Scenery(b, look, seed)
    for side in (-1, 1):
        s.trees(t, side)
        s.relax_props(t, side)
        s.rocks(t, side, 2)
    s.lamps(t)
    s.rails(t)
    s.chevrons(t, 1)
    s.trash(t, 0.62, 1)
    if look.get("turbines"):
        s.turbines(t, -1)
    if look.get("snow"):
        s.chairlift(t, -1)
    return b


def avenue_block(amb, world, look, seed):
    b = Block(block_name(amb, "avenue"))
    b.frequency = "Low"
    t = b.straight("T0", 180)
    b.exit("T0")
    s = Scenery(b, look, seed)
    for side in (-1, 1):
        s.buildings(t, side, BUSY)
        s.trees(t, side, every=30, near=4, far=9, mask=ALL)
        s.relax_props(t, side)
    s.lamps(t, every=30)
    s.trash(t, 0.12, 1)
    s.trash(t, 0.86, -1)
    # A tunnel through the middle of the block on the busiest layer.
    b.add("tunnel", RUSH, t.at(0.5), "Tunnel", [ROAD_WIDTH + 3.5, 7.5, 70], ["#8C8A84", "#5E5C58", "#FFF0C0"])
    return b


def bend_block(amb, world, look, seed, direction):
    kind = "bend_left" if direction > 0 else "bend_right"
    b = Block(block_name(amb, kind))
    a = b.curve("T0", 350, 12, direction)
    c = b.curve("T1", 350, 12, -direction, "T0")
    b.exit("T1")
    s = Scenery(b, look, seed)
    for tok in (a, c):
        for side in (-1, 1):
            s.trees(tok, side, every=26)
            s.relax_props(tok, side)
        s.rails(tok, BUSY, piece=12)
    s.rocks(a, 1, 2)
    s.rocks(c, -1, 2)
    if look.get("turbines"):
        s.turbines(a, -direction)
    return b


def fork_block(amb, world, look, seed, ambients):
    b = Block(block_name(amb, "fork"))
    b.frequency = "Low"
    b.cache = "Medium"
    b.straight("T0", 60)
    l0 = b.curve("L0", 300, 14, 1, "T0")
    l1 = b.curve("L1", 300, 14, -1, "L0")
    r0 = b.curve("R0", 300, 14, -1, "T0")
    r1 = b.curve("R1", 300, 14, 1, "R0")
    # Each exit goes on bending away, so the two roads never meet while both
    # are on screen; any ambient of the world may follow.
    b.exit("L1", [block_name(a, "bend_left") for a in ambients])
    b.exit("R1", [block_name(a, "bend_right") for a in ambients])
    s = Scenery(b, look, seed)
    t0 = b.token("T0")
    b.add("sign", ALL, t0.at(0.6), "Gantry", [ROAD_WIDTH + 3, 7, 0.5], ["#B0B4B8", look["gantry"], "#FFFFFF"])
    for tok, side in ((l0, -1), (l1, -1), (r0, 1), (r1, 1)):
        s.trees(tok, side, every=24)
        s.relax_props(tok, side)
    # The gore between the two roads, once they are far enough apart.
    for l in (0.45, 0.75):
        b.add(s.name("bush"), ALL, l1.at(l, HALF + 4.5 + 4 * l), "Bush", [2.5, 1.3, 2.5], [look["tree2"]])
    s.rails(l1, BUSY, piece=12, sides=(-1,))
    s.rails(r1, BUSY, piece=12, sides=(1,))
    return b


def gate_block(amb, world, look, seed, entering):
    kind = "gate_in" if entering else "gate_out"
    b = Block(block_name(amb, kind))
    b.cache = "Small"
    t = b.straight("T0", 90)
    b.exit("T0")
    s = Scenery(b, look, seed)
    b.add("gantry", ALL, t.at(0.5), "Gantry", [ROAD_WIDTH + 3, 7.5, 0.5],
          ["#B0B4B8", look["gantry"], "#FFFFFF"])
    for side in (-1, 1):
        s.trees(t, side, every=15, near=3, far=12)
    s.lamps(t, every=25)
    return b


def ambient_blocks(world, amb, index):
    look = AMBIENTS[amb]
    seed = sum(map(ord, amb)) * 31 + index
    blocks = [
        straight_block(amb, world, look, seed + 1),
        avenue_block(amb, world, look, seed + 2),
        bend_block(amb, world, look, seed + 3, 1),
        bend_block(amb, world, look, seed + 4, -1),
        fork_block(amb, world, look, seed + 5, world["ambients"]),
    ]
    gates = [gate_block(amb, world, look, seed + 6, True), gate_block(amb, world, look, seed + 7, False)]
    mesh = road_mesh(world, look)
    for b in blocks + gates:
        write(os.path.join(TEMPLATES, b.name + ".json"), b.build(mesh))
    return [b.name for b in blocks], gates[0].name, gates[1].name


# ---- pooled objects and cars ----

def shape(name, kind, colors, size=None, extra=(), tag=None, layer=None, children=(), variant=0):
    comp = {"type": "ShapeMesh", "shape": kind}
    for key, c in zip(("color", "color2", "color3"), colors):
        comp[key] = c
    if size:
        comp["size"] = size
    if variant:
        comp["variant"] = variant
    obj = {"name": name, "components": [comp] + list(extra)}
    if tag:
        obj["tag"] = tag
    if layer:
        obj["layer"] = layer
    if children:
        obj["children"] = list(children)
    return obj


def police_parts(interceptor):
    """The parts a police car adds to a traffic car: its behaviour (chase or
    road block), the lane seeking of an escort, a siren and a light bar
    whose red and blue flashes take turns while a beacon sweeps round."""
    behaviour = {"type": "PoliceActivity", "behaviour": "PoliceInterceptor" if interceptor else "Police",
                 "clampSpeedAt": 330, "keepDistance": 30, "lifeTime": 12, "policeLights": "LightBar",
                 "shadow": "veh_shadow"}
    # At 380 km/h a police car moves 1.8 m a step: the ray of AvoideThings
    # stops it at a road-works barrier (the Default layer) rather than
    # letting it pass through the thin boards.
    extra = [behaviour, {"type": "AvoideThings", "layerMask": 1, "skinWidth": 0.1},
             {"type": "AudioSource", "clip": "siren", "loop": True, "playOnAwake": False, "volume": 0.8,
              "spatialBlend": 1.0, "minDistance": 8, "maxDistance": 160}]
    if not interceptor:
        extra.append({"type": "SeekPlayerActivity", "minChangeLaneTimer": 1.5, "maxChangeLaneTimer": 3.5})
    flashes = []
    for colour, x, delay in (("#FF2A2A", -0.3, 0.0), ("#2A5BFF", 0.3, 0.25)):
        flashes.append({"name": "Flash" + ("Red" if x < 0 else "Blue"), "position": [x, 0.05, 0],
                        "rotation": [-90, 0, 0], "components": [{
                            "type": "ParticleSystem", "duration": 0.5, "loop": True, "playOnAwake": False,
                            "startDelay": delay, "startLifetime": 0.16, "startSpeed": 0.0, "startSize": 1.6,
                            "endSize": 1.2, "startColor": colour + "FF", "endColor": colour + "00",
                            "randomness": 0.0, "emissionRate": 0, "burstCount": 3, "maxParticles": 8,
                            "shapeAngle": 0, "shapeRadius": 0.05, "simulationSpace": "Local",
                            "blend": "Additive"}]})
    beacon = {"name": "Beacon", "position": [0, 0.12, 0],
              "components": [{"type": "RotationAround", "rotationType": "Loop", "RotateX": False, "RotateY": True,
                              "speed": 540}],
              "children": [
                  {"name": "Red", "position": [0, 0, 0], "rotation": [10, -90, 0],
                   "components": [{"type": "Light", "lightType": "Spot", "color": "#FF3030", "intensity": 2.2,
                                   "range": 26, "spotAngle": 60}]},
                  {"name": "Blue", "position": [0, 0, 0], "rotation": [10, 90, 0],
                   "components": [{"type": "Light", "lightType": "Spot", "color": "#3060FF", "intensity": 2.2,
                                   "range": 26, "spotAngle": 60}]}]}
    bar = {"name": "LightBar", "active": False, "position": [0, 1.52, -0.2], "children": flashes + [beacon]}
    return extra, [bar]


def vehicle(name, kind, body, size, tag="Traffic", behaviour=None, police=None, variant=0):
    # A body without gravity, its box, turn-signal arrows, a probe sphere and
    # a shadow: the parts the traffic behaviour drives. The shadow node is
    # only the handle the behaviours switch: the renderer's soft shadow
    # under the car's rigid body is what shows.
    box = {"Car": [1.9, 1.45, 4.3], "Police": [1.9, 1.45, 4.3], "Van": [2.0, 2.6, 5.0], "Truck": [2.5, 4.2, 11]}[kind]
    children = [
        {"name": "arrow_left", "position": [-box[0] / 2 - 0.1, 0.8, box[2] / 2 - 0.3],
         "components": [{"type": "ShapeMesh", "shape": "Box", "size": [0.2, 0.15, 0.3], "color": "#FF9A1A"}]},
        {"name": "arrow_right", "position": [box[0] / 2 + 0.1, 0.8, box[2] / 2 - 0.3],
         "components": [{"type": "ShapeMesh", "shape": "Box", "size": [0.2, 0.15, 0.3], "color": "#FF9A1A"}]},
        {"name": "sphereObj", "position": [0, 0.8, box[2] / 2 + 2],
         "components": [{"type": "SphereCollider", "radius": 1.0, "isTrigger": True}]},
        {"name": "veh_shadow", "position": [0, 0.02, 0]},
    ]
    # The box stands a little above the road, whose ground boxes end at y = 0.
    extra = [{"type": "Rigidbody", "mass": 1000, "useGravity": False,
              "constraints": "FreezePositionY | FreezeRotation"},
             {"type": "BoxCollider", "size": box, "center": [0, round(box[1] / 2 + 0.15, 3), 0]},
             dict({"type": "OpponentDynamics"}, **(behaviour or {}))]
    if police is not None:
        more, parts = police_parts(police == "interceptor")
        extra += more
        children += parts
    return template(shape(name, kind, [body, "#1E2A33", "#F0F0F0"], size, extra, tag, "Traffic", children, variant))


def bonus(name, kind, colors, bonus_type, coins=0, speed=60, bob=0.0, trigger=1.2, extra_fields=None):
    behaviour = {"type": "BonusActivity", "bonusType": bonus_type, "coinsGiven": coins, "bonusSpeed": speed,
                 "verticalSpeed": bob}
    behaviour.update(extra_fields or {})
    # Every bonus turns on the spot, coins fastest, so it catches the eye.
    spin = {"type": "AutoMoveAndRotate",
            "rotateDegreesPerSecond": {"value": [0, 240 if kind == "Coin" else 90, 0], "space": "Self"}}
    extra = [{"type": "Rigidbody", "isKinematic": True, "useGravity": False}, spin,
             # Clear of the road's ground boxes (which end at y = 0), so a
             # bonus touches nothing until a car comes.
             {"type": "SphereCollider", "radius": trigger, "isTrigger": True, "center": [0, trigger + 0.1, 0]},
             behaviour]
    return template(shape(name, kind, colors, None, extra, "Bonus", "Bonus"))


def effect(name, kind, start, end, burst, speed, life, size, gravity=0.0, rate=0.0, loop=False, blend="Additive"):
    return template({"name": name, "components": [{"type": "EffectActivity", "effectType": kind}, {
        "type": "ParticleSystem", "duration": max(life, 0.5), "loop": loop, "playOnAwake": False,
        "startLifetime": life, "startSpeed": speed, "startSize": size, "startColor": start, "endColor": end,
        "endSize": 1.8, "randomness": 0.4, "gravityModifier": gravity, "emissionRate": rate, "burstCount": burst,
        "maxParticles": 200, "shapeAngle": 60, "shapeRadius": 0.4, "blend": blend}]})


def pool_templates():
    t = {}
    t["pool_traffic_sedan"] = vehicle("TrafficSedan", "Car", "#2D6CC0", None)
    # Car variants: 1 a pickup with an open bed, 2 a taxi with its roof sign.
    t["pool_traffic_taxi"] = vehicle("TrafficTaxi", "Car", "#F2C319", None, variant=2)
    t["pool_traffic_pickup"] = vehicle("TrafficPickup", "Car", "#B83A2A", [2.0, 1.6, 4.8], variant=1)
    t["pool_traffic_van"] = vehicle("TrafficVan", "Van", "#E8E8E2", None)
    t["pool_traffic_truck"] = vehicle("TrafficTruck", "Truck", "#2E7D4F", None)
    police = {"vehicleId": "TrafficPolice"}
    t["pool_police"] = vehicle("Police", "Police", "#F4F4F4", None, behaviour=police, police="chaser")
    t["pool_police_interceptor"] = vehicle("PoliceInterceptor", "Police", "#20242A", [2.0, 1.3, 4.6],
                                           behaviour=police, police="interceptor")
    t["pool_bonus_coin"] = bonus("Coin", "Coin", ["#F2C230"], "BonusCoin", coins=1, speed=60)
    t["pool_bonus_coin_special"] = bonus("CoinSpecial", "Coin", ["#E0457B"], "BonusCoinSpecial", coins=5, speed=60, trigger=1.4)
    t["pool_bonus_magnet"] = bonus("Magnet", "Magnet", ["#D22B2B", "#000000", "#C8C8C8"], "BonusMagnet", speed=90, bob=4.0)
    t["pool_bonus_shield"] = bonus("Shield", "Shield", ["#2B7FD2", "#000000", "#FFFFFF"], "BonusShield", speed=90, bob=4.0)
    t["pool_bonus_nitro"] = bonus("Nitro", "Nitro", ["#1FA8E0", "#000000", "#F0F0F0"], "BonusNitro", speed=90, bob=4.0)
    t["pool_bonus_gallon"] = bonus("Gallon", "Gallon", ["#D23A1F", "#000000", "#F2D21F"], "BonusGallon", speed=90, bob=4.0)
    t["pool_bonus_fly"] = bonus("BonusFly", "Shield", ["#9A4FD2", "#000000", "#FFFFFF"], "BonusFly", speed=90, extra_fields={"IsFlyPlayer": True})
    t["pool_bonus_truck"] = bonus("BonusTruck", "Truck", ["#E08A1F", "#203040", "#F0F0F0"], "BonusTruck", speed=90, extra_fields={"IsLoadPlayer": True}, trigger=2.0)
    t["pool_pickup_nitro"] = effect("PickupNitroFx", "PickupNitro", "#40C0FF", "#0040FF00", 30, 6, 0.6, 0.4)
    t["pool_pickup_coins"] = effect("PickupCoinsFx", "PickupCoins", "#FFE060", "#FF800000", 30, 5, 0.6, 0.35)
    t["pool_pickup_magnet"] = effect("PickupMagnetFx", "PickupMagnet", "#FF5050", "#80000000", 30, 5, 0.6, 0.4)
    t["pool_pickup_shield"] = effect("PickupShieldFx", "PickupShield", "#60A0FF", "#2040FF00", 30, 5, 0.6, 0.4)
    t["pool_pickup_gallon"] = effect("PickupGallonFx", "pickupGallon", "#FFB030", "#FF400000", 30, 5, 0.6, 0.4)
    t["pool_fx_car_explosion"] = effect("CarExplosion", "CarExplosion", "#FFB040", "#40100000", 60, 9, 1.2, 1.2, -0.3)
    t["pool_fx_explosion"] = effect("Explosion", "Explosion", "#FFD060", "#60200000", 40, 7, 0.9, 0.9, -0.2)
    t["pool_fx_smoke"] = effect("Smoke", "Smoke", "#60606080", "#30303000", 0, 2, 2.5, 1.5, -0.05, 18, True, "Transparent")
    t["pool_fx_sparks"] = effect("Sparks", "Sparks", "#FFF0A0", "#FF600000", 40, 12, 0.35, 0.12, 1.0)
    t["pool_fx_front_collision"] = effect("FrontCollisionFx", "FrontCollision", "#FFFFFF", "#FFA00000", 30, 8, 0.4, 0.25, 0.8)
    t["pool_fx_side_collision"] = effect("SideCollisionFx", "SideCollision", "#FFF0C0", "#FF800000", 20, 6, 0.4, 0.2, 0.8)
    t["pool_fx_road_block_hit"] = effect("RoadBlockHitFx", "RoadBlockHitFx", "#FFFFFF", "#D0202000", 30, 7, 0.6, 0.3, 1.0)
    # The gate's trigger reaches beyond the road's edges, so a car on any
    # lane drives through it; the milestone files it in the road index.
    t["pool_checkpoint"] = template(shape(
        "Checkpoint", "Gate", ["#FFFFFF", "#1A1A1A", "#E03A2A"], [ROAD_WIDTH + 3, 7, 0.5],
        [{"type": "Rigidbody", "isKinematic": True, "useGravity": False},
         {"type": "BoxCollider", "size": [ROAD_WIDTH + 6, 6.8, 2], "center": [0, 3.6, 0], "isTrigger": True},
         {"type": "MileStoneActuate"},
         {"type": "LevelObject", "category": "milestones", "layersMask": 1},
         {"type": "MileStone", "milestoneType": "Spherical", "radius": 10}]))
    t["pool_road_blocker"] = template(shape(
        "RoadBlocker", "Chevron", ["#D02020", "#FFFFFF", "#F4F4F4"], [3.2, 1.3, 0.4],
        # Solid: a car runs into it, unless its own collider lets things
        # through (nitro, the protection after a hit) - then the boards
        # break and cost it speed.
        [{"type": "Rigidbody", "isKinematic": True, "useGravity": False},
         {"type": "BoxCollider", "size": [3.2, 1.3, 0.4], "center": [0, 0.8, 0]},
         {"type": "RoadBlockActivity", "damageLevel": "Medium"}], "Traffic"))
    return t


# Base pool entries (the scene's part of the list; worlds add their traffic
# and, with road works, their barriers). Every kind a run uses is here.
# Each pool is made at load as large as a run's busiest stretch needs (the
# autopilot's runs in every world, with a margin): a pool that runs out
# grows, and that is an object built in the middle of a run.
BASE_POOLS = [
    ("BonusCoin", ["pool_bonus_coin"], 20),
    ("BonusCoinSpecial", ["pool_bonus_coin_special"], 16),
    ("BonusMagnet", ["pool_bonus_magnet"], 2),
    ("BonusShield", ["pool_bonus_shield"], 2),
    ("BonusNitro", ["pool_bonus_nitro"], 2),
    ("PickupNitro", ["pool_pickup_nitro"], 2),
    ("PickupCoins", ["pool_pickup_coins"], 10),
    ("PickupMagnet", ["pool_pickup_magnet"], 2),
    ("PickupShield", ["pool_pickup_shield"], 2),
    # Enough effects for a police group crashing through traffic, for the
    # car scraping along a row of road-works barriers, and for two dozen
    # cars crashing in a dense stretch (their explosions and smoke overlap).
    ("CarExplosion", ["pool_fx_car_explosion"], 12),
    ("Explosion", ["pool_fx_explosion"], 20),
    ("Smoke", ["pool_fx_smoke"], 32),
    ("Sparks", ["pool_fx_sparks"], 20),
    ("FrontCollision", ["pool_fx_front_collision"], 4),
    ("SideCollision", ["pool_fx_side_collision"], 10),
    ("Police", ["pool_police"], 6),
    ("PoliceInterceptor", ["pool_police_interceptor"], 3),
    ("Checkpoint", ["pool_checkpoint"], 2),
    ("RoadBlockHitFx", ["pool_fx_road_block_hit"], 12),
    ("BonusGallon", ["pool_bonus_gallon"], 2),
    ("pickupGallon", ["pool_pickup_gallon"], 2),
    ("BonusFly", ["pool_bonus_fly"], 1),
    ("BonusTruck", ["pool_bonus_truck"], 1),
]
# The road-barrier entry that the run controller adds for worlds with road
# works: RoadBlocker, ["pool_road_blocker"], 16.


# Copies of each of a world's three traffic cars: up to 23 cars are live at
# once in a busy stretch.
TRAFFIC_PER_TEMPLATE = 9


def pool_entry(kind, templates, quantity):
    return {"objType": kind, "obj_Templates": templates, "quantity": quantity}


def cars():
    out = {}
    looks = [("car_01", "#D8262E", None), ("car_02", "#F2F2F0", [2.0, 1.35, 4.5]), ("car_03", "#1F9A6A", [1.95, 1.3, 4.6])]
    for name, colour, size in looks:
        out[name] = template(shape(name, "Car", [colour, "#1B2630", "#F0F0F0"], size,
                                   [{"type": "BoxCollider", "size": size or [1.9, 1.45, 4.3],
                                     "center": [0, 0.72, 0]}]))
        out[name + "_preview"] = template(shape(name + "_preview", "Car", [colour, "#1B2630", "#F0F0F0"], size))
    return out


def main():
    worlds = []
    for w in WORLDS:
        ambients = []
        for i, amb in enumerate(w["ambients"]):
            blocks, start, end = ambient_blocks(w, amb, i)
            ambients.append({"trackStartID": amb, "startBlock": start, "endBlock": end, "blocks": blocks})
        first, second = w["ambients"]
        lanes = w["lanes"]
        worlds.append({
            "worldName": w["worldName"],
            "xpNeededToUnlock": w["xp"],
            "coinsNeededToUnlock": w["coins"],
            "missionCount": 5,
            "worldIcon": "icon_" + w["key"],
            "skyboxMat": "sky_" + w["key"],
            "trafficDirection": w["direction"],
            "inGameMusic": w["music"],
            "trafficTemplates": pool_entry("TrafficVehicle", w["traffic"], TRAFFIC_PER_TEMPLATE),
            "lanesToBlock": [False] * lanes,
            "includeRoadBlock": w["roadBlock"],
            "laneCount": lanes,
            "trackInfo": {
                "worldBlockID": first,
                "trackDataList": ambients,
                "randomSetSize": 3,
                "minDistance": 250,
                "distForDeletion": 10,
                "relaxDeltaTimeMin": 55,
                "relaxDeltaTimeMax": 105,
                "relaxLengthRatio": 3,
                "noRelaxAfterMeters": 2000,
                "stageConfiguration": [
                    {"ambientIdList": [first], "minDurationInMeters": 700, "maxDurationInMeters": 750,
                     "minSingleAmbientDurationInMeters": -1, "maxSingleAmbientDurationInMeters": -1},
                    {"ambientIdList": [first, second], "minDurationInMeters": 2000, "maxDurationInMeters": 2500,
                     "minSingleAmbientDurationInMeters": 600, "maxSingleAmbientDurationInMeters": 900},
                ],
            },
        })
    setup = {
        # The player cars (run/gen_endless_scene.py) wear these looks.
        # The garage's nine cars: run/gen_endless_scene.py makes each car and
        # its garage preview in the same look.
        "GameCars": [{"car": "endless_car_%02d" % i, "garagePreview": "endless_car_%02d_preview" % i,
                      "carThumbnail": "thumb_car_%02d" % i} for i in range(1, 10)],
        "worldInfo": worlds,
        "dailyRewardPrices": [100, 200, 300, 500, 1000],
        "boostersPrices": [250, 300, 200, 400, 350],
        "saveMeFuelPrices": [1, 2, 3],
    }
    write(os.path.join(RESOURCES, "GameSetup.json"),
          {"format": "resource", "version": 1, "type": "GameSetup", "data": setup})

    for name, doc in {**pool_templates(), **cars()}.items():
        write(os.path.join(TEMPLATES, name + ".json"), doc)
    write(os.path.join(TEMPLATES, "endless_pools.json"), template({
        "name": "ObjectsPool",
        "components": [{"type": "ObjectsPool", "poolList": [pool_entry(*e) for e in BASE_POOLS]}]}))
    # The world object keeps the burst doubles of the rubbish piles on the
    # road (RunObject finds it by the world's name).
    write(os.path.join(TEMPLATES, "endless_world.json"), template({
        "name": "World", "components": [
            {"type": "EndlessTrack"},
            {"type": "RunObjectManager", "animatedObstacles": [
                {"type": "Trash", "template": "run_trash_burst", "cacheSize": 4}]}]}))
    write(os.path.join(TEMPLATES, "run_trash_burst.json"), template({
        "name": "TrashBurst", "components": [
            shape_mesh("TrashBurst", [4, 1, 9], ["#23262B", "#B58A55", "#2F6F3A"]),
            {"type": "ParticleSystem", "duration": 0.6, "loop": False, "playOnAwake": True, "startLifetime": 1.1,
             "startSpeed": 7, "startSize": 0.35, "endSize": 0.2, "startColor": "#C8A070FF", "endColor": "#3A302800",
             "randomness": 0.6, "gravityModifier": 1.0, "emissionRate": 0, "burstCount": 40, "maxParticles": 60,
             "shapeAngle": 50, "shapeRadius": 0.6, "blend": "Transparent"}]}))


if __name__ == "__main__":
    main()
