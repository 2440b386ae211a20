#!/usr/bin/env python3
"""Draws the shipped "Standard" car collection: one car type per built-in
car kind, each with a side and a top picture, and writes the collection
file beside its pictures folder:

    data/Cartypes/Defaults/Standard.xml
    data/Cartypes/Defaults/Standard/<Kind>.png      side view
    data/Cartypes/Defaults/Standard/<Kind>_t.png    view from above
    data/Cartypes/top_generic.bmp                   top view of types without one

Every picture is drawn on white, the key colour read from pixel (0, 0), so
no car part uses pure white. Only the standard library is needed; the
output is committed, so run this again after changing it:

    python3 scripts/make-standard-cars.py [data folder]
"""

import os
import sys

from carpictures import Picture, write_collection, write_file

SCALE = 6  # layout units per picture pixel

# name, AAR code, length, width (layout units), as the built-in kinds have them
KINDS = [
    ("Diesel", "ED", 552, 138),
    ("Steam", "ES", 483, 138),
    ("Tender", "ET", 414, 138),
    ("Pullman", "P", 689, 138),
    ("Baggage", "B", 689, 138),
    ("Reefer", "R", 552, 138),
    ("Hopper", "H", 552, 138),
    ("Gondola", "G", 552, 138),
    ("Boxcar", "X", 552, 138),
    ("Tankcar", "T", 552, 110),
    ("Flatcar", "F", 552, 138),
    ("Caboose", "N", 552, 138),
]

# The car order the program sorts collections in, by code prefix.
ORDER = ["ES", "ET", "ED", "EE", "EP", "B", "P", "C", "D", "M", "X", "R",
         "F", "G", "H", "L", "O", "T", "S", "N", "MW"]

SIDE_H = 30


BLACK = (20, 20, 20)
STEEL = (70, 70, 75)
WHEEL = (35, 35, 35)
GLASS = (150, 200, 230)


def trucks(p, w, base, r=3):
    """Two two-axle trucks under a car body ending at y = base."""
    for cx in (w * 0.16, w * 0.84):
        p.rect(int(cx - r * 2.4), base, int(cx + r * 2.4), base + 2, STEEL)
        for dx in (-r * 1.3, r * 1.3):
            p.disc(cx + dx, base + r + 1, r, WHEEL)


def side(kind, w):
    h = SIDE_H
    p = Picture(w, h)
    base = h - 8  # underside of the body; wheels below
    if kind == "Diesel":
        blue, yellow = (0, 0, 153), (235, 210, 40)
        p.rect(2, 12, w - 2, base, blue)              # hood
        p.rect(w - 22, 5, w - 4, base, blue)          # cab at the front
        p.rect(w - 19, 8, w - 12, 13, GLASS)          # cab windows
        p.rect(w - 10, 8, w - 6, 13, GLASS)
        p.rect(2, base - 4, w - 2, base - 2, yellow)  # stripe
        for x in range(8, w - 26, 8):
            p.rect(x, 14, x + 4, 16, (0, 0, 90))      # louvres
        trucks(p, w, base)
    elif kind == "Steam":
        p.rect(6, 9, w - 22, 19, BLACK)               # boiler
        p.disc(6, 14, 5, BLACK)                       # smokebox front
        p.rect(12, 3, 17, 9, BLACK)                   # stack
        p.rect(11, 2, 18, 4, BLACK)
        p.disc(30, 9, 3, BLACK)                       # dome
        p.rect(w - 24, 3, w - 2, base, BLACK)         # cab
        p.rect(w - 20, 6, w - 12, 11, GLASS)
        p.rect(w - 25, 2, w - 1, 4, STEEL)            # roof
        p.poly([(0, base + 6), (6, base), (8, base), (8, base + 6)], STEEL)  # pilot
        p.rect(4, 19, w - 4, base + 1, STEEL)         # frame
        for cx in (24, 37, 50):
            p.disc(cx, base + 2, 5.5, WHEEL)          # drivers
            p.disc(cx, base + 2, 1.5, (160, 40, 40))
        p.rect(22, base + 1, 52, base + 3, (160, 40, 40))  # side rod
        p.disc(11, base + 4, 3, WHEEL)                # pony wheel
        p.disc(w - 12, base + 4, 3, WHEEL)            # trailing wheel
    elif kind == "Tender":
        p.rect(3, 9, w - 3, base, BLACK)              # tank
        p.poly([(6, 9), (12, 3), (w - 16, 3), (w - 8, 9)], (45, 45, 45))  # coal heap
        p.rect(3, 9, w - 3, 10, STEEL)
        trucks(p, w, base)
    elif kind in ("Pullman", "Baggage"):
        body = (96, 110, 40) if kind == "Pullman" else (120, 70, 30)
        p.rect(2, 6, w - 2, base, body)
        p.poly([(2, 6), (8, 2), (w - 8, 2), (w - 2, 6)], (60, 60, 60))  # roof
        if kind == "Pullman":
            for x in range(9, w - 12, 7):
                p.rect(x, 9, x + 4, 14, GLASS)        # window row
        else:
            for x in (8, w - 14):
                p.rect(x, 9, x + 5, 13, GLASS)
            for x in (w // 2 - 16, w // 2 + 6):
                p.frame(x, 8, x + 10, base, (70, 40, 15))  # baggage doors
        p.rect(2, base - 2, w - 2, base, (50, 50, 50))
        trucks(p, w, base)
    elif kind in ("Boxcar", "Reefer"):
        body = (204, 102, 0) if kind == "Boxcar" else (240, 240, 232)
        line = (120, 60, 10) if kind == "Boxcar" else (150, 150, 150)
        p.rect(2, 4, w - 2, base, body)
        p.frame(2, 4, w - 2, base, line)
        for x in range(8, w - 4, 6):
            p.rect(x, 5, x + 1, base - 1, line)       # ribs
        if kind == "Boxcar":
            p.rect(w // 2 - 7, 6, w // 2 + 7, base - 1, (150, 75, 5))  # sliding door
            p.frame(w // 2 - 7, 6, w // 2 + 7, base - 1, line)
        else:
            p.rect(w // 2 - 5, 7, w // 2 + 5, base - 1, (215, 215, 205))  # plug door
            p.frame(w // 2 - 5, 7, w // 2 + 5, base - 1, (120, 120, 120))
            p.rect(2, 2, w - 2, 4, (120, 120, 120))   # roof with ice hatches
        trucks(p, w, base)
    elif kind == "Hopper":
        grey = (128, 128, 132)
        p.rect(3, 5, w - 3, 15, grey)
        bays = 3
        bw = (w - 6) / bays
        for i in range(bays):
            x0 = 3 + i * bw
            p.poly([(x0, 15), (x0 + bw, 15), (x0 + bw * 0.65, base + 2), (x0 + bw * 0.35, base + 2)], grey)
        for x in range(8, w - 4, 9):
            p.rect(x, 5, x + 1, 15, (90, 90, 95))
        p.rect(3, 5, w - 3, 6, (90, 90, 95))
        trucks(p, w, base)
    elif kind == "Gondola":
        p.rect(2, 12, w - 2, base, (110, 110, 115))
        for x in range(6, w - 4, 7):
            p.rect(x, 12, x + 1, base, (75, 75, 80))
        p.rect(2, 12, w - 2, 13, (75, 75, 80))
        trucks(p, w, base)
    elif kind == "Tankcar":
        shell = (40, 40, 40)
        p.rect(8, 7, w - 8, base - 1, shell)
        p.disc(8, (7 + base - 1) / 2, (base - 8) / 2, shell)      # rounded heads
        p.disc(w - 8, (7 + base - 1) / 2, (base - 8) / 2, shell)
        p.rect(w // 2 - 4, 3, w // 2 + 4, 8, shell)               # dome
        p.rect(8, 12, w - 8, 13, (153, 220, 230))                 # stripe
        p.rect(3, base - 1, w - 3, base + 1, STEEL)               # frame
        trucks(p, w, base)
    elif kind == "Flatcar":
        p.rect(2, base - 4, w - 2, base, (150, 80, 20))
        p.poly([(8, base), (w - 8, base), (w - 14, base + 2), (14, base + 2)], (100, 55, 10))
        p.rect(2, base - 5, 4, base - 4, STEEL)
        p.rect(w - 4, base - 5, w - 2, base - 4, STEEL)
        trucks(p, w, base)
    elif kind == "Caboose":
        red = (200, 20, 20)
        p.rect(8, 10, w - 8, base, red)
        p.rect(w // 2 - 8, 3, w // 2 + 8, 10, red)                # cupola
        p.rect(w // 2 - 10, 2, w // 2 + 10, 4, (60, 60, 60))
        p.rect(w // 2 - 5, 5, w // 2 - 1, 8, GLASS)
        p.rect(w // 2 + 1, 5, w // 2 + 5, 8, GLASS)
        for x in (14, w - 20):
            p.rect(x, 13, x + 5, 17, GLASS)
        p.rect(6, 9, w - 6, 10, (60, 60, 60))                     # roof
        p.rect(2, base - 3, 8, base - 2, STEEL)                   # end platforms
        p.rect(w - 8, base - 3, w - 2, base - 2, STEEL)
        trucks(p, w, base)
    return p


def top(kind, w, h):
    p = Picture(w, h)
    if kind == "Diesel":
        p.rect(1, 2, w - 1, h - 2, (0, 0, 153))
        p.rect(w - 20, 1, w - 3, h - 1, (0, 0, 120))
        for x in range(6, w - 24, 10):
            p.disc(x + 3, h / 2, 2, (60, 60, 80))                  # fans
    elif kind == "Steam":
        p.rect(2, h // 2 - 5, w - 22, h // 2 + 5, BLACK)           # boiler
        p.disc(15, h / 2, 3, (90, 90, 90))                         # stack
        p.disc(30, h / 2, 2.5, (90, 90, 90))                       # dome
        p.rect(w - 24, 1, w - 1, h - 1, (55, 55, 55))              # cab roof
        p.rect(4, 1, w - 24, 3, STEEL)                             # running boards
        p.rect(4, h - 3, w - 24, h - 1, STEEL)
    elif kind == "Tender":
        p.rect(1, 1, w - 1, h - 1, BLACK)
        p.rect(4, 3, w - 14, h - 3, (45, 45, 45))                  # coal bunker
        p.disc(w - 8, h / 2, 3, STEEL)                             # water hatch
    elif kind in ("Pullman", "Baggage"):
        p.rect(1, 1, w - 1, h - 1, (60, 60, 60))
        p.rect(1, h // 2 - 1, w - 1, h // 2 + 1, (85, 85, 85))     # roof ridge
        for x in range(10, w - 8, 14):
            p.rect(x, 4, x + 3, 6, (40, 40, 40))                   # vents
    elif kind == "Boxcar":
        p.rect(1, 1, w - 1, h - 1, (180, 90, 0))
        p.rect(1, h // 2 - 1, w - 1, h // 2 + 1, (120, 60, 10))    # walkway
        for x in range(6, w - 2, 6):
            p.rect(x, 1, x + 1, h - 1, (150, 75, 5))
    elif kind == "Reefer":
        p.rect(1, 1, w - 1, h - 1, (225, 225, 218))
        for x in (4, w - 10):
            p.rect(x, 4, x + 6, h - 4, (150, 150, 150))            # ice hatches
        p.rect(12, h // 2 - 1, w - 12, h // 2 + 1, (150, 150, 150))
    elif kind == "Hopper":
        p.rect(1, 1, w - 1, h - 1, (128, 128, 132))
        bw = (w - 2) // 3
        for i in range(3):
            x0 = 1 + i * bw
            p.rect(x0 + 2, 4, x0 + bw - 2, h - 4, (70, 70, 75))    # open bays
    elif kind == "Gondola":
        p.rect(1, 1, w - 1, h - 1, (110, 110, 115))
        p.rect(3, 3, w - 3, h - 3, (55, 55, 60))                   # open interior
    elif kind == "Tankcar":
        p.rect(5, 1, w - 5, h - 1, (40, 40, 40))
        p.disc(5, h / 2, (h - 2) / 2, (40, 40, 40))
        p.disc(w - 5, h / 2, (h - 2) / 2, (40, 40, 40))
        p.disc(w / 2, h / 2, 3, (90, 90, 90))                      # dome
        p.rect(8, h // 2 - 1, w - 8, h // 2, (153, 220, 230))      # top walkway
    elif kind == "Flatcar":
        p.rect(1, 1, w - 1, h - 1, (150, 80, 20))
        for x in range(4, w - 2, 4):
            p.rect(x, 1, x + 1, h - 1, (110, 60, 15))              # deck planks
    elif kind == "Caboose":
        p.rect(5, 1, w - 5, h - 1, (200, 20, 20))
        p.rect(w // 2 - 8, 2, w // 2 + 8, h - 2, (60, 60, 60))     # cupola roof
        p.rect(1, 3, 5, h - 3, STEEL)                              # platforms
        p.rect(w - 5, 3, w - 1, h - 3, STEEL)
    return p


def generic_top():
    p = Picture(60, 20)
    for y in range(2, 18, 4):
        p.rect(2, y, 58, y + 2, (200, 30, 30))
    return p


def rank(code):
    for i, prefix in enumerate(ORDER):
        if prefix == "M" and code.upper().startswith("MW"):
            continue
        if code.upper().startswith(prefix):
            return i
    return 99


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    data = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "data")
    cartypes = os.path.join(data, "Cartypes")
    # The shipped default collections live under "Defaults".
    defaults = os.path.join(cartypes, "Defaults")
    folder = os.path.join(defaults, "Standard")
    os.makedirs(folder, exist_ok=True)
    lines = ['<?xml version="1.0" encoding="UTF-8" ?>',
             '<carcollection name="Standard" comments="One car of every built-in kind"'
             ' sorted="1">']
    for name, code, length, width in sorted(KINDS, key=lambda k: (rank(k[1]), k[0].upper())):
        w = length // SCALE
        write_file(os.path.join(folder, name + ".png"), side(name, w).png())
        write_file(os.path.join(folder, name + "_t.png"), top(name, w, max(8, width // SCALE)).png())
        lines.append('<cartype name="%s" length="%d" width="%d" aar="%s" fside="%s.png" ftop="%s_t.png">'
                     '</cartype>' % (name, length, width, code, name, name))
    lines.append("</carcollection>")
    write_collection(os.path.join(defaults, "Standard.xml"), lines)
    write_file(os.path.join(cartypes, "top_generic.bmp"), generic_top().bmp())


if __name__ == "__main__":
    main()
