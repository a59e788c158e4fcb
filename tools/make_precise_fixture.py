#!/usr/bin/python3
"""Makes the fixtures of the precise chart from an independent ephemeris, PyEphem (Debian's
python3-ephem): Uranus's astrometric place and the offsets of its five satellites on the sky.

    /usr/bin/python3 tools/make_precise_fixture.py tests/data

writes precise-ephemeris.csv (1000 instants of 1999-2040, the instants of one `ephemeris` run)
and precise-chart.csv (12 chart runs of 90 daily passes spread over 1999-2040). The same
PyEphem gives the same bytes.

Conventions, as PyEphem has them:
- Instants are Universal Time (PyEphem's dates); PyEphem applies its own Delta T.
- The planet: a_ra, a_dec, the astrometric geocentric place (light time applied, no
  aberration) in the mean equator and equinox of J2000.0, degrees; earth_distance in AU.
- A satellite: x toward the east and y toward the south of the planet's centre on the sky, in
  units of 0.0001597 AU (the radius of Uranus that PyEphem's satellite tables are scaled by: x
  and y stand to the offsets in arc seconds as 0.0001597 AU seen at the planet's distance), the
  north being that of date. Here east = x * s, north = -y * s with
  s = 0.0001597 / earth_distance * 206264.806". (The satellites' own a_ra and a_dec are not
  used: PyEphem forms them without the cos(dec) of the right ascension.)
"""
import math
import sys

import ephem

ARCSEC_PER_RADIAN = 206264.80624709636
SATELLITE_UNIT_AU = 0.0001597
SATELLITES = [("Ariel", ephem.Ariel), ("Umbriel", ephem.Umbriel), ("Titania", ephem.Titania),
              ("Oberon", ephem.Oberon), ("Miranda", ephem.Miranda)]
DUBLIN_JD = 2415020.0  # PyEphem's dates count days from JD 2415020.0

# One `ephemeris --jd EPHEMERIS_START --step-hours EPHEMERIS_STEP_HOURS --count EPHEMERIS_COUNT`.
EPHEMERIS_START = 2451180.25  # 1999-01-02 18:00 UT
EPHEMERIS_STEP_HOURS = 359.6  # the last instant 2040-12-26, before the end of PyEphem's satellite tables
EPHEMERIS_COUNT = 1000
# Chart runs: 90 passes a day apart each, starting 3.5 years apart at changing hours.
CHART_RUNS = 12
CHART_PASSES = 90
CHART_FIRST_START = 2451345.0  # 1999-06-16 12:00 UT


def row_at(jd):
    """Given a Julian Day (UT); returns the planet's place and distance and the five offsets."""
    date = ephem.Date(jd - DUBLIN_JD)
    planet = ephem.Uranus(date)
    scale = SATELLITE_UNIT_AU / planet.earth_distance * ARCSEC_PER_RADIAN
    values = [math.degrees(planet.a_ra), math.degrees(planet.a_dec), planet.earth_distance]
    for name, body in SATELLITES:
        satellite = body(date)
        values += [satellite.x * scale, -satellite.y * scale]
        # Beyond its tables (after 2040) PyEphem gives offsets of thousands of arc seconds.
        if math.hypot(satellite.x, satellite.y) * scale > 60:
            raise SystemExit(f"{name} at JD {jd}: outside PyEphem's satellite tables")
    return values


def satellite_columns():
    return ",".join(f"{name.lower()}_east,{name.lower()}_north" for name, _ in SATELLITES)


def text(values):
    place = [f"{values[0]:.8f}", f"{values[1]:.8f}", f"{values[2]:.8f}"]
    return ",".join(place + [f"{v:.4f}" for v in values[3:]])


def write_ephemeris(path):
    with open(path, "w") as out:
        out.write(f"# PyEphem {ephem.__version__}: tools/make_precise_fixture.py; one ephemeris run: "
                  f"--jd {EPHEMERIS_START} --step-hours {EPHEMERIS_STEP_HOURS} "
                  f"--count {EPHEMERIS_COUNT}\n")
        out.write("jd,planet_ra_deg,planet_dec_deg,distance_au," + satellite_columns() + "\n")
        for k in range(EPHEMERIS_COUNT):
            jd = EPHEMERIS_START + k * EPHEMERIS_STEP_HOURS / 24
            out.write(f"{jd:.6f}," + text(row_at(jd)) + "\n")


def write_chart(path):
    with open(path, "w") as out:
        out.write(f"# PyEphem {ephem.__version__}: tools/make_precise_fixture.py; {CHART_RUNS} "
                  f"chart runs of {CHART_PASSES} passes, 24 h apart\n")
        out.write("run,pass,jd,planet_ra_deg,planet_dec_deg,distance_au," + satellite_columns() + "\n")
        for run in range(CHART_RUNS):
            # 3.5 years and five hours more each run: the runs meet the planet and the
            # satellites in ever other places.
            start = CHART_FIRST_START + run * (3.5 * 365.25 + 5 / 24)
            for k in range(CHART_PASSES):
                jd = start + k
                out.write(f"{run},{k},{jd:.6f}," + text(row_at(jd)) + "\n")


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else "tests/data"
    write_ephemeris(f"{folder}/precise-ephemeris.csv")
    write_chart(f"{folder}/precise-chart.csv")


if __name__ == "__main__":
    main()
