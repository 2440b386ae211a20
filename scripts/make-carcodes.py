#!/usr/bin/env python3
"""Writes data/carcodes.csv, the AAR code table the program reads at start-up.

Each row: code, class text, default load, generic class (a built-in car kind;
left blank when it is the same as the row above, which the reader carries
down), flags (O open car, P passenger car, X matched only whole in load
patterns).

  make-carcodes.py            writes the table
  make-carcodes.py --check    fails when the written table is out of date
"""
import pathlib
import sys

KINDS = {"Diesel", "Steam", "Tender", "Pullman", "Baggage", "Reefer", "Hopper",
         "Gondola", "Boxcar", "Tankcar", "Flatcar", "Caboose"}

# The AAR mechanical designations of common North American rolling stock,
# grouped by generic class. The one-letter and engine codes come first in a
# group: they are the codes of the built-in car kinds.
GROUPS = [
    ("Diesel", [
        ("ED", "Diesel Locomotive", "", ""),
        ("EE", "Electric Locomotive", "", ""),
        ("EP", "Passenger Locomotive", "", "P"),
        ("EG", "Gas Turbine Locomotive", "", ""),
    ]),
    ("Steam", [
        ("ES", "Steam Locomotive", "", ""),
    ]),
    ("Tender", [
        ("ET", "Locomotive Tender", "", ""),
    ]),
    ("Pullman", [
        ("P", "Passenger Car", "Passengers", "P"),
        ("PA", "Coach", "Passengers", "P"),
        ("PB", "Coach With Baggage Section", "Passengers", "P"),
        ("PC", "Combine", "Passengers", "P"),
        ("PD", "Dome Coach", "Passengers", "P"),
        ("PO", "Observation Car", "Passengers", "P"),
        ("PS", "Sleeping Car", "Passengers", "P"),
        ("C", "Chair Car", "Passengers", "P"),
        ("D", "Dining Car", "Passengers", "P"),
        ("DL", "Lounge Car", "Passengers", "P"),
    ]),
    ("Baggage", [
        ("B", "Baggage Car", "Baggage", "P"),
        ("BE", "Express Car", "Express", "P"),
        ("BM", "Baggage And Mail Car", "Mail", "P"),
        ("MA", "Mail Storage Car", "Mail", "P"),
        ("MB", "Baggage Mail Car", "Mail", "P"),
        ("MR", "Railway Post Office", "Mail", "P"),
    ]),
    ("Reefer", [
        ("R", "Refrigerator Car", "Produce", ""),
        ("RS", "Refrigerator Car Bunker Ice", "Produce", ""),
        ("RA", "Refrigerator Car Brine Tank", "Meat", ""),
        ("RB", "Refrigerator Car Bunkerless", "Produce", ""),
        ("RBL", "Insulated Boxcar Loading Devices", "Canned Goods", ""),
        ("RP", "Mechanical Refrigerator Car", "Frozen Food", ""),
        ("RPL", "Mechanical Refrigerator Loading Devices", "Frozen Food", ""),
    ]),
    ("Hopper", [
        ("H", "Hopper", "Coal", "O"),
        ("HM", "Twin Hopper", "Coal", "O"),
        ("HT", "Triple Hopper", "Coal", "O"),
        ("HK", "Hopper Ore Car", "Ore", "O"),
        ("HD", "Ballast Hopper", "Ballast", "O"),
        ("LO", "Covered Hopper", "Grain", ""),
        ("LOC", "Covered Hopper Cement", "Cement", "X"),
        ("LP", "Covered Hopper Plastic Pellets", "Plastic Pellets", "X"),
    ]),
    ("Gondola", [
        ("G", "Gondola", "Scrap", "O"),
        ("GB", "Gondola Solid Bottom", "Scrap", "O"),
        ("GS", "Gondola Drop Bottom", "Coal", "O"),
        ("GT", "Gondola High Side", "Coal", "O"),
        ("GBC", "Covered Gondola", "Steel Coils", "X"),
    ]),
    ("Boxcar", [
        ("X", "Boxcar", "General Merchandise", ""),
        ("XM", "Boxcar General Service", "General Merchandise", ""),
        ("XA", "Automobile Boxcar", "Autos", ""),
        ("XAP", "Auto Parts Boxcar", "Auto Parts", "X"),
        ("XF", "Boxcar Food Service", "Flour", ""),
        ("XI", "Insulated Boxcar", "Canned Goods", ""),
        ("XL", "Boxcar Loading Devices", "Paper", ""),
        ("XP", "Boxcar Special Service", "Paper", ""),
        ("XR", "Boxcar Clean Lading", "Grain", ""),
        ("S", "Stock Car", "Cattle", "X"),
        ("SM", "Stock Car Single Deck", "Cattle", "X"),
        ("SD", "Stock Car Double Deck", "Hogs", "X"),
    ]),
    ("Tankcar", [
        ("T", "Tank Car", "Oil", ""),
        ("TM", "Tank Car General Service", "Oil", ""),
        ("TP", "Pressure Tank Car", "Propane", "X"),
        ("TG", "Glass Lined Tank Car", "Corn Syrup", "X"),
        ("TA", "Acid Tank Car", "Acid", "X"),
        ("TMI", "Insulated Tank Car", "Asphalt", ""),
    ]),
    ("Flatcar", [
        ("F", "Flatcar", "Lumber", "O"),
        ("FM", "Flatcar General Service", "Lumber", "O"),
        ("FB", "Bulkhead Flatcar", "Lumber", "O"),
        ("FC", "Flatcar Trailers And Containers", "Containers", "OX"),
        ("FD", "Depressed Center Flatcar", "Machinery", "O"),
        ("FL", "Log Flatcar", "Logs", "O"),
        ("FA", "Automobile Rack Car", "Autos", "OD"),
        ("MW", "Maintenance Of Way Car", "Rail", "OX"),
    ]),
    ("Caboose", [
        ("N", "Caboose", "", ""),
        ("NE", "Caboose Cabin Car", "", ""),
        ("NM", "Transfer Caboose", "", ""),
    ]),
]

HEADER = [
    "* AAR car codes of Velmorantis, made by scripts/make-carcodes.py",
    "* Columns: code, class, default load, generic class (blank: as the row above), flags",
    "* Flags: O open car (load seen), P passenger car, X or D matched only whole in load patterns",
    "* AAR Code,Class,Default Load,Generic Class,Flags",
]


def table_text():
    lines = list(HEADER)
    seen = set()
    for generic, rows in GROUPS:
        assert generic in KINDS, generic
        lines.append("")
        lines.append("* " + generic)
        first = True
        for code, text, load, flags in rows:
            assert code not in seen, code
            assert "," not in text + load, code
            seen.add(code)
            lines.append(",".join([code, text, load, generic if first else "", flags]))
            first = False
    return "\n".join(lines) + "\n"


def main():
    target = pathlib.Path(__file__).resolve().parent.parent / "data" / "carcodes.csv"
    text = table_text()
    if sys.argv[1:] == ["--check"]:
        if not target.exists() or target.read_text(encoding="utf-8") != text:
            sys.exit(f"{target} is out of date: run scripts/make-carcodes.py")
        return
    tmp = target.with_name("." + target.name + ".tmp")
    tmp.write_text(text, encoding="utf-8", newline="\n")
    tmp.replace(target)


if __name__ == "__main__":
    main()
