#!/usr/bin/python3
"""Builds tests/ephemeris/data/jpl-sky.csv, the precise sky's reference from
JPL's Development Ephemeris DE405 as Debian packages it for casacore: for
seeded instants from 1960 to 2059 and seeded places, the topocentric apparent
altitude and azimuth (no refraction; the local vertical geodetic, WGS84) of
the Sun, the Moon and the five planets.

Run with Debian's python3 and the packages python3-casacore,
casacore-data-jpl-de405 and casacore-data-tai-utc installed:

    /usr/bin/python3 tools/jpl-reference/make-jpl-reference.py

The output depends only on the seed and the packages, so a rerun gives the
same bytes.
"""
import os
import random
import sys
import tempfile

# casacore reads its settings from ~/.casarc: point it at the Debian data and
# at DE405 (its default is DE200).
home = tempfile.mkdtemp()
with open(os.path.join(home, ".casarc"), "w") as rc:
    rc.write("measures.jpl.ephemeris: DE405\nmeasures.directory: /usr/share/casacore/data\n")
os.environ["HOME"] = home

import casacore.measures as cm  # noqa: E402
from casacore.quanta import quantity as q  # noqa: E402

OUTPUT = os.path.join(os.path.dirname(__file__), "..", "..", "tests", "ephemeris", "data", "jpl-sky.csv")
CASES = 200
BODIES = [("LUNA", "MOON"), ("SOL", "SUN"), ("MERCURIO", "MERCURY"), ("VENUS", "VENUS"),
          ("MARTE", "MARS"), ("JUPITER", "JUPITER"), ("SATURNO", "SATURN")]
DAYS = [31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31]


def main():
    random.seed(405)
    me = cm.measures()
    rows = ["case,year,month,day,solar_hours,latitude_degrees,longitude_west_degrees,object,"
            "altitude_degrees,azimuth_degrees"]
    for case in range(CASES):
        year = random.randint(1960, 2059)
        month = random.randint(1, 12)
        leap = year % 4 == 0 and (year % 100 != 0 or year % 400 == 0)
        day = random.randint(1, DAYS[month - 1] + (1 if month == 2 and leap else 0))
        # The solar time and the place in whole minutes, as the data entry takes them.
        solar = random.randint(0, 24 * 60 - 1) / 60
        latitude = random.randint(-80 * 60, 80 * 60) / 60
        west = random.randint(-180 * 60, 180 * 60 - 1) / 60
        # UT = solar time + west longitude / 15 h, on the date's count of days.
        hours = solar + west / 15
        me.doframe(me.epoch("UT1", q(f"{year}/{month:02d}/{day:02d}/00:00:00")))
        start = me.epoch("UT1", q(f"{year}/{month:02d}/{day:02d}/00:00:00"))["m0"]["value"]
        me.doframe(me.epoch("UT1", q(start + hours / 24, "d")))
        me.doframe(me.position("WGS84", q(-west, "deg"), q(latitude, "deg"), q(0, "m")))
        for ours, theirs in BODIES:
            place = me.measure(me.direction(theirs), "AZELGEO")
            azimuth = place["m0"]["value"] * 180 / 3.141592653589793 % 360
            altitude = place["m1"]["value"] * 180 / 3.141592653589793
            rows.append(f"{case},{year},{month},{day},{solar:.6f},{latitude:.6f},{west:.6f},{ours},"
                        f"{altitude:.5f},{azimuth:.5f}")
    with open(OUTPUT, "w") as out:
        out.write("\n".join(rows) + "\n")
    print(f"{len(rows) - 1} rows written to {os.path.normpath(OUTPUT)}", file=sys.stderr)


if __name__ == "__main__":
    main()
