#!/usr/bin/python3
"""Makes tests/data/parallactic-pyephem.csv with PyEphem (Debian's python3-ephem): the
parallactic angle of Uranus at 20 sites and instants, as an independent reference for the chart
turned so that the zenith is up.

Each row: the instant (Julian Day, UT), the site (geodetic latitude and east longitude in
degrees, height in metres), the planet's astrometric place (J2000, degrees, PyEphem's a_ra and
a_dec), its airless altitude and hour angle of date (degrees), and the parallactic angle (degrees, the position angle of the zenith from the pole of
date through east) from PyEphem's apparent hour angle and declination of date and the site's
geodetic latitude by the spherical triangle of pole, zenith and planet:
tan q = sin H / (tan(lat) cos(dec) - sin(dec) cos H). The last column is PyEphem's own
`parallactic_angle()`, for reading only: it agrees with the triangle to 0.05 degrees except near
the zenith (1.4 degrees apart at altitude 87.2), where it is not consistent with PyEphem's own
hour angle and declination. The rows cover
a night at 52 N and sites from 45 S to 70 N, with instants near the meridian (hour angle under
half a degree either side) and near the zenith (a site whose latitude is within 1.5 degrees of
the planet's declination, at transit).

Run: /usr/bin/python3 tools/make_parallactic_fixture.py > tests/data/parallactic-pyephem.csv
"""
import math

import ephem

DJD = 2415020.0  # PyEphem's dates count days from 1899 December 31, 12 h


def row(jd, lat, lon, height):
    site = ephem.Observer()
    site.lat = str(lat)
    site.lon = str(lon)
    site.elevation = height
    site.pressure = 0
    site.date = ephem.Date(jd - DJD)
    uranus = ephem.Uranus(site)
    ha = math.degrees(uranus.ha)
    if ha > 180:
        ha -= 360
    h = float(uranus.ha)
    dec = float(uranus.dec)
    phi = math.radians(lat)
    q = math.atan2(math.sin(h), math.tan(phi) * math.cos(dec) - math.sin(dec) * math.cos(h))
    return (f"{jd:.8f},{lat:.4f},{lon:.4f},{height:.0f},{math.degrees(uranus.a_ra):.9f},"
            f"{math.degrees(uranus.a_dec):.9f},{math.degrees(uranus.alt):.6f},{ha:.6f},"
            f"{math.degrees(q):.6f},{math.degrees(uranus.parallactic_angle()):.6f}")


def transit(jd, lat, lon):
    site = ephem.Observer()
    site.lat = str(lat)
    site.lon = str(lon)
    site.pressure = 0
    site.date = ephem.Date(jd - DJD)
    return float(site.next_transit(ephem.Uranus())) + DJD


def main():
    rows = []
    # A night at 52 N, 0 E from 2026-12-26 16 h to 27 d 4 h UT, every 1.5 h: -41 to +41 degrees.
    start = 2461401.5 + 16 / 24
    for k in range(9):
        rows.append(row(start + k * 1.5 / 24, 52.0, 0.0, 0))
    # Near the meridian at 52 N: 2 minutes before and after transit (about half a degree).
    t = transit(2461401.5 + 12 / 24, 52.0, 0.0)
    rows.append(row(t - 2 / 1440, 52.0, 0.0, 0))
    rows.append(row(t + 2 / 1440, 52.0, 0.0, 0))
    # Near the zenith: a site 1.5 degrees south of the planet's declination, 10 minutes either
    # side of transit, where the angle swings fastest.
    dec = math.degrees(ephem.Uranus(ephem.Date(t - DJD)).dec)
    lat = round(dec - 1.5, 4)
    tz = transit(2461401.5 + 12 / 24, lat, -70.0)
    rows.append(row(tz - 10 / 1440, lat, -70.0, 2400))
    rows.append(row(tz + 10 / 1440, lat, -70.0, 2400))
    # Other sites and years: south, far north, the equator, east and west.
    for jd, lat, lon, height in [
        (2461402.25, -33.9, 18.4, 10),
        (2461402.80, -45.0, 170.5, 300),
        (2461401.90, 70.0, 25.0, 5),
        (2461401.30, 0.0, -78.5, 2800),
        (2455197.60, 35.7, 139.7, 40),
        (2458850.20, 40.0, -105.0, 1600),
        (2464000.40, 52.1, 4.5, 0),
    ]:
        rows.append(row(jd, lat, lon, height))
    print("jd,lat_deg,lon_deg,height_m,ra_deg,dec_deg,alt_deg,ha_deg,pa_deg,pyephem_pa_deg")
    for r in rows:
        print(r)


main()
