#!/usr/bin/python3
"""Writes tests/data/satellite-offsets.csv again from PyEphem (Debian package python3-ephem).

For each instant and satellite: PyEphem's satellite offsets x (east) and y (south), turned into
arc seconds on the sky as x * UNIT / distance and -y * UNIT / distance, where distance is
PyEphem's Earth-Uranus distance (AU) and UNIT = 1.597e-4 AU (32.94049 arc seconds at 1 AU), the
length PyEphem's x, y, z of the Uranian satellites are counted in. The Julian Days are read as
Universal Time (PyEphem's date is JD - 2415020). The axes are those of PyEphem's astrometric
right ascension and declination: mean equator and equinox of J2000.

Usage: tools/make_satellite_offsets.py > tests/data/satellite-offsets.csv
"""
import math

import ephem

# Julian Days (UT) of the 30 instants, 2000 February to 2027 July.
INSTANTS = [
    2451598.125, 2451698.000, 2452158.250, 2452800.500, 2452830.500, 2452962.250,
    2453128.875, 2453652.875, 2453904.750, 2454097.375, 2454641.500, 2454651.750,
    2455830.000, 2456123.000, 2457267.250, 2457968.625, 2458319.000, 2458425.125,
    2458508.000, 2458885.375, 2459055.000, 2459157.375, 2459181.500, 2460028.875,
    2460195.250, 2460400.375, 2460461.250, 2461400.375, 2461546.125, 2461597.125,
]
SATELLITES = ["Ariel", "Umbriel", "Titania", "Oberon", "Miranda"]
UNIT_AU = 1.597e-4
ARCSEC_PER_RADIAN = 180 / math.pi * 3600
DUBLIN_JD = 2415020  # PyEphem's dates count days from JD 2415020 (1899 December 31, 12h)


def main():
    print("# Offsets of the five satellites east and north of the centre of Uranus, in arc "
          "seconds on the sky, at 30 instants of 2000-2027, from an independent ephemeris "
          "(tabulated positions of the five satellites). Used to check the chart's satellite "
          "theory.")
    print("jd,moon,east_arcsec,north_arcsec")
    for jd in INSTANTS:
        date = ephem.Date(jd - DUBLIN_JD)
        distance = ephem.Uranus(date).earth_distance
        scale = UNIT_AU / distance * ARCSEC_PER_RADIAN
        for name in SATELLITES:
            moon = getattr(ephem, name)(date)
            print(f"{jd:.3f},{name},{moon.x * scale:.3f},{-moon.y * scale:.3f}")


if __name__ == "__main__":
    main()
