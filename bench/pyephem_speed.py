#!/usr/bin/python3
"""The program's table commands against PyEphem (Debian's python3-ephem) doing the same work, in
one run: each pair is timed as two processes, alternated, and the median of the runs is taken.

- precise: `ephemeris --precise --csv` over 100,000 hourly instants (written to /dev/null)
  against PyEphem computing the five satellites and the planet's place at the same instants,
  without writing them.
- table: `ephemeris --csv` (the default, mean-element chart) over the same instants.
- tonight: `tonight --csv` for one night, and for one without a window, against a PyEphem
  script of the same events: the Sun's setting, rising and nautical twilight, Uranus's rising,
  transit and setting, each satellite's farthest point from the planet in the window (sampled
  every 10 minutes, then a golden-section search to a second) and the greatest elongations over
  the week about the night (sampled every 20 minutes, then the same search).

- steps (with --steps): `ephemeris --csv` and `ephemeris --csv --precise`, each without and with
  --site, over 10,000 instants an hour, a day, ten days, a hundred days and a year apart
  (centred on the start instant, so that the yearly ones stay within the years of a site),
  against PyEphem computing the five satellites and the planet's place at the same instants (with
  the site: the planet's altitude and azimuth there too). PyEphem is given twice: as a process,
  timed as the program is, and in process, its loop alone timed inside it (the interpreter's
  start and the import left out).

Run: /usr/bin/python3 bench/pyephem_speed.py [build/uranus-finder] [runs] [--steps]
The PyEphem halves alone: /usr/bin/python3 bench/pyephem_speed.py --pyephem precise|tonight
"""
import math
import statistics
import subprocess
import sys
import time

DJD = 2415020.0  # PyEphem's dates are Dublin Julian Days
START_JD = 2461397.375  # 2026 December 22, 21:00 UT
INSTANTS = 100000
SITE = (52.1, 4.5, 10.0)
NIGHT = (2026, 12, 24)
NO_WINDOW_NIGHT = "2027-05-20"  # Uranus six degrees from the Sun: no window at 52 N
SATELLITES = ["Ariel", "Umbriel", "Titania", "Oberon", "Miranda"]


def pyephem_precise():
    """The five satellites' offsets and the planet's place at every instant, kept but not
    written: the stricter measure, PyEphem's computing alone."""
    import ephem
    satellites = [getattr(ephem, name)() for name in SATELLITES]
    uranus = ephem.Uranus()
    total = 0.0
    for k in range(INSTANTS):
        when = START_JD + k / 24.0 - DJD
        uranus.compute(when)
        total += uranus.a_ra + uranus.a_dec
        for satellite in satellites:
            satellite.compute(when)
            total += satellite.x + satellite.y + satellite.z
    print(total)


STEP_INSTANTS = 10000
STEP_HOURS = [1, 24, 240, 2400, 8766]


def step_start_jd(hours):
    """The first instant of a run of STEP_INSTANTS at the step: the run centred on START_JD."""
    return START_JD - STEP_INSTANTS / 2 * hours / 24.0


def pyephem_steps(hours, with_site):
    """The satellites and the planet's place (and with the site its altitude and azimuth) at
    STEP_INSTANTS instants `hours` apart; prints the seconds the loop took."""
    import ephem
    satellites = [getattr(ephem, name)() for name in SATELLITES]
    uranus = ephem.Uranus()
    site = None
    if with_site:
        site = ephem.Observer()
        site.lat, site.lon, site.elevation, site.pressure = str(SITE[0]), str(SITE[1]), SITE[2], 0
    start = step_start_jd(hours)
    begin = time.perf_counter()
    total = 0.0
    for k in range(STEP_INSTANTS):
        when = start + k * hours / 24.0 - DJD
        if site is not None:
            site.date = when
            uranus.compute(site)
            total += uranus.alt + uranus.az
        else:
            uranus.compute(when)
        total += uranus.a_ra + uranus.a_dec
        for satellite in satellites:
            satellite.compute(when)
            total += satellite.x + satellite.y + satellite.z
    print(time.perf_counter() - begin)
    print(total, file=sys.stderr)


def golden_maximum(f, a, b, tolerance=1.0 / 86400):
    g = (math.sqrt(5) - 1) / 2
    c, d = b - g * (b - a), a + g * (b - a)
    fc, fd = f(c), f(d)
    while b - a > tolerance:
        if fc > fd:
            b, d, fd = d, c, fc
            c = b - g * (b - a)
            fc = f(c)
        else:
            a, c, fc = c, d, fd
            d = a + g * (b - a)
            fd = f(d)
    return (a + b) / 2


def pyephem_tonight(night=NIGHT):
    import ephem
    lat, lon, height = SITE
    o = ephem.Observer()
    o.lat, o.lon, o.elevation, o.pressure = str(lat), str(lon), height, 0
    noon = ephem.Date(ephem.Date(tuple(night) + (12, 0, 0)) - lon / 360.0)
    o.date = noon
    sun = ephem.Sun()
    horizon = -(34.0 + 1.76 * math.sqrt(height)) / 60.0
    o.horizon = str(horizon)
    events = {"sunset": o.next_setting(sun, start=noon),
              "sunrise": o.previous_rising(sun, start=noon + 1)}
    o.horizon = "-12"
    events["twilight_end"] = o.next_setting(sun, start=noon, use_center=True)
    events["twilight_start"] = o.previous_rising(sun, start=noon + 1, use_center=True)
    ura = ephem.Uranus()
    o.horizon = "0"
    midnight = noon + 0.5
    after, before = o.next_transit(ura, start=midnight), o.previous_transit(ura, start=midnight)
    transit = after if abs(after - midnight) < abs(midnight - before) else before
    events["uranus_transit"] = transit
    o.horizon = str(horizon)
    events["uranus_rise"] = o.previous_rising(ura, start=transit, use_center=True)
    events["uranus_set"] = o.next_setting(ura, start=transit, use_center=True)
    # The window: Sun below -12 degrees and Uranus above 20.
    o.horizon = "20"
    up = o.previous_rising(ura, start=transit, use_center=True)
    down = o.next_setting(ura, start=transit, use_center=True)
    window = (max(float(up), float(events["twilight_end"])),
              min(float(down), float(events["twilight_start"])))

    bodies = {name: getattr(ephem, name)() for name in SATELLITES}

    def offsets(name, when):
        satellite = bodies[name]
        satellite.compute(when)
        return satellite.x, satellite.y

    for name in SATELLITES:
        separation = lambda t: math.hypot(*offsets(name, t))
        step = 10.0 / 1440
        n = max(1, int(math.ceil((window[1] - window[0]) / step)))
        ts = [window[0] + (window[1] - window[0]) * k / n for k in range(n + 1)]
        seps = [separation(t) for t in ts]
        top = max(range(len(ts)), key=lambda k: seps[k])
        events["farthest " + name] = golden_maximum(separation, ts[max(0, top - 1)],
                                                    ts[min(top + 1, n)])
    span = (float(noon) - 3, float(noon) + 4)
    step = 20.0 / 1440
    n = int(math.ceil((span[1] - span[0]) / step))
    ts = [span[0] + (span[1] - span[0]) * k / n for k in range(n + 1)]
    for name in SATELLITES:
        east = [offsets(name, t)[0] for t in ts]
        for k in range(1, n):
            for sign in (1, -1):
                if sign * east[k] > sign * east[k - 1] and sign * east[k] >= sign * east[k + 1]:
                    t = golden_maximum(lambda x: sign * offsets(name, x)[0], ts[k - 1],
                                       ts[k + 1])
                    events["elongation %s %+d %.3f" % (name, sign, t)] = t
    for key, when in events.items():
        print("%s,%.8f" % (key, float(when) + DJD))


def timed(command):
    begin = time.perf_counter()
    subprocess.run(command, check=True, stdout=subprocess.DEVNULL)
    return time.perf_counter() - begin


def in_process(command):
    """Runs a PyEphem half of the steps; returns its wall time and the time of its loop alone."""
    begin = time.perf_counter()
    out = subprocess.run(command, check=True, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                         text=True).stdout
    return time.perf_counter() - begin, float(out.split()[0])


def steps_table(program, runs):
    """The table of steps: each row alternates the program's two readings and PyEphem."""
    print("%-22s %9s %9s %9s %9s   %s" % ("ephemeris --csv", "default", "precise", "PyEphem",
                                         "in proc", "ratios default, precise: to the process "
                                         "/ to the loop"))
    for with_site in (False, True):
        for hours in STEP_HOURS:
            table = [program, "ephemeris", "--jd", repr(step_start_jd(hours)), "--count",
                     str(STEP_INSTANTS), "--step-hours", str(hours), "--csv", "--no-config"]
            if with_site:
                table += ["--site", "%g,%g,%g" % SITE]
            theirs = [sys.executable, __file__, "--pyephem-steps", str(hours),
                      "site" if with_site else "nosite"]
            plain, precise, process, loop = [], [], [], []
            for _ in range(runs):
                plain.append(timed(table))
                whole, alone = in_process(theirs)
                process.append(whole)
                loop.append(alone)
                precise.append(timed(table + ["--precise"]))
            a, b = statistics.median(plain), statistics.median(precise)
            c, d = statistics.median(process), statistics.median(loop)
            title = "%g h%s" % (hours, ", --site" if with_site else "")
            print("%-22s %8.3fs %8.3fs %8.3fs %8.3fs   %.2f %.2f / %.2f %.2f" %
                  (title, a, b, c, d, a / c, b / c, a / d, b / d))


def main():
    if len(sys.argv) > 2 and sys.argv[1] == "--pyephem":
        if sys.argv[2] == "tonight" and len(sys.argv) > 3:
            pyephem_tonight([int(part) for part in sys.argv[3].split("-")])
        else:
            {"precise": pyephem_precise, "tonight": pyephem_tonight}[sys.argv[2]]()
        return
    if len(sys.argv) > 3 and sys.argv[1] == "--pyephem-steps":
        pyephem_steps(float(sys.argv[2]), sys.argv[3] == "site")
        return
    arguments = [a for a in sys.argv[1:] if a != "--steps"]
    program = arguments[0] if arguments else "build/uranus-finder"
    runs = int(arguments[1]) if len(arguments) > 1 else 3
    if "--steps" in sys.argv:
        steps_table(program, runs)
        return
    me = [sys.executable, __file__, "--pyephem"]
    table = [program, "ephemeris", "--jd", repr(START_JD), "--count", str(INSTANTS), "--csv"]
    site = "%g,%g,%g" % SITE
    night = "%04d-%02d-%02d" % NIGHT
    pairs = [
        ("ephemeris --precise --csv, %d hourly instants" % INSTANTS, table + ["--precise"],
         me + ["precise"], runs),
        ("ephemeris --csv, %d hourly instants" % INSTANTS, table, me + ["precise"], runs),
        ("tonight --csv", [program, "tonight", "--site", site, "--date", night, "--csv"],
         me + ["tonight"], 10 * runs),
        ("tonight --csv, a night without a window",
         [program, "tonight", "--site", site, "--date", NO_WINDOW_NIGHT, "--csv"],
         me + ["tonight", NO_WINDOW_NIGHT], 10 * runs),
    ]
    for title, ours, theirs, n in pairs:
        mine, pyephem = [], []
        for _ in range(n):
            mine.append(timed(ours))
            pyephem.append(timed(theirs))
        a, b = statistics.median(mine), statistics.median(pyephem)
        print("%-45s program %8.3f s  PyEphem %8.3f s  ratio %.2f" % (title, a, b, a / b))


if __name__ == "__main__":
    main()
