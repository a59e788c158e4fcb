#!/usr/bin/python3
"""Writes tests/data/stars/satellite-places.csv: the places on the sky (ICRS / J2000, astrometric,
geocentric) of the five satellites from PyEphem, an ephemeris independent of this program, at a
few instants, as a star catalogue the program reads with --stars. A star at a satellite's place
must land on that satellite's pixel.

PyEphem gives the planet's astrometric place (a_ra, a_dec) and each satellite's offset x toward
the east and y toward the south in units of 0.0001597 AU seen at the planet's distance, north
being that of date (the satellites' own a_ra and a_dec lack the cos(dec) of the right ascension
and are not used). The offset is carried onto the sky about the planet's place on the tangent
plane whose north points to the mean pole of date (the pole of date from PyEphem's precession).

Usage: make_star_fixtures.py OUT.csv
"""
import math
import sys

import ephem

INSTANTS = ["2003/08/24 03:00:00", "2025/11/20 00:00:00", "2031/03/05 06:00:00"]
# PyEphem's satellite tables run from 2000 to 2040; outside them every satellite is at the planet.
MOONS = ["Ariel", "Umbriel", "Titania", "Oberon", "Miranda"]
ARCSEC_PER_RADIAN = 206264.80624709636
SATELLITE_UNIT_AU = 0.0001597


def unit(ra, dec):
    return (math.cos(dec) * math.cos(ra), math.cos(dec) * math.sin(ra), math.sin(dec))


def cross(a, b):
    return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])


def normalised(v):
    n = math.sqrt(sum(c * c for c in v))
    return tuple(c / n for c in v)


with open(sys.argv[1], "w", encoding="utf-8", newline="\n") as out:
    out.write("# Satellite places from PyEphem " + ephem.__version__ +
              " (tools/make_star_fixtures.py); jd is the Julian Day of UT.\n")
    out.write("jd,moon,ra,dec,mag\n")
    for when in INSTANTS:
        d = ephem.Date(when)
        jd = float(d) + 2415020.0
        planet = ephem.Uranus(d)
        toward = unit(float(planet.a_ra), float(planet.a_dec))
        pole_of_date = ephem.Equatorial(ephem.Equatorial(0, math.pi / 2, epoch=d),
                                        epoch=ephem.J2000)
        pole = unit(float(pole_of_date.ra), float(pole_of_date.dec))
        east = normalised(cross(pole, toward))
        north = cross(toward, east)
        s = SATELLITE_UNIT_AU / planet.earth_distance
        for name in MOONS:
            m = getattr(ephem, name)(d)
            xi, eta = m.x * s, -m.y * s  # radians east and north on the tangent plane
            p = normalised(tuple(toward[k] + xi * east[k] + eta * north[k] for k in range(3)))
            ra = math.degrees(math.atan2(p[1], p[0])) % 360
            dec = math.degrees(math.asin(p[2]))
            out.write("%.6f,%s,%.9f,%.9f,14.00\n" % (jd, name, ra, dec))
