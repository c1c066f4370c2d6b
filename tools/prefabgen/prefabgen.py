#!/usr/bin/env python3
"""Writes the ten top prefabs, the arena and the burst effects from engine primitives.

    tools/prefabgen/prefabgen.py [ASSETS_DIR]      (default: the repository's assets/)

The output is committed; run this again after changing a shape or a colour. Writes
Tuoluo_prefab/b1..b10, Scene_prefab/Scene1 and Effect/{chuchang, shengji_li,
pengzhuang_huohua, shengli}; the trails and the power-up are written by hand. Top colours
come from DataConfigs/TuoLuoBase.json when it exists, so a top looks like its shop record.
Only the standard library is used.
"""

import json
import math
import os
import re
import sys

# ---------------------------------------------------------------------------------------
# Palette

TIP = "#2E3440"
METAL = "#B0BEC5"
CAP = "#F4F7FB"
WHITE = "#FFFFFF"
INK = "#263238"
GOLD = "#FFC107"
GOLD_RIM = "#FF8F00"

# Used only when the top table is missing or lacks a record.
FALLBACK_COLOURS = {
    1: "3FA9F5", 2: "FF8A3D", 3: "7ED957", 4: "B06CFF", 5: "FF5C8A",
    6: "FFD23F", 7: "19C3B2", 8: "FF3B3B", 9: "4C6FFF", 10: "E040FB",
}


def shade(hex_colour, k):
    """k < 1 darkens, k > 1 mixes towards white."""
    h = hex_colour.lstrip("#")
    rgb = [int(h[i:i + 2], 16) for i in (0, 2, 4)]
    if k <= 1:
        rgb = [round(c * k) for c in rgb]
    else:
        t = min(k - 1, 1)
        rgb = [round(c + (255 - c) * t) for c in rgb]
    return "#" + "".join("%02X" % max(0, min(255, c)) for c in rgb)


def luminance(hex_colour):
    h = hex_colour.lstrip("#")
    r, g, b = (int(h[i:i + 2], 16) / 255 for i in (0, 2, 4))
    return 0.2126 * r + 0.7152 * g + 0.0722 * b


# ---------------------------------------------------------------------------------------
# Nodes

def r6(v):
    out = []
    for x in v:
        x = round(x, 5) + 0.0  # no "-0.0"
        out.append(int(x) if x == int(x) else x)
    return out


def node(name, position=(0, 0, 0), rotation=(0, 0, 0), scale=(1, 1, 1), components=None,
         children=None, tag=None):
    n = {"name": name}
    if tag:
        n["tag"] = tag
    t = {}
    if any(position):
        t["position"] = r6(position)
    if any(rotation):
        t["rotation"] = r6(rotation)
    if tuple(scale) != (1, 1, 1):
        t["scale"] = r6(scale)
    if t:
        n["transform"] = t
    if components:
        n["components"] = components
    if children:
        n["children"] = children
    return n


def mesh(name, primitive, colour, position=(0, 0, 0), scale=(1, 1, 1), rotation=(0, 0, 0),
         emissive=0.0, extra=None, tag=None):
    renderer = {"type": "MeshRenderer", "mesh": primitive, "color": colour}
    if emissive:
        renderer["emissive"] = emissive
    comps = [renderer] + (extra or [])
    return node(name, position, rotation, scale, comps, tag=tag)


def yaw(point, degrees):
    """The point turned about the vertical axis the way the engine's Euler y turns it."""
    a = math.radians(degrees)
    x, y, z = point
    return (x * math.cos(a) + z * math.sin(a), y, -x * math.sin(a) + z * math.cos(a))


def around(count, start=0.0):
    return [start + 360.0 * i / count for i in range(count)]


# ---------------------------------------------------------------------------------------
# Tops. Model units: the tip touches y = 0, the body is about 0.2 wide and 0.2 tall, so
# the sphere the game adds (centre (0, 0.1, 0), radius 0.1) wraps it.

def tip(metal):
    return [
        mesh("Tip", "cone", TIP, (0, 0.032, 0), (0.055, 0.06, 0.055), (180, 0, 0)),
        mesh("TipBall", "sphere", metal, (0, 0.008, 0), (0.016, 0.016, 0.016)),
    ]


def ring(colour, y, outer=0.104, thickness=0.15, name="Ring"):
    s = outer / 0.6
    return mesh(name, "torus", colour, (0, y, 0), (s, thickness, s))


def stripe_colour(body):
    return INK if luminance(body) > 0.62 else WHITE


def blades(count, colour, radius, y, length, width, pitch, start=0.0, alt=None):
    parts = []
    for i, a in enumerate(around(count, start)):
        c = alt if alt and i % 2 else colour
        parts.append(mesh("Blade%d" % (i + 1), "box", c, yaw((radius, y, 0), a),
                          (length, 0.012, width), (pitch, a, 0)))
    return parts


def spikes_up(count, colour, radius, y, height, start=0.0, name="Crown"):
    return [mesh("%s%d" % (name, i + 1), "cone", colour, yaw((radius, y, 0), a),
                 (0.018, height, 0.018))
            for i, a in enumerate(around(count, start))]


def spikes_out(count, colour, radius, y, length, start=0.0):
    # A cone's apex is +y; rolled -90 about z it points along +x, then yawed into place.
    return [mesh("Spike%d" % (i + 1), "cone", colour, yaw((radius + length / 2, y, 0), a),
                 (0.03, length, 0.03), (0, a, -90))
            for i, a in enumerate(around(count, start))]


def top_classic(c):
    s = stripe_colour(c)
    return tip(METAL) + [
        mesh("Under", "cone", shade(c, 0.78), (0, 0.085, 0), (0.19, 0.07, 0.19), (180, 0, 0)),
        mesh("Body", "cylinder", c, (0, 0.135, 0), (0.19, 0.03, 0.19)),
        ring(WHITE, 0.12),
        mesh("Upper", "cylinder", shade(c, 1.35), (0, 0.16, 0), (0.12, 0.02, 0.12)),
        mesh("Cap", "sphere", CAP, (0, 0.175, 0), (0.07, 0.05, 0.07)),
        mesh("Stripe", "box", s, (0.072, 0.151, 0), (0.046, 0.006, 0.02)),
        mesh("Notch", "box", s, (0.092, 0.135, 0), (0.014, 0.026, 0.03)),
    ]


def top_diamond(c):
    return tip(METAL) + [
        mesh("Under", "cone", shade(c, 0.75), (0, 0.075, 0), (0.2, 0.09, 0.2), (180, 0, 0)),
        mesh("Body", "cone", c, (0, 0.155, 0), (0.2, 0.07, 0.2)),
        ring(INK, 0.12, thickness=0.2),
        mesh("Cap", "sphere", CAP, (0, 0.19, 0), (0.035, 0.035, 0.035)),
        mesh("Mark1", "box", WHITE, (0.094, 0.126, 0), (0.03, 0.024, 0.03)),
        mesh("Mark2", "box", shade(c, 1.5), yaw((0.094, 0.126, 0), 150), (0.022, 0.02, 0.022),
             (0, 150, 0)),
    ]


def top_dome(c):
    spots = [(0.062, 0.152, 0.0, 0.04), (0.035, 0.163, 140.0, 0.034), (0.075, 0.136, 250.0, 0.036)]
    return tip(METAL) + [
        mesh("Under", "cylinder", shade(c, 0.7), (0, 0.07, 0), (0.11, 0.05, 0.11)),
        mesh("Body", "sphere", c, (0, 0.11, 0), (0.2, 0.12, 0.2)),
        ring(WHITE, 0.105, thickness=0.18),
        mesh("Cap", "cylinder", CAP, (0, 0.175, 0), (0.04, 0.03, 0.04)),
    ] + [mesh("Spot%d" % (i + 1), "sphere", WHITE, yaw((r, y, 0), a), (d, d * 0.7, d))
         for i, (r, y, a, d) in enumerate(spots)]


def top_saucer(c):
    bumps = [WHITE, INK, WHITE]
    return tip(METAL) + [
        mesh("Under", "cone", shade(c, 0.7), (0, 0.06, 0), (0.15, 0.05, 0.15), (180, 0, 0)),
        ring(WHITE, 0.083, outer=0.106, thickness=0.16),
        mesh("Body", "cylinder", c, (0, 0.105, 0), (0.2, 0.04, 0.2)),
        mesh("Dome", "sphere", CAP, (0, 0.125, 0), (0.07, 0.05, 0.07)),
        mesh("Knob", "cylinder", shade(c, 0.6), (0, 0.16, 0), (0.02, 0.04, 0.02)),
    ] + [mesh("Bump%d" % (i + 1), "sphere", b, yaw((0.07, 0.126, 0), a), (0.03, 0.022, 0.03))
         for i, (a, b) in enumerate(zip(around(3, 20), bumps))]


def top_stem(c):
    return tip(METAL) + [
        mesh("Body", "sphere", c, (0, 0.09, 0), (0.19, 0.13, 0.19)),
        ring(WHITE, 0.1),
        mesh("Collar", "cylinder", CAP, (0, 0.155, 0), (0.08, 0.02, 0.08)),
        mesh("Stem", "cylinder", shade(c, 0.7), (0, 0.18, 0), (0.025, 0.05, 0.025)),
        mesh("Knob", "sphere", CAP, (0, 0.205, 0), (0.035, 0.03, 0.035)),
        mesh("Stripe1", "box", WHITE, (0.089, 0.085, 0), (0.016, 0.06, 0.022)),
        mesh("Stripe2", "box", INK, yaw((0.089, 0.085, 0), 90), (0.016, 0.045, 0.018), (0, 90, 0)),
    ]


def top_twin_blade(c):
    return tip(GOLD) + [
        mesh("Under", "cone", shade(c, 0.75), (0, 0.085, 0), (0.17, 0.07, 0.17), (180, 0, 0)),
        mesh("Body", "cylinder", c, (0, 0.135, 0), (0.17, 0.035, 0.17)),
        ring(WHITE if luminance(c) > 0.6 else GOLD, 0.12, outer=0.098),
        mesh("Cap", "sphere", CAP, (0, 0.16, 0), (0.08, 0.05, 0.08)),
        mesh("Gem", "sphere", GOLD_RIM, (0, 0.184, 0), (0.03, 0.03, 0.03)),
        mesh("Stripe", "box", stripe_colour(c), (0.062, 0.153, 0), (0.03, 0.006, 0.018)),
    ] + blades(2, shade(c, 0.72), 0.085, 0.13, 0.06, 0.036, 22)


def top_tri_blade(c):
    return tip(GOLD) + [
        mesh("Under", "cone", shade(c, 0.75), (0, 0.08, 0), (0.18, 0.08, 0.18), (180, 0, 0)),
        mesh("Body", "cylinder", c, (0, 0.135, 0), (0.16, 0.03, 0.16)),
        ring(GOLD, 0.122, outer=0.095),
        mesh("Cap", "cone", CAP, (0, 0.172, 0), (0.075, 0.05, 0.075)),
        mesh("Gem", "sphere", GOLD, (0, 0.198, 0), (0.022, 0.022, 0.022)),
    ] + blades(3, WHITE, 0.082, 0.13, 0.064, 0.04, 26, alt=None) + [
        mesh("BladeTip", "box", GOLD, yaw((0.11, 0.131, 0), 0), (0.012, 0.014, 0.042), (26, 0, 0)),
    ]


def top_spiked(c):
    return tip(GOLD) + [
        mesh("Under", "cone", shade(c, 0.7), (0, 0.07, 0), (0.15, 0.06, 0.15), (180, 0, 0)),
        mesh("Body", "sphere", c, (0, 0.115, 0), (0.18, 0.1, 0.18)),
        ring(GOLD, 0.115, outer=0.095, thickness=0.16),
        mesh("Cap", "cylinder", GOLD, (0, 0.165, 0), (0.07, 0.02, 0.07)),
        mesh("CapTop", "sphere", CAP, (0, 0.18, 0), (0.05, 0.035, 0.05)),
        mesh("Stripe", "box", WHITE, yaw((0.055, 0.158, 0), 45), (0.04, 0.008, 0.018), (0, 45, 0)),
    ] + spikes_out(4, GOLD, 0.085, 0.115, 0.034) + [
        # One white spike between the gold ones so the spin reads even from straight above.
        mesh("SpikeMark", "cone", WHITE, yaw((0.1, 0.115, 0), 45), (0.03, 0.03, 0.03), (0, 45, -90)),
    ]


def top_crown(c):
    return tip(GOLD) + [
        mesh("Under", "cone", shade(c, 0.72), (0, 0.078, 0), (0.19, 0.08, 0.19), (180, 0, 0)),
        mesh("Body", "cylinder", c, (0, 0.13, 0), (0.17, 0.035, 0.17)),
        ring(GOLD, 0.118, outer=0.1),
        ring(GOLD_RIM, 0.14, outer=0.075, thickness=0.12, name="Ring2"),
        mesh("Cap", "cylinder", CAP, (0, 0.158, 0), (0.1, 0.02, 0.1)),
        mesh("Gem", "sphere", "#E0F7FF", (0, 0.178, 0), (0.035, 0.035, 0.035), emissive=0.5),
    ] + spikes_up(6, GOLD, 0.042, 0.182, 0.032) + blades(
        3, shade(c, 1.45), 0.085, 0.125, 0.058, 0.034, 24, start=30)


def top_legend(c):
    return tip(GOLD) + [
        mesh("Under", "cone", shade(c, 0.7), (0, 0.08, 0), (0.19, 0.08, 0.19), (180, 0, 0)),
        mesh("Body", "cylinder", c, (0, 0.132, 0), (0.16, 0.035, 0.16)),
        ring(GOLD, 0.12, outer=0.097),
        ring(WHITE, 0.148, outer=0.066, thickness=0.14, name="Ring2"),
        mesh("Cap", "sphere", GOLD, (0, 0.16, 0), (0.075, 0.045, 0.075)),
        mesh("Gem", "sphere", "#FFFFFF", (0, 0.185, 0), (0.04, 0.04, 0.04), emissive=0.8),
    ] + spikes_up(4, GOLD_RIM, 0.032, 0.195, 0.03, start=45) + blades(
        6, shade(c, 1.4), 0.088, 0.128, 0.052, 0.03, 28, alt=GOLD)


TOP_SHAPES = [top_classic, top_diamond, top_dome, top_saucer, top_stem,
              top_twin_blade, top_tri_blade, top_spiked, top_crown, top_legend]

# Entrance: the top pops up to size, then RotateVector3 switches the Animator off and spins.
ENTRANCE = {"type": "Animator", "stateLength": 0.5, "keys": [
    {"t": 0.0, "scale": [0.55, 0.55, 0.55]},
    {"t": 0.22, "scale": [1.12, 1.12, 1.12]},
    {"t": 0.38, "scale": [0.96, 0.96, 0.96]},
    {"t": 0.5, "scale": [1, 1, 1]},
]}


# How a top moves once hit. The forces are the game's; what the material adds is how far a
# hit carries: on a slippery floor with some drag a base hit (3.12) slides about 1.6 units,
# twice the 0.8 of plain 0.6 friction, while the impact skill's 6 carries 3.4 instead of 3.0.
# Drag more than friction keeps strong hits from growing with the square of their force.
# Every top weighs and slides the same, so only the shop table sets how strong a top is.
TOP_BODY = {"type": "Rigidbody", "mass": 1, "drag": 1.45, "angularDrag": 0.05}
TOP_FRICTION = 0.05
FLOOR_FRICTION = 0.05


def top_prefab(number, colour):
    # RotateVector3 turns its object about its own x axis; the Spin node lays that axis along
    # world up, and Model turns the geometry back upright.
    model = node("Model", rotation=(0, 0, -90), children=TOP_SHAPES[number - 1](colour))
    spin = node("Spin", rotation=(0, 0, 90), components=[
        ENTRANCE, {"type": "RotateVector3", "animator": "Spin"}], children=[model])
    # The sphere the game places (centre and radius are the game's), with the top's material.
    sphere = {"type": "SphereCollider", "center": [0, 0.1, 0], "radius": 0.1,
              "friction": TOP_FRICTION, "restitution": 0}
    return node("b%d" % number, components=[
        {"type": "ShadowCaster", "radius": 0.11, "opacity": 0.38}, dict(TOP_BODY), sphere],
        children=[spin])


def top_colours(assets):
    colours = {n: "#" + c for n, c in FALLBACK_COLOURS.items()}
    path = os.path.join(assets, "DataConfigs", "TuoLuoBase.json")
    try:
        with open(path, encoding="utf-8") as f:
            for rec in json.load(f).get("TuoLuoBase", []):
                if rec.get("ID") in colours and isinstance(rec.get("Color"), str):
                    colours[rec["ID"]] = "#" + rec["Color"].lstrip("#").upper()
    except FileNotFoundError:
        print("note: %s missing, using the fallback colours" % path)
    return colours


# ---------------------------------------------------------------------------------------
# Arena. Local units; the game shows it at scale 2 (2.2 in big matches). The floor's
# surface is local y = 0, so it stays at world y = 0 whatever the scale.

FLOOR_RADIUS = 1.5
WALL_THICKNESS = 0.08
WALL_HEIGHT = 0.2
WALL_SEGMENTS = 12
WALL_GAP = 0.2
GROUND_Y = -1.0
PADS = [(-0.95, 0.35), (0.95, -0.35)]
PAD_RADIUS = 0.13
FLOOR_STEPS = ["#9FD8F5", "#B8E2F8", "#D2EDFB", "#EAF6FF"]  # rim -> centre
WALL = "#FF7A45"
GROUND = "#1B2440"


def wall_segment(index, angle):
    r = FLOOR_RADIUS - WALL_THICKNESS / 2
    length = 2 * r * math.sin(math.radians(180.0 / WALL_SEGMENTS)) - WALL_GAP
    h = WALL_HEIGHT
    stripes = [mesh("Stripe%d" % (i + 1), "box", WHITE, (x, h / 2, 0),
                    (0.045, h + 0.002, WALL_THICKNESS + 0.008))
               for i, x in enumerate((-length / 4, length / 4))]
    return node("Wall%d" % (index + 1), yaw((0, 0, r), angle), (0, angle, 0), children=[
        mesh("Block", "box", WALL, (0, h / 2, 0), (length, h, WALL_THICKNESS),
             extra=[{"type": "BoxCollider"}], tag="weiqiang"),
        mesh("Top", "box", WHITE, (0, h + 0.008, 0), (length + 0.006, 0.016, WALL_THICKNESS + 0.01)),
    ] + stripes)


def spring_pad(index, x, z):
    pulse = {"type": "Animator", "loop": True, "stateLength": 1.0, "keys": [
        {"t": 0.0, "scale": [0.32, 0.5, 0.32]},
        {"t": 0.5, "scale": [0.37, 0.5, 0.37]},
        {"t": 1.0, "scale": [0.32, 0.5, 0.32]},
    ]}
    sparkle = {"type": "ParticleSystem", "loop": True, "duration": 1, "rate": 7,
               "lifetime": [0.5, 0.9], "speed": [0.15, 0.3], "shape": "ring", "radius": 0.1,
               "velocity": [0, 0.35, 0], "startSize": 0.035, "endSize": 0.01,
               "startColor": "#FFF3A0", "endColor": "#FFD23F00", "maxParticles": 24}
    return node("Pad%d" % (index + 1), (x, 0, z), children=[
        mesh("Base", "cylinder", "#FFFFFF", (0, 0.006, 0), (0.3, 0.012, 0.3)),
        mesh("Plate", "cylinder", "#FF4D6D", (0, 0.014, 0), (0.2, 0.008, 0.2)),
        mesh("Coil1", "torus", "#B0BEC5", (0, 0.02, 0), (0.17, 0.15, 0.17)),
        mesh("Coil2", "torus", "#CFD8DC", (0, 0.03, 0), (0.14, 0.15, 0.14)),
        mesh("Glow", "torus", "#FFD23F", (0, 0.014, 0), (0.32, 0.5, 0.32), emissive=0.85,
             extra=[pulse]),
        node("Sparkles", (0, 0.02, 0), components=[sparkle]),
        node("Trigger", components=[{"type": "CylinderCollider", "isTrigger": True,
                                     "radius": PAD_RADIUS, "height": 0.14,
                                     "center": [0, 0.07, 0]}]),
    ])


def lamp(index, angle):
    x, _, z = yaw((0, 0, 1.9), angle)
    top = 0.34
    return node("Lamp%d" % (index + 1), (x, 0, z), children=[
        mesh("Pole", "cylinder", "#ECEFF1", (0, (GROUND_Y + top) / 2, 0),
             (0.035, top - GROUND_Y, 0.035)),
        mesh("Bulb", "sphere", "#FFF1B8", (0, top + 0.05, 0), (0.12, 0.12, 0.12), emissive=1.0),
        mesh("Shade", "cone", WALL, (0, top + 0.13, 0), (0.14, 0.07, 0.14)),
    ])


def arena():
    discs = []
    for i, colour in enumerate(FLOOR_STEPS):
        d = 2 * FLOOR_RADIUS * (1 - 0.22 * i)
        discs.append(mesh("Disc%d" % (i + 1), "disc", colour, (0, 0.001 * (i + 1), 0), (d, 1, d)))
    # A thin white ring with a teal dot: marks the centre without hiding a top standing on it.
    emblem = [
        mesh("Emblem", "disc", WHITE, (0, 0.006, 0), (0.5, 1, 0.5)),
        mesh("EmblemInner", "disc", FLOOR_STEPS[-1], (0, 0.007, 0), (0.43, 1, 0.43)),
        mesh("EmblemDot", "disc", "#2EC4B6", (0, 0.008, 0), (0.08, 1, 0.08)),
    ]
    floor = node("Floor", components=[
        {"type": "CylinderCollider", "radius": FLOOR_RADIUS, "height": 0.5,
         "center": [0, -0.25, 0], "friction": FLOOR_FRICTION}], children=[
        mesh("Slab", "cylinder", "#7CC4E8", (0, -0.25, 0), (2 * FLOOR_RADIUS, 0.5, 2 * FLOOR_RADIUS)),
        mesh("Lip", "cylinder", WHITE, (0, -0.045, 0),
             (2 * FLOOR_RADIUS + 0.14, 0.08, 2 * FLOOR_RADIUS + 0.14)),
        mesh("Pedestal", "cone", "#4F8FC0", (0, -0.75, 0), (2.4, 0.5, 2.4), (180, 0, 0)),
    ] + discs + emblem)
    walls = node("Walls", children=[
        wall_segment(i, a) for i, a in enumerate(around(WALL_SEGMENTS, 180.0 / WALL_SEGMENTS))])
    pads = node("Pads", children=[spring_pad(i, x, z) for i, (x, z) in enumerate(PADS)])
    ground = node("Outside", children=[
        mesh("Ground", "box", GROUND, (0, GROUND_Y - 0.05, 0), (30, 0.1, 30),
             extra=[{"type": "BoxCollider"}], tag="plane"),
    ] + [mesh("Patch%d" % (i + 1), "disc", c, (x, GROUND_Y + 0.002, z), (d, 1, d))
         for i, (x, z, d, c) in enumerate([
             (3.2, 2.4, 1.6, "#222D50"), (-3.6, 1.2, 2.2, "#1F2948"), (2.6, -3.0, 1.9, "#222D50"),
             (-2.4, -3.4, 1.4, "#26325A"), (0.4, 4.2, 2.6, "#1F2948"), (-4.6, -1.0, 1.2, "#26325A")])])
    # Two lamps frame the far wall in the home view; the other two light the near corners.
    lamps = node("Lamps", children=[lamp(i, a) for i, a in enumerate((20, 340, 135, 225))])
    return node("Scene1", scale=(2, 2, 2), children=[floor, walls, pads, ground, lamps])


# ---------------------------------------------------------------------------------------
# Burst effects. Particles are drawn additively, so over the near-white floor they all but
# vanish; each effect therefore pairs its particle system (what the game plays again) with
# small glowing meshes moved by animation players, which read on any background. Meshes
# end at scale 0, so a finished effect leaves nothing behind.

def k(t, position=None, scale=None, rotation=None):
    key = {"t": round(t, 4)}
    if position is not None:
        key["position"] = r6(position)
    if rotation is not None:
        key["rotation"] = r6(rotation)
    if scale is not None:
        key["scale"] = r6([scale] * 3 if isinstance(scale, (int, float)) else scale)
    return key


def animated(name, primitive, colour, keys, emissive=1.0, loop=False, length=None):
    first = keys[0]
    sc = first.get("scale", [1, 1, 1])
    anim = {"type": "Animator", "keys": keys}
    if loop:
        anim["loop"] = True
    if length is not None:
        anim["stateLength"] = length
    return mesh(name, primitive, colour, first.get("position", (0, 0, 0)), sc,
                first.get("rotation", (0, 0, 0)), emissive=emissive, extra=[anim])


def particles(**fields):
    ps = {"type": "ParticleSystem"}
    ps.update(fields)
    return ps


def fx_sparks():
    shards = []
    colours = ["#FFD23F", "#FF8F00", "#FFF2A8"]
    for i in range(9):
        a = 360.0 * i / 9 + (17 if i % 2 else 0)
        reach = 0.3 + 0.06 * (i % 3)
        end = yaw((reach, 0.08 + 0.05 * ((i * 5) % 3), 0), a)
        life = 0.2 + 0.03 * (i % 4)
        shards.append(animated("Shard%d" % (i + 1), "sphere", colours[i % 3], [
            k(0, (0, 0, 0), 0.05), k(life * 0.5, tuple(v * 0.7 for v in end), 0.04),
            k(life, end, 0)]))
    flash = animated("Flash", "sphere", "#FFF6C0CC", [k(0, scale=0.08), k(0.05, scale=0.24),
                                                       k(0.13, scale=0)])
    # Alpha-blended and saturated: additive light washes out to white on the bright floor.
    return node("pengzhuang_huohua", components=[particles(
        duration=0.3, loop=False, rate=0, burst=26, lifetime=[0.12, 0.3], speed=[1.2, 2.6],
        shape="point", gravity=0.6, startSize=0.07, endSize=0.03, startColor="#FFB81C",
        endColor="#FF5A0040", maxParticles=32, blend="alpha")], children=[flash] + shards)


def fx_entrance():
    # Top-local units: a child of the top, at scale 3 on the home screen and 1.5 in a match.
    wave = animated("Wave", "torus", "#BFF6FFCC", [
        k(0, (0, 0.02, 0), (0.1, 0.3, 0.1)), k(0.35, (0, 0.02, 0), (0.46, 0.3, 0.46)),
        k(0.36, (0, 0.02, 0), 0)])
    glints = []
    for i in range(8):
        a = 45.0 * i
        start = yaw((0.08, 0.02, 0), a)
        end = yaw((0.22, 0.1 + 0.03 * (i % 2), 0), a + 25)
        delay = 0.04 * (i % 3)
        glints.append(animated("Glint%d" % (i + 1), "sphere", WHITE if i % 2 else "#9FF0FF", [
            k(0, start, 0), k(delay, start, 0.035), k(delay + 0.4, end, 0)]))
    sparkles = node("Sparkles", (0, 0.02, 0), components=[particles(
        duration=0.5, loop=False, rate=40, burst=6, lifetime=[0.4, 0.7], speed=[0.2, 0.4],
        shape="cone", coneAngle=20, radius=0.09, startSize=0.028, endSize=0.008,
        startColor="#FFFFFF", endColor="#7FD3FF00", worldSpace=False, maxParticles=40)])
    # It leaves once played, so a level-up later in the match shows its own effect.
    return node("chuchang", components=[{"type": "DestroyAfter", "seconds": 1.2}, particles(
        duration=0.7, loop=False, rate=0, burst=36, lifetime=[0.45, 0.75], speed=[0.35, 0.6],
        shape="ring", radius=0.08, velocity=[0, 0.08, 0], startSize=0.035, endSize=0.012,
        startColor="#E8FFFF", endColor="#4DE8FF00", worldSpace=False, maxParticles=48)],
        children=[wave, sparkles] + glints)


def circle_keys(radius, factor, y, period=0.5, steps=12):
    return [k(period * i / steps, (factor * radius * math.cos(2 * math.pi * i / steps), y,
                                   -factor * radius * math.sin(2 * math.pi * i / steps)))
            for i in range(steps + 1)]


def fx_level_up():
    # The root itself circles the axis and trails its particles: replaying the root's
    # particle system on a later level-up draws the spiral again. Children that must stay
    # centred undo the root's circle with the opposite keys.
    r = 0.1

    def arm(start, end, size):
        return particles(duration=1.0, loop=False, rate=60, lifetime=[0.7, 0.9], speed=[0, 0.02],
                         shape="point", velocity=[0, 0.32, 0], startSize=size, endSize=size * 0.3,
                         startColor=start, endColor=end, worldSpace=True, maxParticles=64)

    def circling(factor, y):
        return {"type": "Animator", "loop": True, "stateLength": 0.5,
                "keys": circle_keys(r, factor, y)}

    helix = []
    for i in range(10):
        delay = 0.07 * i
        a0 = 36.0 * i
        keys = [k(0, yaw((r, 0, 0), a0), 0)]
        for j in range(6):
            t = j / 5
            keys.append(k(delay + 0.6 * t, yaw((r * (1 - 0.3 * t), 0.03 + 0.25 * t, 0), a0 + 240 * t),
                          0.04 * (1 - t) if j else 0.04))
        helix.append(animated("Spark%d" % (i + 1), "sphere", GOLD if i % 2 else "#FFE27A", keys))
    return node("shengji_li", components=[circling(1, 0.01), arm("#FFC107", "#FF8F0000", 0.042)],
                children=[
                    node("Arm2", components=[circling(-2, 0), arm("#FFF3A0", "#FFC10700", 0.034)]),
                    node("Burst", components=[circling(-1, -0.01), particles(
                        duration=1.1, loop=False, rate=0, burst=28, lifetime=[0.35, 0.6],
                        speed=[0.25, 0.4], shape="ring", radius=0.09, velocity=[0, 0.05, 0],
                        startSize=0.04, endSize=0.01, startColor="#FFE27A", endColor="#FF8F0000",
                        worldSpace=False, maxParticles=40)]),
                    node("Helix", components=[circling(-1, -0.01)], children=helix),
                ])


def fx_victory():
    # World units (the effect is made unparented). Confetti rains round the spot for as
    # long as the effect lives; each piece starts at its own height so the rain is even.
    palette = ["#FFD23F", "#FF4D6D", "#2EC4B6", "#8E5CFF", "#7FD3FF", WHITE]
    height = 1.6
    pieces = []
    for i in range(18):
        a = (137.5 * i) % 360
        x, _, z = yaw((0.15 + 0.6 * ((i * 7) % 10) / 10, 0, 0), a)
        fall = 1.7 + 0.1 * (i % 6)
        f = ((i * 5) % 18) / 18
        y0 = height * (1 - f)
        t1 = fall * (1 - f)
        drift = yaw((0.12, 0, 0), a + 90)
        keys = [k(0, (x, y0, z)), k(t1, (x + drift[0], 0, z + drift[2])),
                k(t1 + 0.001, (x - drift[0], height, z - drift[2])), k(fall, (x, y0, z))]
        spins = [k(fall * j / 3, rotation=(120 * j, 60 * j, 30 * j)) for j in range(4)]
        merged = sorted(keys + spins, key=lambda q: q["t"])
        piece = mesh("Piece%d" % (i + 1), "box", palette[i % len(palette)], (x, y0, z),
                     (0.06, 0.012, 0.04), emissive=0.35,
                     extra=[{"type": "Animator", "loop": True, "stateLength": fall,
                             "keys": merged}])
        pieces.append(piece)
    # No key sets the scale, so each piece keeps its size while it falls and spins.
    # Coloured confetti keeps its colour on the bright floor only alpha-blended; the white
    # stars stay additive glints.
    return node("shengli", components=[particles(
        duration=1.5, loop=False, rate=45, burst=40, lifetime=[1.2, 2.2], speed=[1.2, 2.2],
        shape="cone", coneAngle=35, radius=0.1, gravity=0.22, startSize=0.075, endSize=0.05,
        startColor="#FFD23F", endColor="#FF4D6D33", maxParticles=160, blend="alpha")], children=[
        node("Streamers", components=[particles(
            duration=1.5, loop=False, rate=30, burst=24, lifetime=[1.2, 2.0], speed=[1.0, 2.0],
            shape="cone", coneAngle=40, radius=0.1, gravity=0.2, startSize=0.07, endSize=0.045,
            startColor="#2EC4B6", endColor="#8E5CFF33", maxParticles=100, blend="alpha")]),
        node("Stars", components=[particles(
            duration=0.6, loop=False, rate=0, burst=30, lifetime=[0.5, 0.9], speed=[0.8, 1.6],
            shape="sphere", radius=0.05, startSize=0.05, endSize=0.01, startColor="#FFFFFF",
            endColor="#FFC10700", maxParticles=30)]),
        node("Confetti", children=pieces)])



def write(path, tree):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    text = json.dumps(tree, indent=1, ensure_ascii=False)
    # Vectors and colours on one line each, so a prefab reads as a list of parts.
    text = re.sub(r"\[\s+([-0-9.,\s]+?)\s+\]",
                  lambda m: "[" + ", ".join(v.strip() for v in m.group(1).split(",")) + "]", text)
    with open(path, "w", encoding="utf-8") as f:
        f.write(text + "\n")


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    assets = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "..", "assets")
    colours = top_colours(assets)
    for n in range(1, 11):
        write(os.path.join(assets, "Tuoluo_prefab", "b%d.json" % n), top_prefab(n, colours[n]))
    write(os.path.join(assets, "Scene_prefab", "Scene1.json"), arena())
    for name, make in (("chuchang", fx_entrance), ("shengji_li", fx_level_up),
                       ("pengzhuang_huohua", fx_sparks), ("shengli", fx_victory)):
        write(os.path.join(assets, "Effect", name + ".json"), make())


if __name__ == "__main__":
    main()
