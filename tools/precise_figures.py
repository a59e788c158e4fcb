#!/usr/bin/python3
"""Prints the figures of the precise chart against the independent ephemeris (the fixtures of
tools/make_precise_fixture.py), for the default mode and for --precise side by side:

    /usr/bin/python3 tools/precise_figures.py [build/uranus-finder]

- ephemeris: per satellite, the median, 95th percentile and maximum separation (arc seconds) of
  `ephemeris --csv` from the fixture's offsets, 1000 instants of 1999-2040; the planet's place.
- chart: per satellite, the markers of 12 headless runs of 90 daily passes (the state dumps)
  against the pixel the fixture's offset gives at the same scale: the share within 0, 1 and 2
  pixels (the larger of the column and row differences), the largest difference, and the
  median and largest Euclidean distance from the unrounded pixel.
"""
import csv
import json
import math
import os
import statistics
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
DATA = os.path.join(HERE, "..", "tests", "data")
MOONS = ["Ariel", "Umbriel", "Titania", "Oberon", "Miranda"]


def read(name):
    with open(os.path.join(DATA, name)) as f:
        rows = [r for r in csv.reader(f) if r and not r[0].startswith("#")]
    return [[float(v) for v in r] for r in rows[1:]]


def separation(ra1, dec1, ra2, dec2):
    a = [math.radians(v) for v in (ra1, dec1, ra2, dec2)]
    c = (math.sin(a[1]) * math.sin(a[3]) +
         math.cos(a[1]) * math.cos(a[3]) * math.cos(a[0] - a[2]))
    return math.degrees(math.acos(min(1.0, c))) * 3600


def spread(values):
    values = sorted(values)
    return (statistics.median(values), values[int(0.95 * (len(values) - 1))], values[-1])


def ephemeris(program, precise):
    fixture = read("precise-ephemeris.csv")
    args = [program, "ephemeris", "--jd", "2451180.25", "--step-hours", "359.6", "--count",
            str(len(fixture)), "--csv"] + (["--precise"] if precise else [])
    out = subprocess.run(args, check=True, capture_output=True, text=True).stdout
    rows = list(csv.reader(out.splitlines()))[1:]
    moons = [[] for _ in MOONS]
    place = []
    for k, f in enumerate(fixture):
        for i in range(5):
            r = rows[5 * k + i]
            moons[i].append(math.hypot(float(r[5]) - f[4 + 2 * i], float(r[6]) - f[5 + 2 * i]))
        place.append(separation(float(r[8]), float(r[9]), f[1], f[2]))
    return [spread(m) for m in moons], spread(place)


def pixel(east, north, distance, scale):
    x = -east * distance / 35.02
    y = north * distance / 35.02
    return x * scale * 35.02 + 416.0, 240.0 - y * scale * 35.02


def chart(program, precise):
    fixture = read("precise-chart.csv")
    offs = [[] for _ in MOONS]
    dist = [[] for _ in MOONS]
    place = []
    with tempfile.TemporaryDirectory() as tmp:
        for run in range(12):
            rows = [f for f in fixture if int(f[0]) == run]
            with open(os.path.join(tmp, "script.txt"), "w") as s:
                for k in range(len(rows)):
                    s.write(f"state s{k}.json\nidle 1\n")
            args = [program, "--start", f"{rows[0][2]:.6f}", "--step-hours", "24",
                    "--headless", "script.txt"] + (["--precise"] if precise else [])
            subprocess.run(args, cwd=tmp, check=True, capture_output=True)
            for k, f in enumerate(rows):
                with open(os.path.join(tmp, f"s{k}.json")) as j:
                    state = json.load(j)
                place.append(separation(state["planet"]["raDeg"], state["planet"]["decDeg"],
                                        f[3], f[4]))
                for i in range(5):
                    px, py = pixel(f[6 + 2 * i], f[7 + 2 * i], f[5], state["scale"])
                    rx, ry = round(px), round(py)
                    if not (191 <= rx <= 639 and 80 <= ry <= 400):
                        rx, ry = 0, 0
                    m = state["moons"][i]
                    if m["currentX"] == 0 and m["currentY"] == 0:
                        continue  # off the chart
                    offs[i].append(max(abs(m["currentX"] - rx), abs(m["currentY"] - ry)))
                    dist[i].append(math.hypot(m["currentX"] - px, m["currentY"] - py))
    return offs, dist, spread(place)


def main():
    program = sys.argv[1] if len(sys.argv) > 1 else os.path.join(HERE, "..", "build",
                                                                   "uranus-finder")
    for precise in (False, True):
        mode = "--precise" if precise else "default"
        moons, place = ephemeris(program, precise)
        print(f"ephemeris, {mode}: separation from the fixture, arc seconds (1000 instants)")
        print("  satellite   median    p95     max")
        for name, (med, p95, mx) in zip(MOONS, moons):
            print(f"  {name:9s} {med:7.3f} {p95:7.3f} {mx:7.3f}")
        print(f"  planet    {place[0]:7.3f} {place[1]:7.3f} {place[2]:7.3f}")
        offs, dist, place = chart(program, precise)
        print(f"chart, {mode}: markers against the fixture's pixel (12 runs x 90 daily passes)")
        print("  satellite  markers  =0 px   <=1 px  <=2 px  max px  median dist  max dist")
        for name, o, d in zip(MOONS, offs, dist):
            n = len(o)
            print(f"  {name:9s} {n:6d}  {100 * sum(v == 0 for v in o) / n:6.1f}% "
                  f"{100 * sum(v <= 1 for v in o) / n:6.1f}% {100 * sum(v <= 2 for v in o) / n:6.1f}%"
                  f" {max(o):6d}  {statistics.median(d):10.2f} {max(d):9.2f}")
        print(f"  planet place in the state: median {place[0]:.3f}\" max {place[2]:.3f}\"")
        print()


if __name__ == "__main__":
    main()
