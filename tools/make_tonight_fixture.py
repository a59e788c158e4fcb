#!/usr/bin/python3
"""Makes tests/data/tonight-pyephem.csv and tests/data/elongations-pyephem.csv with PyEphem
(Debian's python3-ephem), an independent ephemeris for the `tonight` command's night and
satellite times.

Conventions, the same as the program's: times UT as Julian Days; the night of a date starts at
local mean noon of that date at the site (12 h UT less the east longitude / 15); no atmosphere
(pressure 0) except the standard 34' refraction at the sea-level horizon (horizon -34', whatever
the site's height, which PyEphem uses for the parallax alone); the Sun and the Moon rise and set
by their upper limbs, twilights by the Sun's centre at -6, -12, -18 degrees; Uranus rises and
sets by its centre; altitudes are the airless altitudes of the apparent place, topocentric. The
Moon's rising and setting are the first after the night's noon, if before the next noon; its
illuminated fraction (moon_phase) and its angle from Uranus (topocentric) are at mean midnight.

Greatest elongations are the maxima of the satellite's separation from the planet's centre
(PyEphem's x, y), with the position angle from north through east (x east, y south, J2000 axes)
and the separation's second derivative at the maximum (arc seconds a day squared) from which the
tests take the time by which an ephemeris difference moves it; each satellite's least and
greatest separation over an orbit about the span's middle are written too (the "range" rows).

Run: /usr/bin/python3 tools/make_tonight_fixture.py tests/data
"""
import math
import sys

import ephem

# name, latitude (deg, north), longitude (deg, east), height (m)
SITES = [
    ("equator", 0.0, -78.5, 0.0),
    ("mid-north", 52.0, 4.5, 0.0),
    ("mid-south", -30.24, -70.74, 2200.0),
    ("polar-north", 69.65, 18.96, 100.0),
    ("inland", 47.05, 8.3, 1190.0),
    ("high-equator", -0.22, -78.51, 2850.0),
    ("mountain", 19.82, -155.47, 4200.0),
    ("polar-inland", 68.35, 18.82, 380.0),
    ("seventy", 70.0, 25.0, 30.0),
]
# site, dates (the evening of each)
NIGHTS = [
    ("equator", ["2026-12-24", "2027-03-20", "2027-09-10"]),
    ("mid-north", ["2026-12-24", "2027-06-21", "2027-10-05", "2028-02-14"]),
    ("mid-south", ["2026-12-24", "2027-06-21", "2027-11-01"]),
    ("polar-north", ["2027-06-21", "2026-12-21", "2027-03-01", "2027-11-20"]),
    ("inland", ["2026-12-26", "2027-09-15"]),
    ("high-equator", ["2026-12-26", "2027-08-01"]),
    ("mountain", ["2026-12-26", "2027-04-10"]),
    ("polar-inland", ["2026-12-20", "2027-06-20", "2027-02-10"]),
    ("seventy", ["2026-12-22", "2027-06-22", "2027-10-20"]),
]
TWILIGHTS = [("civil", -6.0), ("nautical", -12.0), ("astronomical", -18.0)]
MOONS = ["Ariel", "Umbriel", "Titania", "Oberon", "Miranda"]
# Nights whose greatest elongations are compared, 1999 to 2038 (PyEphem's satellites fail after
# about 2040), at the mid-northern site.
ELONGATION_NIGHTS = ["1999-08-15", "2002-03-10", "2005-07-01", "2008-11-20", "2011-02-05",
                     "2014-06-30", "2017-10-12", "2020-01-10", "2023-04-22", "2026-12-24",
                     "2027-06-21", "2029-09-03", "2032-12-15", "2035-05-28", "2038-08-08"]
DJD = 2415020.0  # PyEphem's dates are Dublin Julian Days


def jd(date):
    return float(date) + DJD


def observer(lat, lon, height, when):
    o = ephem.Observer()
    o.lat = str(lat)
    o.lon = str(lon)
    o.elevation = height
    o.pressure = 0
    o.date = when
    return o


def horizon_deg():
    return -34.0 / 60.0


def event(fn, body, start, limit, **kw):
    """The event fn (next_setting, ...) after start if it comes before limit, else None."""
    try:
        t = fn(body, start=start, **kw)
    except (ephem.AlwaysUpError, ephem.NeverUpError):
        return None
    if abs(float(t) - float(start)) > abs(float(limit) - float(start)):
        return None
    return t


def night_rows(name, lat, lon, height, date):
    y, m, d = (int(x) for x in date.split("-"))
    noon = ephem.Date(ephem.Date((y, m, d, 12, 0, 0)) - lon / 360.0)
    next_noon = ephem.Date(noon + 1)
    midnight = ephem.Date(noon + 0.5)
    rows = []
    o = observer(lat, lon, height, noon)
    sun = ephem.Sun()
    o.horizon = str(horizon_deg())
    rows.append(("sunset", event(o.next_setting, sun, noon, next_noon), None))
    rows.append(("sunrise", event(o.previous_rising, sun, next_noon, noon), None))
    for kind, alt in TWILIGHTS:
        o.horizon = str(alt)
        rows.append((kind + "_end",
                     event(o.next_setting, sun, noon, next_noon, use_center=True), None))
        rows.append((kind + "_start",
                     event(o.previous_rising, sun, next_noon, noon, use_center=True), None))
    # Uranus: the transit nearest local mean midnight, the rising before it, the setting after.
    ura = ephem.Uranus()
    o.horizon = "0"
    after = o.next_transit(ura, start=midnight)
    before = o.previous_transit(ura, start=midnight)
    transit = after if abs(after - midnight) < abs(midnight - before) else before
    o.date = transit
    ura.compute(o)
    rows.append(("uranus_transit", transit, math.degrees(ura.alt)))
    o.horizon = str(horizon_deg())
    rows.append(("uranus_rise",
                 event(o.previous_rising, ura, transit, transit - 0.5, use_center=True), None))
    rows.append(("uranus_set",
                 event(o.next_setting, ura, transit, transit + 0.5, use_center=True), None))
    # The Moon: its first rising and setting after noon, its phase and angle from Uranus at
    # midnight, its place at a few instants.
    moon = ephem.Moon()
    o.horizon = str(horizon_deg())
    o.date = noon
    rows.append(("moon_rise", event(o.next_rising, moon, noon, next_noon), None))
    rows.append(("moon_set", event(o.next_setting, moon, noon, next_noon), None))
    o.date = midnight
    moon.compute(o)
    ura.compute(o)
    rows.append(("moon_phase", midnight, None, None, moon.moon_phase))
    rows.append(("moon_from_uranus", midnight, None, None,
                 math.degrees(ephem.separation((moon.az, moon.alt), (ura.az, ura.alt)))))
    for k in range(5):
        when = ephem.Date(noon + 0.25 * k)
        o.date = when
        moon.compute(o)
        rows.append(("moon_altaz", when, math.degrees(moon.alt), math.degrees(moon.az)))
    # Altitude and azimuth of Uranus and the Sun at a few instants of the night.
    for k in range(5):
        when = ephem.Date(noon + 0.25 * k)
        o.date = when
        ura.compute(o)
        sun.compute(o)
        rows.append(("uranus_altaz", when, math.degrees(ura.alt), math.degrees(ura.az)))
        rows.append(("sun_altaz", when, math.degrees(sun.alt), math.degrees(sun.az)))
    out = []
    for row in rows:
        kind, when = row[0], row[1]
        alt = row[2] if len(row) > 2 and row[2] is not None else None
        az = row[3] if len(row) > 3 else None
        value = row[4] if len(row) > 4 else None
        out.append([name, "%.6f" % lat, "%.6f" % lon, "%.1f" % height, date, kind,
                    "" if when is None else "%.8f" % jd(when),
                    "" if alt is None else "%.6f" % alt,
                    "" if az is None else "%.6f" % az,
                    "" if value is None else "%.6f" % value])
    return out, noon


# The orbital periods, days, for the range over an orbit.
PERIODS = {"Ariel": 2.520, "Umbriel": 4.144, "Titania": 8.706, "Oberon": 13.463,
           "Miranda": 1.413}
ARCSEC_AT_1AU = 32.94049  # PyEphem's satellite unit (see README)


def offsets(moon_name, when):
    """The satellite's offsets east and south of Uranus, arc seconds (PyEphem's x and y)."""
    moon = getattr(ephem, moon_name)(when)
    scale = ARCSEC_AT_1AU / ephem.Uranus(when).earth_distance
    return float(moon.x) * scale, float(moon.y) * scale


def separation(moon_name, when):
    x, y = offsets(moon_name, when)
    return math.hypot(x, y)


def refine(f, a, b):
    """The instant of the maximum of f in [a, b] (Dublin days), golden-section search to 0.1 s."""
    g = (math.sqrt(5) - 1) / 2
    c, d = b - g * (b - a), a + g * (b - a)
    fc, fd = f(c), f(d)
    while b - a > 0.1 / 86400:
        if fc > fd:
            b, d, fd = d, c, fc
            c = b - g * (b - a)
            fc = f(c)
        else:
            a, c, fc = c, d, fd
            d = a + g * (b - a)
            fd = f(d)
    return (a + b) / 2


def elongation_rows(date, noon):
    """Maxima of the separation within three days of the night that starts at noon, and each
    satellite's range of separation over an orbit about the span's middle."""
    step = 10.0 / 1440
    start, end = float(noon) - 3, float(noon) + 4
    middle = (start + end) / 2
    out = []
    for name in MOONS:
        n = int(round((end - start) / step))
        ts = [start + k * step for k in range(n + 1)]
        ss = [separation(name, t) for t in ts]
        half = max(PERIODS[name], end - start) / 2
        m = int(round(2 * half / step))
        orbit = [separation(name, middle - half + k * step) for k in range(m + 1)]
        out.append([date, name, "range", "", "%.5f" % min(orbit), "%.5f" % max(orbit), ""])
        for k in range(1, n):
            if ss[k] > ss[k - 1] and ss[k] >= ss[k + 1]:
                f = lambda x: separation(name, x)
                t = refine(f, ts[k - 1], ts[k + 1])
                h = 0.02
                curvature = (f(t + h) - 2 * f(t) + f(t - h)) / (h * h)
                x, y = offsets(name, t)
                pa = math.degrees(math.atan2(x, -y)) % 360
                out.append([date, name, "maximum", "%.8f" % (t + DJD), "%.5f" % f(t),
                            "%.4f" % pa, "%.4f" % curvature])
    return out


def main():
    outdir = sys.argv[1] if len(sys.argv) > 1 else "tests/data"
    sites = {s[0]: s for s in SITES}
    night = [["site", "lat_deg", "lon_deg", "height_m", "date", "event", "jd", "alt_deg",
              "az_deg", "value"]]
    elong = [["date", "moon", "kind", "jd", "sep_arcsec", "pa_deg_or_greatest",
              "curvature_arcsec_per_day2"]]
    for name, dates in NIGHTS:
        _, lat, lon, height = sites[name]
        for date in dates:
            night += night_rows(name, lat, lon, height, date)[0]
    _, lat, lon, height = sites["mid-north"]
    for date in ELONGATION_NIGHTS:
        elong += elongation_rows(date, night_rows("mid-north", lat, lon, height, date)[1])
    with open(outdir + "/tonight-pyephem.csv", "w") as f:
        f.write("# Made by tools/make_tonight_fixture.py with PyEphem %s\n" % ephem.__version__)
        for row in night:
            f.write(",".join(row) + "\n")
    with open(outdir + "/elongations-pyephem.csv", "w") as f:
        f.write("# Made by tools/make_tonight_fixture.py with PyEphem %s; night of each date at "
                "52 N 4.5 E, from 3 days before its noon to 3 days after the next\n"
                % ephem.__version__)
        for row in elong:
            f.write(",".join(row) + "\n")


if __name__ == "__main__":
    main()
