#!/usr/bin/env python3
"""Writes the game's zone and building templates (assets/templates/zones/, assets/templates/buildings/).

A zone is one stretch of the world, 620 units long, spawned with its origin on the z axis:

  z -345 .. -30   the runway: pickups along lines the player can steer into, obstacles to avoid
  z  -40          the launch point (a scene object, not part of the zone)
  z  -30 .. 50    the "Board": a platform carrying the field of breakable blocks and the king

The player starts each zone at z -332.7; the flight from the launch point lands at the start of the
next zone's runway (its z -332.7, which is 287.3 before the world moves back by 620).

The committed JSON is what the game loads; edit the zone table below and run this script again
(python3 tools/make-zones.py) to regenerate it.
"""

import json
import math
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "templates")

RUNWAY_START, RUNWAY_END = -345.0, -30.0
RUNWAY_HALF_WIDTH = 16.0
BOARD_START, BOARD_END = -30.0, 44.0
BOARD_HALF_WIDTH = 15.0
BLOCK = 2.5          # edge of a block
PICKUP_Y = 0.75      # the height at which balls roll
TARGET_LAYER = 11    # targets stand on layer 11 (9 while the player flies; the code switches them)


def r(v):
    return round(v, 3)


# ------------------------------------------------------------------------------------------------------
# Pieces

def pickup(name, x, z, explosive=False):
    return {
        "name": name,
        "tag": "Pickup Explosive" if explosive else "Pickup",
        "position": [r(x), PICKUP_Y, r(z)],
        "components": [{"type": "SphereCollider", "radius": 0.9, "isTrigger": True}],
        "children": [{"name": "Mesh", "scale": [1.2, 1.2, 1.2],
                      "components": [{"type": "MeshRenderer", "_mesh": "Sphere", "_material": "Ball Normal"}]}],
    }


def obstacle(name, x, z, width, height=1.6, depth=1.6):
    return {
        "name": name,
        "layer": 10,
        "position": [r(x), r(height / 2), r(z)],
        "scale": [r(width), r(height), r(depth)],
        "components": [{"type": "BoxCollider", "isTrigger": True},
                       {"type": "Obstacle"},
                       {"type": "MeshRenderer", "_mesh": "Box", "_material": "Obstacle"}],
    }


def block(name, x, y, z, mass, material="Block"):
    return {
        "name": name,
        "layer": TARGET_LAYER,
        "position": [r(x), r(y), r(z)],
        "scale": [BLOCK, BLOCK, BLOCK],
        "components": [{"type": "Rigidbody", "mass": mass, "isKinematic": True},
                       {"type": "BoxCollider", "friction": 0.7},
                       {"type": "TargetObject"},
                       {"type": "MeshRenderer", "_mesh": "Box", "_material": material}],
    }


def king(x, y, z):
    """The king; y is the height of the surface it stands on."""
    return {
        "name": "King",
        "layer": TARGET_LAYER,
        "position": [r(x), r(y + 1.6), r(z)],
        "components": [{"type": "Rigidbody", "mass": 2, "isKinematic": True},
                       {"type": "BoxCollider", "size": [1.6, 3.2, 1.6], "friction": 0.7},
                       {"type": "TargetObject", "_isKing": True, "_deathImpact": 30}],
        "children": [
            {"name": "Robe", "position": [0, -0.5, 0], "scale": [1.6, 1.1, 1.6],
             "components": [{"type": "MeshRenderer", "_mesh": "Cylinder", "_material": "King"}]},
            {"name": "Head", "position": [0, 0.95, 0], "scale": [1.1, 1.1, 1.1],
             "components": [{"type": "MeshRenderer", "_mesh": "Sphere", "_material": "King Head"}]},
            {"name": "Crown", "position": [0, 1.55, 0], "scale": [1.0, 0.3, 1.0],
             "components": [{"type": "MeshRenderer", "_mesh": "Cylinder", "_material": "Crown"}]},
        ] + [crown_point(i) for i in range(5)],
    }


def crown_point(i):
    """One of the five points standing up from the king's crown band."""
    angle = 2 * math.pi * i / 5
    return {"name": "Crown Point %d" % i,
            "position": [r(0.42 * math.sin(angle)), 1.9, r(0.42 * math.cos(angle))],
            "rotation": [0, r(math.degrees(angle)), 45], "scale": [0.28, 0.28, 0.12],
            "components": [{"type": "MeshRenderer", "_mesh": "Box", "_material": "Crown"}]}


# ------------------------------------------------------------------------------------------------------
# Patterns of pickups (lists of (x, z))

def line(x, z0, z1, step=5.0):
    n = int(abs(z1 - z0) // step) + 1
    return [(x, z0 + i * step) for i in range(n)]


def diagonal(x0, x1, z0, z1, step=5.0):
    n = int(abs(z1 - z0) // step) + 1
    return [(x0 + (x1 - x0) * i / max(n - 1, 1), z0 + i * step) for i in range(n)]


def wave(amplitude, period, z0, z1, step=5.0, phase=0.0):
    n = int(abs(z1 - z0) // step) + 1
    return [(amplitude * math.sin(phase + 2 * math.pi * (i * step) / period), z0 + i * step) for i in range(n)]


def cluster(x, z, count=4, spacing=2.2):
    """A small square cluster: a reward for steering to one spot."""
    side = int(math.ceil(math.sqrt(count)))
    out = []
    for i in range(count):
        out.append((x + (i % side - (side - 1) / 2) * spacing, z + (i // side) * spacing))
    return out


# ------------------------------------------------------------------------------------------------------
# Patterns of blocks (lists of (x, y, z) centres)

def wall(x0, z, width_blocks, height_blocks):
    return [(x0 + i * BLOCK, BLOCK / 2 + j * BLOCK, z) for j in range(height_blocks) for i in range(width_blocks)]


def tower(x, z, height_blocks):
    return [(x, BLOCK / 2 + j * BLOCK, z) for j in range(height_blocks)]


def pyramid(x, z, base):
    out = []
    for level in range(base):
        count = base - level
        for i in range(count):
            out.append((x + (i - (count - 1) / 2) * BLOCK, BLOCK / 2 + level * BLOCK, z))
    return out


def ring(x, z, radius_blocks, height_blocks):
    """A square ring of walls around (x, z), open at the back."""
    out = []
    n = radius_blocks
    for j in range(height_blocks):
        y = BLOCK / 2 + j * BLOCK
        for i in range(-n, n + 1):
            out.append((x + i * BLOCK, y, z - n * BLOCK))          # front
        for k in range(-n + 1, n + 1):
            out.append((x - n * BLOCK, y, z + k * BLOCK))          # left
            out.append((x + n * BLOCK, y, z + k * BLOCK))          # right
    return out


# ------------------------------------------------------------------------------------------------------
# The zones

def zone(number, title, pickups, explosive, obstacles, blocks, king_at, mass):
    """pickups: (x, z) of normal pickups; explosive: (x, z) of explosive ones; obstacles: (x, z, width);
    blocks: (x, y, z) centres; king_at: (x, height of what it stands on, z). A king given height 0 gets
    a pedestal block: standing on the Board itself, the first touch would topple it."""
    name = "Zone %02d %s" % (number, title)
    # Pickups inside an obstacle could only be had by losing the ball: leave them out.
    def clear(p):
        return all(abs(p[0] - ox) > ow / 2 + 1.5 or abs(p[1] - oz) > 2.5 for ox, oz, ow in obstacles)
    pickups = [p for p in pickups if clear(p)]
    explosive = [p for p in explosive if clear(p)]
    children = [
        {"name": "Runway", "position": [0, -0.5, (RUNWAY_START + RUNWAY_END) / 2],
         "scale": [2 * RUNWAY_HALF_WIDTH, 1, RUNWAY_END - RUNWAY_START],
         "components": [{"type": "BoxCollider", "friction": 0.4},
                        {"type": "MeshRenderer", "_mesh": "Box", "_material": "Runway"}]},
        {"name": "Rail Left", "position": [-RUNWAY_HALF_WIDTH - 0.5, 0.3, (RUNWAY_START + RUNWAY_END) / 2],
         "scale": [1, 0.6, RUNWAY_END - RUNWAY_START],
         "components": [{"type": "MeshRenderer", "_mesh": "Box", "_material": "Rail"}]},
        {"name": "Rail Right", "position": [RUNWAY_HALF_WIDTH + 0.5, 0.3, (RUNWAY_START + RUNWAY_END) / 2],
         "scale": [1, 0.6, RUNWAY_END - RUNWAY_START],
         "components": [{"type": "MeshRenderer", "_mesh": "Box", "_material": "Rail"}]},
        {"name": "Board", "tag": "Board", "position": [0, -0.5, (BOARD_START + BOARD_END) / 2],
         "scale": [2 * BOARD_HALF_WIDTH, 1, BOARD_END - BOARD_START],
         "components": [{"type": "BoxCollider", "friction": 0.8},
                        {"type": "MeshRenderer", "_mesh": "Box", "_material": "Board"}]},
    ]
    items = [pickup("Pickup %d" % i, x, z) for i, (x, z) in enumerate(pickups)]
    items += [pickup("Explosive %d" % i, x, z, True) for i, (x, z) in enumerate(explosive)]
    children.append({"name": "Pickups", "children": items})
    children.append({"name": "Obstacles",
                     "children": [obstacle("Obstacle %d" % i, x, z, w) for i, (x, z, w) in enumerate(obstacles)]})
    field = [block("Block %d" % i, x, y, z, mass) for i, (x, y, z) in enumerate(blocks)]
    kx, ky, kz = king_at
    if ky == 0:
        field.append(block("Pedestal", kx, BLOCK / 2, kz, mass, "Pedestal"))
        ky = BLOCK
    field.append(king(kx, ky, kz))
    children.append({"name": "Field", "children": field})

    for x, z in pickups + explosive:
        assert abs(x) <= 14.0 and RUNWAY_START + 12 < z < RUNWAY_END - 15, (name, x, z)
    for x, z, w in obstacles:
        assert abs(x) + w / 2 <= RUNWAY_HALF_WIDTH and -305 <= z <= -50, (name, x, z)
    for x, y, z in blocks:
        assert abs(x) < BOARD_HALF_WIDTH and BOARD_START < z < BOARD_END, (name, x, z)

    template = {
        "name": name,
        "components": [{"type": "Zone", "_meshRenderers": [name + "/Rail Left", name + "/Rail Right",
                                                           name + "/Board"]}],
        "children": children,
    }
    stats = (len(pickups), len(explosive), len(obstacles), len(blocks))
    return "zone_%02d_%s.json" % (number, title.lower().replace(" ", "_")), template, stats


def gate(z, gap_x, gap=6.0):
    """A barrier across the runway with one gap centred on gap_x."""
    left_edge, right_edge = gap_x - gap / 2, gap_x + gap / 2
    out = []
    if left_edge > -RUNWAY_HALF_WIDTH + 0.5:
        w = left_edge + RUNWAY_HALF_WIDTH
        out.append((-RUNWAY_HALF_WIDTH + w / 2, z, w))
    if right_edge < RUNWAY_HALF_WIDTH - 0.5:
        w = RUNWAY_HALF_WIDTH - right_edge
        out.append((RUNWAY_HALF_WIDTH - w / 2, z, w))
    return out


def make_zones():
    # The shots cross the Board at a height of about 3 (near the launch point) to 5 (at its far end):
    # the second layer of blocks (2.5 to 5) stands in the line of fire, and so does a king on its
    # pedestal. Blocks stay where they are until something touches them, so a wall shot through keeps
    # its upper layers in the air: walls are two layers high, and kings never stand on top of a pile.
    zones = []
    # Level 1 (one zone): straight ahead, nothing to avoid, a low wall before the king.
    zones.append(zone(1, "First Steps",
                      line(0, -320, -170, 6) + line(0, -150, -60, 6),
                      [],
                      [],
                      wall(-2.5, 10, 3, 2),
                      (0, 0, 22), 2))

    # Level 2: learning to steer and to aim.
    zones.append(zone(2, "Slalom",
                      wave(9, 90, -320, -70, 5),
                      [(0, -200)],
                      [(-9, -280, 8), (9, -235, 8), (-9, -190, 8), (9, -145, 8), (-9, -100, 8)],
                      pyramid(0, 12, 5),
                      (0, 0, 26), 2))
    zones.append(zone(3, "Twin Lanes",
                      line(-8, -320, -80, 6) + line(8, -300, -80, 10),
                      [(8, -250), (8, -150)],
                      [(0, z, 5) for z in range(-290, -60, 40)],
                      wall(-3.75, 6, 4, 2) + wall(4.5, 16, 3, 2),
                      (7, 0, 28), 3))
    zones.append(zone(4, "Pyramid",
                      diagonal(-12, 12, -320, -220, 5) + diagonal(12, -12, -200, -100, 5) + cluster(0, -85, 6),
                      [(0, -160)],
                      gate(-240, 0, 7) + gate(-150, -8, 7),
                      pyramid(0, 14, 6),
                      (0, 0, 27), 3))

    # Level 3: gates and walls.
    zones.append(zone(5, "Gates",
                      line(-6, -320, -280, 5) + cluster(-6, -262, 4) + line(6, -245, -200, 5)
                      + cluster(6, -182, 4) + line(0, -165, -70, 5),
                      [(-6, -258), (6, -178)],
                      gate(-270, -6) + gate(-190, 6) + gate(-110, 0, 5),
                      wall(-5, 6, 5, 2) + wall(-5, 14, 5, 2),
                      (0, 0, 26), 4))
    zones.append(zone(6, "Castle",
                      wave(6, 60, -320, -200, 4) + line(-11, -190, -120, 6) + line(11, -190, -120, 6)
                      + line(0, -110, -60, 5),
                      [(-11, -150), (11, -150), (0, -90)],
                      [(0, -180, 12), (-6, -95, 4), (6, -95, 4)],
                      ring(0, 26, 3, 2),
                      (0, 0, 26), 4))
    zones.append(zone(7, "Towers",
                      diagonal(10, -10, -320, -240, 5) + wave(10, 120, -230, -70, 5, math.pi / 2),
                      [(-10, -250), (0, -120)],
                      gate(-260, 10, 6) + gate(-170, -10, 6) + [(0, -120, 6)],
                      tower(-8, 14, 3) + tower(-5.5, 14, 3) + tower(-10.5, 14, 3) + tower(2, 10, 3)
                      + tower(8, 18, 3) + tower(-8, 36, 2),
                      (-8, 0, 30), 3))

    # Level 4: the gauntlet.
    zones.append(zone(8, "Gauntlet",
                      wave(11, 50, -320, -70, 4),
                      [(0, -300), (0, -180), (0, -90)],
                      [(x, z, 4) for i, z in enumerate(range(-290, -60, 25)) for x in ((-6, 6) if i % 2 else (0,))],
                      wall(-7.5, 6, 7, 2) + pyramid(0, 20, 4),
                      (0, 0, 32), 3))
    zones.append(zone(9, "Fortress",
                      line(-12, -320, -240, 5) + diagonal(-12, 12, -235, -160, 5) + line(12, -155, -80, 5),
                      [(-12, -300), (-12, -260), (12, -120), (12, -90)],
                      gate(-230, -12, 6) + gate(-150, 12, 6) + [(0, -75, 10)],
                      wall(-7.5, 4, 7, 3) + wall(-5, 11, 5, 2) + ring(0, 30, 2, 2),
                      (0, 0, 30), 5))
    zones.append(zone(10, "Crown",
                      cluster(-8, -315, 6) + wave(12, 140, -300, -80, 4) + cluster(8, -80, 6),
                      [(0, -250), (0, -200), (0, -150)],
                      gate(-280, 0, 6) + gate(-220, 9, 6) + gate(-160, -9, 6) + gate(-100, 0, 6),
                      wall(-5, 8, 5, 2) + wall(0, 16, 4, 2) + tower(-3, 28, 3) + tower(13, 28, 3)
                      + wall(-8.75, 38, 8, 2),
                      (5, 0, 30), 4))
    return zones


# ------------------------------------------------------------------------------------------------------
# Buildings: scenery beside the zone, without colliders

def building(name, x, z, w, h, d, material):
    return {"name": name, "position": [r(x), r(h / 2 - 6), r(z)], "scale": [r(w), r(h), r(d)],
            "components": [{"type": "MeshRenderer", "_mesh": "Box", "_material": material}]}


def make_buildings():
    out = []
    layouts = {
        "city_towers": [(-40, -250, 12, 60, 12), (45, -180, 14, 80, 14), (-55, -60, 16, 45, 16),
                        (50, 40, 12, 70, 12), (-45, 150, 14, 90, 14), (40, 260, 12, 55, 12)],
        "city_blocks": [(-35, -290, 20, 30, 30), (38, -220, 18, 40, 24), (-42, -120, 24, 35, 28),
                        (40, -20, 20, 50, 20), (-38, 90, 22, 28, 30), (44, 200, 18, 45, 26)],
        "city_spires": [(-32, -260, 8, 95, 8), (36, -200, 10, 60, 10), (-48, -100, 8, 110, 8),
                        (34, 10, 8, 85, 8), (-40, 120, 10, 70, 10), (52, 230, 8, 100, 8)],
    }
    materials = ["Building Light", "Building Dark"]
    for title, boxes in layouts.items():
        children = [building("Building %d" % i, x, z, w, h, d, materials[i % 2])
                    for i, (x, z, w, h, d) in enumerate(boxes)]
        out.append(("%s.json" % title, {"name": title.replace("_", " ").title(), "children": children}))
    return out


def write(folder, file_name, template):
    path = os.path.join(ROOT, folder, file_name)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        json.dump(template, f, indent=1)
        f.write("\n")
    return path


def main():
    print("%-34s %8s %10s %10s %7s" % ("zone", "pickups", "explosive", "obstacles", "blocks"))
    for file_name, template, stats in make_zones():
        write("zones", file_name, template)
        print("%-34s %8d %10d %10d %7d" % ((file_name,) + stats))
    for file_name, template in make_buildings():
        write("buildings", file_name, template)


if __name__ == "__main__":
    main()
