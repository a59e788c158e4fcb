#!/usr/bin/python3
"""Writes tests/data/stars/satellite-places.csv: the astrometric places (J2000, geocentric) of
the five satellites from PyEphem, an ephemeris independent of this program, at a few instants,
as a star catalogue the program reads with --stars. A star at a satellite's place must land on
that satellite's pixel.

Usage: make_star_fixtures.py OUT.csv
"""
import math
import sys

import ephem

INSTANTS = ["2003/08/24 03:00:00", "2025/11/20 00:00:00", "2031/03/05 06:00:00"]
# PyEphem's satellite tables run from 2000 to 2040; outside them every satellite is at the planet.
MOONS = ["Ariel", "Umbriel", "Titania", "Oberon", "Miranda"]

with open(sys.argv[1], "w", encoding="utf-8", newline="\n") as out:
    out.write("# Satellite places from PyEphem " + ephem.__version__ +
              " (tools/make_star_fixtures.py); jd is the Julian Day of UT.\n")
    out.write("jd,moon,ra,dec,mag\n")
    for when in INSTANTS:
        d = ephem.Date(when)
        jd = float(d) + 2415020.0
        for name in MOONS:
            m = getattr(ephem, name)(d)
            out.write("%.6f,%s,%.9f,%.9f,%.2f\n" % (jd, name, math.degrees(float(m.a_ra)),
                                                    math.degrees(float(m.a_dec)), 14.0))
