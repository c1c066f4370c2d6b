#!/usr/bin/env python3
"""Writes the ten top prefabs and the arena prefab from engine primitives.

    tools/prefabgen/prefabgen.py [ASSETS_DIR]      (default: the repository's assets/)

The output is committed; run this again after changing a shape or a colour. Top colours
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
    spots = [(0.062, 0.152, 0.0, 0.032), (0.03, 0.163, 140.0, 0.026), (0.07, 0.138, 250.0, 0.028)]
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
        mesh("Under", "cone", shade(c, 0.75), (0, 0.06, 0), (0.16, 0.05, 0.16), (180, 0, 0)),
        mesh("Body", "cylinder", c, (0, 0.1, 0), (0.21, 0.035, 0.21)),
        ring(INK, 0.1, outer=0.108, thickness=0.25),
        mesh("Dome", "sphere", CAP, (0, 0.12, 0), (0.09, 0.06, 0.09)),
        mesh("Knob", "cylinder", shade(c, 0.8), (0, 0.16, 0), (0.02, 0.04, 0.02)),
    ] + [mesh("Bump%d" % (i + 1), "sphere", b, yaw((0.08, 0.12, 0), a), (0.026, 0.02, 0.026))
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
        ring(GOLD, 0.12, outer=0.098),
        mesh("Cap", "sphere", CAP, (0, 0.16, 0), (0.08, 0.05, 0.08)),
        mesh("Gem", "sphere", GOLD, (0, 0.184, 0), (0.03, 0.03, 0.03)),
        mesh("Stripe", "box", stripe_colour(c), (0.062, 0.153, 0), (0.03, 0.006, 0.018)),
    ] + blades(2, shade(c, 1.4), 0.085, 0.13, 0.06, 0.036, 22)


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
    ] + spikes_out(4, shade(c, 1.45), 0.085, 0.115, 0.03) + [
        # One gold spike so the spin reads even from straight above.
        mesh("SpikeGold", "cone", GOLD, yaw((0.1, 0.115, 0), 90), (0.032, 0.032, 0.032), (0, 90, -90)),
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


def top_prefab(number, colour):
    # RotateVector3 turns its object about its own x axis; the Spin node lays that axis along
    # world up, and Model turns the geometry back upright.
    model = node("Model", rotation=(0, 0, -90), children=TOP_SHAPES[number - 1](colour))
    spin = node("Spin", rotation=(0, 0, 90), components=[
        ENTRANCE, {"type": "RotateVector3", "animator": "Spin"}], children=[model])
    return node("b%d" % number, components=[
        {"type": "ShadowCaster", "radius": 0.11, "opacity": 0.38}], children=[spin])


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
    emblem = [
        mesh("Emblem", "disc", WHITE, (0, 0.006, 0), (0.44, 1, 0.44)),
        mesh("EmblemInner", "disc", "#2EC4B6", (0, 0.007, 0), (0.36, 1, 0.36)),
        mesh("EmblemDot", "disc", WHITE, (0, 0.008, 0), (0.12, 1, 0.12)),
    ]
    floor = node("Floor", components=[
        {"type": "CylinderCollider", "radius": FLOOR_RADIUS, "height": 0.5,
         "center": [0, -0.25, 0]}], children=[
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
    lamps = node("Lamps", children=[lamp(i, a) for i, a in enumerate(around(4, 45))])
    return node("Scene1", scale=(2, 2, 2), children=[floor, walls, pads, ground, lamps])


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


if __name__ == "__main__":
    main()
