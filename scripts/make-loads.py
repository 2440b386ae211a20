#!/usr/bin/env python3
"""Draws the shipped load collection and the generic load picture:

    data/Cartypes/Loads/Loads.xml               the load collection
    data/Cartypes/Loads/Loads/<load>.png        the load seen from the side
    data/Cartypes/Loads/Loads/<load>_t.png      the load seen from above
    data/Cartypes/Loads/generic/bars_red_t.bmp  top picture of loads without one

A load is a car type of a collection under a "Loads" folder; its AAR field
lists the car codes that may carry it. Pictures are drawn on white, the key
colour read from pixel (0, 0). The output is committed, so run this again
after changing it:

    python3 scripts/make-loads.py [data folder]
"""

import os
import random
import sys

from carpictures import Picture, write_collection, write_file

SIDE_W, SIDE_H = 88, 10  # a little shorter than a 552-unit car's picture
TOP_W, TOP_H = 88, 20


def shade(c, d):
    return tuple(max(0, min(254, v + d)) for v in c)


def heap_side(colour, seed):
    """A heap above the car's rim, grainy."""
    p = Picture(SIDE_W, SIDE_H)
    rnd = random.Random(seed)
    for x in range(2, SIDE_W - 2):
        edge = min(x - 2, SIDE_W - 3 - x)
        top = max(1, SIDE_H - 2 - edge // 3)
        for y in range(top, SIDE_H):
            p.dot(x, y, shade(colour, rnd.randint(-18, 18)))
    return p


def heap_top(colour, seed):
    p = Picture(TOP_W, TOP_H)
    rnd = random.Random(seed)
    p.rect(2, 2, TOP_W - 2, TOP_H - 2, colour)
    for _ in range(TOP_W * TOP_H // 3):
        p.dot(rnd.randrange(2, TOP_W - 2), rnd.randrange(2, TOP_H - 2), shade(colour, rnd.randint(-30, 30)))
    p.rect(TOP_W // 4, TOP_H // 2 - 1, 3 * TOP_W // 4, TOP_H // 2 + 1, shade(colour, 25))  # ridge
    return p


def scrap_side():
    p = Picture(SIDE_W, SIDE_H)
    rnd = random.Random(7)
    for _ in range(40):
        x, y = rnd.randrange(2, SIDE_W - 10), rnd.randrange(2, SIDE_H - 2)
        p.rect(x, y, x + rnd.randint(3, 9), y + rnd.randint(1, 3), (120 + rnd.randint(0, 60), 60, 30))
    p.rect(2, SIDE_H - 3, SIDE_W - 2, SIDE_H, (110, 70, 40))
    return p


def scrap_top():
    p = Picture(TOP_W, TOP_H)
    rnd = random.Random(8)
    p.rect(2, 2, TOP_W - 2, TOP_H - 2, (100, 70, 50))
    for _ in range(60):
        x, y = rnd.randrange(2, TOP_W - 8), rnd.randrange(2, TOP_H - 3)
        p.rect(x, y, x + rnd.randint(2, 7), y + rnd.randint(1, 3), (110 + rnd.randint(0, 80), 55, 30))
    return p


def bars_side(colour, rows, ends):
    """Long pieces stacked along the car, seen from their sides."""
    p = Picture(SIDE_W, SIDE_H)
    h = (SIDE_H - 1) // rows
    for r in range(rows):
        y0 = SIDE_H - (r + 1) * h
        p.rect(3, y0, SIDE_W - 3, y0 + h - 1, colour)
        p.rect(3, y0, 4, y0 + h - 1, ends)
        p.rect(SIDE_W - 4, y0, SIDE_W - 3, y0 + h - 1, ends)
    return p


def bars_top(colour, count, gap):
    p = Picture(TOP_W, TOP_H)
    w = (TOP_H - 4) // count
    for i in range(count):
        y0 = 2 + i * w
        p.rect(3, y0, TOP_W - 3, y0 + w - gap, colour)
        p.rect(3, y0, TOP_W - 3, y0 + 1, shade(colour, 30))
    return p


def lumber_side():
    p = Picture(SIDE_W, SIDE_H)
    for x0 in (3, SIDE_W // 2 + 1):  # two bundles
        p.rect(x0, 1, x0 + SIDE_W // 2 - 5, SIDE_H, (205, 170, 110))
        for y in range(2, SIDE_H, 3):
            p.rect(x0, y, x0 + SIDE_W // 2 - 5, y + 1, (165, 130, 80))
        p.rect(x0 + 8, 1, x0 + 9, SIDE_H, (60, 60, 60))  # bands
        p.rect(x0 + SIDE_W // 2 - 14, 1, x0 + SIDE_W // 2 - 13, SIDE_H, (60, 60, 60))
    return p


def lumber_top():
    p = Picture(TOP_W, TOP_H)
    for x0 in (3, TOP_W // 2 + 1):
        p.rect(x0, 2, x0 + TOP_W // 2 - 5, TOP_H - 2, (215, 180, 120))
        for y in range(4, TOP_H - 2, 3):
            p.rect(x0, y, x0 + TOP_W // 2 - 5, y + 1, (175, 140, 90))
    return p


def containers_side():
    p = Picture(SIDE_W, SIDE_H)
    for x0, c in ((3, (30, 90, 160)), (SIDE_W // 2 + 1, (170, 40, 30))):
        p.rect(x0, 0, x0 + SIDE_W // 2 - 4, SIDE_H, c)
        for x in range(x0 + 2, x0 + SIDE_W // 2 - 5, 3):
            p.rect(x, 1, x + 1, SIDE_H - 1, shade(c, -30))  # corrugation
    return p


def containers_top():
    p = Picture(TOP_W, TOP_H)
    for x0, c in ((3, (30, 90, 160)), (TOP_W // 2 + 1, (170, 40, 30))):
        p.rect(x0, 2, x0 + TOP_W // 2 - 4, TOP_H - 2, c)
        p.frame(x0, 2, x0 + TOP_W // 2 - 4, TOP_H - 2, shade(c, -40))
    return p


def crates_side(colour, count):
    """Crates or cartons stacked two high inside a closed car."""
    p = Picture(SIDE_W, SIDE_H)
    w = (SIDE_W - 6) // count
    for i in range(count):
        x0 = 3 + i * w
        for y0, y1 in ((SIDE_H // 2, SIDE_H), (1, SIDE_H // 2)):
            p.rect(x0, y0, x0 + w - 1, y1, shade(colour, (i % 3) * 12 - 12))
            p.frame(x0, y0, x0 + w - 1, y1, shade(colour, -50))
    return p


def crates_top(colour, count):
    p = Picture(TOP_W, TOP_H)
    w = (TOP_W - 6) // count
    for i in range(count):
        x0 = 3 + i * w
        for y0, y1 in ((2, TOP_H // 2), (TOP_H // 2, TOP_H - 2)):
            p.rect(x0, y0, x0 + w - 1, y1, shade(colour, ((i + y0) % 3) * 12 - 12))
            p.frame(x0, y0, x0 + w - 1, y1, shade(colour, -50))
    return p


def rolls_side():
    """Paper rolls standing on end."""
    p = Picture(SIDE_W, SIDE_H)
    for x0 in range(3, SIDE_W - 10, 10):
        p.rect(x0, 1, x0 + 8, SIDE_H, (235, 230, 215))
        p.rect(x0, 1, x0 + 1, SIDE_H, (190, 185, 170))
    return p


def rolls_top():
    p = Picture(TOP_W, TOP_H)
    for x0 in range(3, TOP_W - 10, 10):
        for y0 in (2, TOP_H // 2):
            p.rect(x0, y0, x0 + 8, y0 + TOP_H // 2 - 3, (235, 230, 215))
            p.rect(x0 + 3, y0 + 3, x0 + 5, y0 + 5, (150, 120, 80))  # the core
    return p


# name, AAR pattern, side picture, top picture. Patterns: one-letter entries
# stand for every code of the letter, "-" entries exclude.
LOADS = [
    ("Coal", "H,G", lambda: heap_side((35, 35, 38), 1), lambda: heap_top((35, 35, 38), 2)),
    ("Gravel", "H,G", lambda: heap_side((140, 130, 115), 3), lambda: heap_top((140, 130, 115), 4)),
    ("Scrap", "G", scrap_side, scrap_top),
    ("Logs", "F,G", lambda: bars_side((120, 80, 45), 3, (190, 150, 100)),
     lambda: bars_top((120, 80, 45), 5, 0)),
    ("Pipes", "F,G", lambda: bars_side((90, 95, 100), 3, (40, 40, 45)),
     lambda: bars_top((90, 95, 100), 4, 1)),
    ("Lumber", "F,-FD", lumber_side, lumber_top),
    ("Containers", "FC", containers_side, containers_top),
    # The loads the shipped car codes and the sample's industries give boxcars.
    ("General Merchandise", "X", lambda: crates_side((190, 150, 95), 6),
     lambda: crates_top((190, 150, 95), 6)),
    ("Paper", "X", rolls_side, rolls_top),
    ("Furniture", "X", lambda: crates_side((150, 105, 60), 4), lambda: crates_top((150, 105, 60), 4)),
]


def generic_load_top():
    p = Picture(TOP_W, TOP_H)
    for y in range(3, TOP_H - 2, 4):
        p.rect(3, y, TOP_W - 3, y + 2, (200, 30, 30))
    return p


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    data = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "data")
    loads = os.path.join(data, "Cartypes", "Loads")
    folder = os.path.join(loads, "Loads")
    generic = os.path.join(loads, "generic")
    os.makedirs(folder, exist_ok=True)
    os.makedirs(generic, exist_ok=True)
    lines = ['<?xml version="1.0" encoding="UTF-8" ?>',
             '<carcollection name="Loads" comments="A handful of loads">']
    for name, pattern, side, top in LOADS:
        base = name.lower().replace(" ", "_")
        write_file(os.path.join(folder, base + ".png"), side().png())
        write_file(os.path.join(folder, base + "_t.png"), top().png())
        lines.append('<cartype name="%s" aar="%s" fside="%s.png" ftop="%s_t.png"></cartype>'
                     % (name, pattern, base, base))
    lines.append("</carcollection>")
    write_collection(os.path.join(loads, "Loads.xml"), lines)
    write_file(os.path.join(generic, "bars_red_t.bmp"), generic_load_top().bmp())


if __name__ == "__main__":
    main()
