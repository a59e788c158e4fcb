#!/usr/bin/python3
"""Prints the table of the `tonight` command against PyEphem: for each night of
tests/data/tonight-pyephem.csv, the program's times (`uranus-finder tonight --csv`, UT) and
their differences from PyEphem's in seconds, and the altitude at Uranus's transit. With --full,
one row per event; without, one row per night with the differences only.

Run: tools/tonight_figures.py [--full] [build/uranus-finder]
"""
import csv
import subprocess
import sys
from collections import defaultdict

FULL = "--full" in sys.argv
ARGS = [a for a in sys.argv[1:] if a != "--full"]
PROGRAM = ARGS[0] if ARGS else "build/uranus-finder"
EVENTS = [("sunset", "sunset"), ("sunrise", "sunrise"), ("uranus_rise", "uranus_rise"),
          ("uranus_transit", "uranus_transit"), ("uranus_set", "uranus_set"),
          ("moon_rise", "moon_rise"), ("moon_set", "moon_set")]


def ours(site, date, twilight):
    out = subprocess.run([PROGRAM, "tonight", "--site", site, "--date", date, "--twilight",
                          twilight, "--csv"], check=True, capture_output=True, text=True).stdout
    return {row["event"]: row for row in csv.DictReader(out.splitlines())}


def main():
    nights = defaultdict(dict)
    with open("tests/data/tonight-pyephem.csv") as f:
        for row in csv.DictReader(line for line in f if not line.startswith("#")):
            key = (row["site"], row["lat_deg"], row["lon_deg"], row["height_m"], row["date"])
            nights[key][row["event"]] = row
    names = [e for e, _ in EVENTS] + [t + s for t in ("civil", "nautical", "astronomical")
                                      for s in ("_end", "_start")]
    if FULL:
        print("| site | date | event | PyEphem (UT) | program (UT) | difference (s) |")
        print("|---|---|---|---|---|---|")
    else:
        print("| site | date | " + " | ".join(names) + " | transit altitude (deg) |")
        print("|---|---|" + "---|" * (len(names) + 1))
    worst = defaultdict(float)
    for (name, lat, lon, height, date), events in nights.items():
        site = "%g,%g,%g" % (float(lat), float(lon), float(height))
        runs = {t: ours(site, date, t) for t in ("civil", "nautical", "astronomical")}
        pairs = [(e, runs["nautical"][p], e) for e, p in EVENTS]
        for t in ("civil", "nautical", "astronomical"):
            pairs.append((t + "_end", runs[t]["twilight_end"], "twilight"))
            pairs.append((t + "_start", runs[t]["twilight_start"], "twilight"))
        cells = {}
        for event, mine, kind in pairs:
            theirs = events[event]["jd"]
            if not theirs and not mine["jd"]:
                text = ("-", "- (%s)" % mine["note"], "both none")
            elif not theirs or not mine["jd"]:
                text = (theirs or "-", mine["jd"] or "-", "MISMATCH")
            else:
                diff = (float(mine["jd"]) - float(theirs)) * 86400
                worst[kind if kind != event else event] = max(
                    worst[kind if kind != event else event], abs(diff))
                text = ("%.5f" % float(theirs), mine["time"][:19], "%+.1f" % diff)
            if event == "uranus_transit" and mine["jd"]:
                alt_diff = float(mine["altitude_deg"]) - float(events[event]["alt_deg"])
                text = (text[0], text[1] + " alt %.3f" % float(mine["altitude_deg"]),
                        text[2] + ", alt %+.4f deg" % alt_diff)
                worst["transit altitude (deg)"] = max(worst["transit altitude (deg)"],
                                                      abs(alt_diff))
            cells[event] = text[2] if text[2] != "both none" else "none"
            if FULL:
                print("| %s | %s | %s | %s | %s | %s |" % ((name, date, event) + text))
        if not FULL:
            transit = runs["nautical"]["uranus_transit"]
            alt = "%.3f (%+.4f)" % (float(transit["altitude_deg"]), float(
                transit["altitude_deg"]) - float(events["uranus_transit"]["alt_deg"]))
            print("| %s | %s | %s | %s |" % (name, date, " | ".join(
                cells[n].split(",")[0] for n in names), alt))
    print()
    for kind, value in sorted(worst.items()):
        print("largest |difference| %s: %.4f" % (kind, value))


if __name__ == "__main__":
    main()
