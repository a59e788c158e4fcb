#!/usr/bin/python3
"""The floors of `uranus-finder identify` on synthetic photographs whose truth is independent of
the program (tools/make_identify_images.py: PyEphem, ERFA, astropy).

    /usr/bin/python3 tests/identify_command/identify_floors.py PROGRAM FOLDER [--count 60]
        [--jobs N]

makes the images into FOLDER (the build tree; kept there while the seed and the generator's
source are the same), runs the program on them in N processes at once and checks:
- detection: >= 98 % of the satellites of SNR >= 50 found, >= 90 % of those of SNR 20 to 50;
- with a WCS: every image identified, no satellite misnamed;
- without one: >= 50 of 60 identified (scaled to the count), none misnamed, and each image left
  unanswered has at most 3 satellites of SNR >= 20;
- 8-bit PNG: >= 40 of 60 identified, none misnamed;
- measured minus predicted: median <= 0.15" with a WCS; no rotation left (<= 0.02 deg) between
  the measured offsets (east and north of date, through the WCS) and the true ones, and the turn
  from the north of date to the ICRS larger than that in every image (so that a program without
  the turn fails). The rotation between the program's predicted offsets and PyEphem's is printed:
  it is the two satellite theories' difference, which identification cannot remove;
- --stars FILE (the generator's field stars as a catalogue): no name wrong, >= 90 % of the stars
  of SNR >= 20 named;
- DATE-OBS 10 minutes later moves the residuals (with a WCS) back by the satellites' motion on
  the sky in 10 minutes;
- --mpc: the records' places within 0.05" of the measured ones; the offsets from Oberon the
  differences of the offsets from the planet;
- the photographs people take (CASES, the generator's kinds): per row the share named, refused
  and wrong, and wrong 0 in every row; the real photographs of the reader fixtures refused, also
  at random instants.
Prints the figures; exits 1 when a floor is not met.
"""
import argparse
import concurrent.futures
import datetime
import hashlib
import json
import math
import os
import statistics
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.dont_write_bytecode = True  # nothing written into the source tree
sys.path.insert(0, os.path.join(HERE, "..", "..", "tools"))
import make_identify_images as images  # noqa: E402

MATCH_PX = 2.0
# The images kept in the folder are remade when the generator's source changes.
with open(images.__file__, "rb") as _source:
    GENERATOR = hashlib.sha256(_source.read()).hexdigest()


def run(program, args):
    result = subprocess.run([program, "identify"] + args + ["--json"], capture_output=True,
                            text=True, timeout=120)
    if result.returncode not in (0, 1):
        raise SystemExit(f"identify {' '.join(args)}: status {result.returncode}: "
                         f"{result.stderr.strip()}")
    return json.loads(result.stdout)


def start_text(truth, minutes=0.0):
    """DATE-OBS (plus minutes) as --time takes it, to the second."""
    when = datetime.datetime.fromisoformat(truth["date_obs"]) + \
        datetime.timedelta(minutes=minutes)
    return when.strftime("%Y-%m-%dT%H:%M:%S")


def check_names(result, truth):
    """The number of sources named wrongly: a satellite's name on a source not at its place."""
    wrong = 0
    places = {m["name"]: m for m in truth["moons"]}
    for s in result["sources"]:
        name = s["name"]
        if name is None or name == "star":
            continue
        m = places[name]
        if math.hypot(s["x"] - m["x"], s["y"] - m["y"]) > MATCH_PX:
            wrong += 1
    return wrong


def geometry_wrong(result, truth, scale_share=0.01, turn_deg=1.0):
    """Whether an identified result's scale, rotation or mirror is not the photograph's: the
    generator turns the sky by rotation_deg counter-clockwise, so the position angle of the
    image's up is 360 - rotation_deg (within the turn of date, 0.21 deg, and the error of a fit
    to satellites a few tens of pixels from the planet)."""
    if not result["identified"]:
        return False
    pa = (360 - truth["rotation_deg"]) % 360
    turned = abs((result["rotation_deg"] - pa + 180) % 360 - 180)
    return (abs(result["scale_arcsec_per_px"] / truth["scale"] - 1) > scale_share or
            turned > turn_deg or
            result["mirrored"] != truth["mirrored"])


def named(result):
    return {s["name"]: s for s in result["sources"] if s["name"] not in (None, "star")}


def truth_of(seed, k, folder, kind="standard"):
    """Image k's truth, of the kind (make_identify_images.KINDS), the image made anew unless the
    folder holds it from this seed and this generator."""
    prefix = "" if kind == "standard" else kind + "-"
    truth_path = os.path.join(folder, f"{prefix}truth-{k}.json")
    if os.path.exists(truth_path):
        with open(truth_path) as f:
            truth = json.load(f)
        if truth.get("seed") == seed and truth.get("generator") == GENERATOR and \
                truth.get("kind", "standard") == kind:
            return truth
    truth = images.make_image(seed, k, folder, kind)
    truth["generator"] = GENERATOR
    with open(truth_path, "w") as out:
        json.dump(truth, out, indent=1)
    return truth


def mpc_run(program, path):
    """The program's --mpc records of a photograph, as text."""
    return subprocess.run([program, "identify", path, "--mpc", "500"], capture_output=True,
                          text=True, timeout=120).stdout


def mpc_read_back(out, result):
    """The distances, arc seconds, between each MPC record's place (its columns read back) and
    the measured place of its satellite in the JSON; a record's satellite is columns 1-5."""
    designations = {"U001S": "Ariel", "U002S": "Umbriel", "U003S": "Titania", "U004S": "Oberon",
                    "U005S": "Miranda"}
    measured = named(result)
    errors = []
    for line in out.splitlines():
        if len(line) != 80 or line[14] != "C" or line[77:80] != "500":
            errors.append(math.inf)
            continue
        s = measured[designations[line[0:5]]]
        ra = 15 * (int(line[32:34]) + int(line[35:37]) / 60 + float(line[38:44]) / 3600)
        dec = int(line[45:47]) + int(line[48:50]) / 60 + float(line[51:56]) / 3600
        dec = -dec if line[44] == "-" else dec
        d_ra = ((ra - s["ra_deg"] + 180) % 360 - 180) * math.cos(math.radians(dec)) * 3600
        errors.append(math.hypot(d_ra, (dec - s["dec_deg"]) * 3600))
    if len(errors) != len(measured):
        errors.append(math.inf)
    return errors


def oberon_offsets(result):
    """For each named satellite: how far its offset from Oberon is from the difference of its
    offset from the planet and Oberon's (the cosines of declination differ by the arc's
    curvature, some 0.003" at 40")."""
    s = named(result)
    if "Oberon" not in s:
        return []
    o = s["Oberon"]
    errors = []
    for m in s.values():
        if m["oberon_x_arcsec"] is None:
            return [math.inf]
        errors.append(math.hypot(
            m["oberon_x_arcsec"] - (m["planet_x_arcsec"] - o["planet_x_arcsec"]),
            m["oberon_y_arcsec"] - (m["planet_y_arcsec"] - o["planet_y_arcsec"])))
    return errors


def runs_of_image(program, folder, seed, k):
    """Image k made (or taken from the folder) and the program's answers on it: the truth and a
    dict of the runs' JSON by name. One process's work; the figures are taken from it in order."""
    truth = truth_of(seed, k, folder)
    runs = {
        "wcs": run(program, [os.path.join(folder, f"wcs-{k}.fits")]),
        "plain": run(program, [os.path.join(folder, f"plain-{k}.fits")]),
        "png": run(program, [os.path.join(folder, f"png8-{k}.png"), "--time", start_text(truth),
                             "--exposure", str(truth["exposure"])]),
    }
    if k < 20:
        for kind in ("wcs", "plain"):
            runs["stars-" + kind] = run(program, [os.path.join(folder, f"{kind}-{k}.fits"),
                                                  "--stars",
                                                  os.path.join(folder, f"stars-{k}.csv")])
        runs["later"] = run(program, [os.path.join(folder, f"wcs-{k}.fits"), "--time",
                                      start_text(truth, 10), "--exposure",
                                      str(truth["exposure"])])
    if k < 10:
        runs["mpc"] = mpc_run(program, os.path.join(folder, f"wcs-{k}.fits"))
    return truth, runs


def all_runs(program, folder, seed, count, jobs):
    """Each image's truth and runs, in the images' order, made by jobs processes at once."""
    with concurrent.futures.ProcessPoolExecutor(max_workers=jobs) as pool:
        futures = [pool.submit(runs_of_image, program, folder, seed, k) for k in range(count)]
        return [f.result() for f in futures]


# The photographs people take, a row each: the kind of image, the file run, the words added and
# the number of images. Every row must name no satellite wrongly and claim no wrong orientation.
CASES = [
    ("a star as bright as the planet, with a WCS", "bright-star", "wcs", [], 6),
    ("a saturated V 6.9 star, with a WCS", "v69-star", "wcs", [], 6),
    ("a star as bright as the planet, no WCS", "bright-star", "plain", [], 6),
    ("4096 x 3072, no WCS", "large", "plain", [], 2),
    ("a 39 sigma satellite 43 px from the planet, with a WCS", "close", "wcs", [], 6),
    ("near the 2007 equinox, no WCS", "equinox", "plain", [], 8),
    ("--time 3 hours late, no WCS", "standard", "plain", ["late"], 8),
    ("--time 3 hours late, with a WCS", "standard", "wcs", ["late"], 4),
    ("8-bit PNG stretched hard (sky ~11, planet 255)", "stretched", "png8", [], 6),
    ("0.2\"/px, no WCS", "fine", "plain", [], 6),
    ("2-3\"/px, no WCS", "coarse", "plain", [], 6),
    ("2000 hot pixels, no WCS", "hot", "plain", [], 6),
    ("2-3 satellites, no WCS", "few", "plain", [], 6),
    ("6\" seeing, no WCS", "seeing", "plain", [], 6),
]


def run_of_case(program, folder, seed, row, k):
    """Image k of a row of CASES made (or taken from the folder) and the program's answer on it:
    the truth and the run's JSON. One process's work."""
    _, kind, file_kind, extra, _ = CASES[row]
    index = 100 + k if kind == "standard" else k
    truth = truth_of(seed, index, folder, kind)
    prefix = "" if kind == "standard" else kind + "-"
    suffix = ".png" if file_kind == "png8" else ".fits"
    words = [os.path.join(folder, f"{prefix}{file_kind}-{index}{suffix}")]
    if file_kind == "png8":
        words += ["--time", start_text(truth), "--exposure", str(truth["exposure"])]
    if "late" in extra:
        words += ["--time", start_text(truth, 180), "--exposure", str(truth["exposure"])]
    return truth, run(program, words)


def real_photograph_runs(program, seed):
    """The statuses of the program on the real photographs of the reader fixtures (from Debian's
    packages; no Uranus in them), as they are and at three random instants each."""
    photos = os.path.join(HERE, "..", "data", "photos", "debian")
    rng = __import__("random").Random(seed)
    statuses = []
    for name in sorted(os.listdir(photos)):
        for when in [None] + [rng.uniform(2010, 2035) for _ in range(3)]:
            words = [os.path.join(photos, name)]
            if when is not None:
                year = int(when)
                day = datetime.datetime(year, 1, 1) + datetime.timedelta(days=(when - year) * 365)
                words += ["--time", day.strftime("%Y-%m-%dT%H:%M:%S")]
            statuses.append(subprocess.run([program, "identify"] + words + ["--json"],
                                           capture_output=True, text=True,
                                           timeout=120).returncode)
    return statuses


def cases(args, floor):
    """The rows of photographs as people take them: per row the share named, refused and wrong
    (a satellite misnamed, or a scale, rotation or mirror claimed that is not the image's), the
    images run by the pool."""
    with concurrent.futures.ProcessPoolExecutor(max_workers=max(1, args.jobs)) as pool:
        futures = {(row, k): pool.submit(run_of_case, args.program, args.folder, args.seed, row, k)
                   for row, case in enumerate(CASES) for k in range(case[4])}
        real = pool.submit(real_photograph_runs, args.program, args.seed)
        for row, (text, kind, file_kind, extra, count) in enumerate(CASES):
            named_runs = refused = wrong = 0
            close_found = close_total = 0
            for k in range(count):
                truth, result = futures[(row, k)].result()
                # The scale within 3 % and the turn within 2 degrees: a fit to two or three
                # satellites within some 50 pixels of the planet, or in 6" seeing, is not held
                # to the standard images' 1 % and 1 degree; the mirror must be right.
                bad = check_names(result, truth) > 0 or (file_kind != "png8" and
                                                         geometry_wrong(result, truth, 0.03, 2.0))
                if "late" in extra and result["identified"] and file_kind == "plain":
                    bad = True  # a fit to the wrong instant claims a turned orientation
                wrong += bad
                named_runs += result["identified"] and not bad
                refused += not result["identified"]
                if kind == "close":
                    def apart(m):
                        return math.hypot(m["x"] - truth["planet"]["x"],
                                          m["y"] - truth["planet"]["y"])
                    near = min((m for m in truth["moons"] if m["inside"] and apart(m) > 20),
                               key=apart)
                    close_total += 1
                    close_found += any(math.hypot(s["x"] - near["x"], s["y"] - near["y"]) <=
                                       MATCH_PX for s in result["sources"])
            floor(wrong == 0, f"{text}: {named_runs} of {count} named, {refused} refused, "
                  f"{wrong} wrong")
            if close_total:
                print(f"      the satellite 43 px from the planet extracted in {close_found} of "
                      f"{close_total}")
        statuses = real.result()
        answered = sum(1 for status in statuses if status == 0)
        floor(statuses and answered == 0,
              f"real photographs of the reader fixtures: {answered} of {len(statuses)} runs "
              f"named satellites")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("program")
    parser.add_argument("folder")
    parser.add_argument("--count", type=int, default=60)
    parser.add_argument("--seed", type=int, default=25)
    parser.add_argument("--jobs", type=int, default=min(4, os.cpu_count() or 1),
                        help="images run at once (default: 4, or fewer cores)")
    args = parser.parse_args()
    os.makedirs(args.folder, exist_ok=True)
    n = args.count
    failures = []

    def floor(ok, text):
        print(("ok    " if ok else "FAIL  ") + text)
        if not ok:
            failures.append(text)

    found = {"50": [0, 0], "20": [0, 0], "10": [0, 0]}
    geometry = 0
    wcs_answered = wcs_wrong = plain_answered = plain_wrong = png_answered = png_wrong = 0
    unanswered_bright = []
    residuals_wcs, residuals_plain = [], []
    cross = dot = 0.0  # measured against predicted
    cross_true = dot_true = 0.0  # measured against the truth
    cross_theory = dot_theory = 0.0  # predicted against the truth
    turns = []
    shift_errors, motions = [], []
    stars_named = stars_bright = stars_wrong = 0
    mpc_errors, oberon_errors = [], []
    for k, (truth, runs) in enumerate(all_runs(args.program, args.folder, args.seed, n,
                                               max(1, args.jobs))):
        turns.append(abs(truth["turn_deg"]))

        with_wcs = runs["wcs"]
        for m in truth["moons"]:
            if not m["inside"] or m["snr"] < 10:
                continue
            key = "50" if m["snr"] >= 50 else "20" if m["snr"] >= 20 else "10"
            found[key][1] += 1
            if any(math.hypot(s["x"] - m["x"], s["y"] - m["y"]) <= MATCH_PX
                   for s in with_wcs["sources"]):
                found[key][0] += 1
        geometry += geometry_wrong(with_wcs, truth)
        wcs_answered += with_wcs["identified"]
        wcs_wrong += check_names(with_wcs, truth)
        for s in named(with_wcs).values():
            residuals_wcs.append(math.hypot(s["residual_east_arcsec"],
                                            s["residual_north_arcsec"]))
            me, mn = s["east_arcsec"], s["north_arcsec"]
            pe, pn = me - s["residual_east_arcsec"], mn - s["residual_north_arcsec"]
            # Rotation left, position angle sense (north through east).
            cross += pn * me - pe * mn
            dot += pe * me + pn * mn
            m = {t["name"]: t for t in truth["moons"]}[s["name"]]
            cross_true += m["north"] * me - m["east"] * mn
            dot_true += m["east"] * me + m["north"] * mn
            cross_theory += m["north"] * pe - m["east"] * pn
            dot_theory += m["east"] * pe + m["north"] * pn

        plain = runs["plain"]
        geometry += geometry_wrong(plain, truth)
        plain_answered += plain["identified"]
        plain_wrong += check_names(plain, truth)
        if plain["identified"]:
            for s in named(plain).values():
                residuals_plain.append(math.hypot(s["residual_east_arcsec"],
                                                  s["residual_north_arcsec"]))
        else:
            unanswered_bright.append(sum(1 for m in truth["moons"]
                                         if m["inside"] and m["snr"] >= 20))

        if "mpc" in runs:
            mpc_errors.extend(mpc_read_back(runs["mpc"], with_wcs))
            oberon_errors.extend(oberon_offsets(with_wcs))

        png = runs["png"]
        png_answered += png["identified"]
        png_wrong += check_names(png, truth)

        if k < 20:
            # Field stars from a catalogue: named where they are, the satellites still right.
            for kind in ("wcs", "plain"):
                result = runs["stars-" + kind]
                if not result["identified"]:
                    continue
                stars_wrong += check_names(result, truth)
                named_stars = [s for s in result["sources"] if s["name"] == "star"]
                for s in named_stars:
                    if not any(math.hypot(s["x"] - t["x"], s["y"] - t["y"]) <= MATCH_PX
                               for t in truth["stars"]):
                        stars_wrong += 1
                for t in truth["stars"]:
                    if t["snr"] >= 20 and math.hypot(t["x"] - truth["planet"]["x"],
                                                     t["y"] - truth["planet"]["y"]) > 30:
                        stars_bright += 1
                        stars_named += any(math.hypot(s["x"] - t["x"], s["y"] - t["y"]) <= MATCH_PX
                                           for s in named_stars)
            later = runs["later"]
            now = images.sky_at(truth["jd_mid_ut"])["moons"]
            then = images.sky_at(truth["jd_mid_ut"] + 10 / 1440)["moons"]
            before, after = named(with_wcs), named(later)
            for a, b in zip(now, then):
                if a["name"] in before and a["name"] in after:
                    # The satellite's motion on the sky in 10 minutes (the planet's with it):
                    # predicted 10 minutes late, the residuals move back by it.
                    cos_dec = math.cos(math.radians(a["dec"]))
                    expected = (-(b["ra"] - a["ra"]) * cos_dec * 3600,
                                -(b["dec"] - a["dec"]) * 3600)
                    moved = (after[a["name"]]["residual_east_arcsec"] -
                             before[a["name"]]["residual_east_arcsec"],
                             after[a["name"]]["residual_north_arcsec"] -
                             before[a["name"]]["residual_north_arcsec"])
                    motions.append(math.hypot(*expected))
                    shift_errors.append(math.hypot(moved[0] - expected[0],
                                                   moved[1] - expected[1]))

    for key, lowest in (("50", 0.98), ("20", 0.90)):
        got, total = found[key]
        floor(total > 0 and got >= lowest * total,
              f"detection at SNR >= {key}{' (to 50)' if key == '20' else ''}: {got} of {total} "
              f"({100 * got / max(total, 1):.1f} %, floor {100 * lowest:.0f} %)")
    got, total = found["10"]
    print(f"      detection at SNR 10 to 20: {got} of {total} (no floor)")
    floor(wcs_answered == n and wcs_wrong == 0,
          f"with a WCS: {wcs_answered} of {n} identified, {wcs_wrong} satellites misnamed")
    floor(plain_answered >= math.ceil(50 / 60 * n) and plain_wrong == 0,
          f"without a WCS: {plain_answered} of {n} identified (floor {math.ceil(50 / 60 * n)}), "
          f"{plain_wrong} misnamed")
    floor(geometry == 0, f"scale (1 %), rotation (1 deg) and mirror of every identified FITS: "
          f"{geometry} wrong")
    floor(all(b <= 3 for b in unanswered_bright),
          f"unanswered images' satellites of SNR >= 20: {unanswered_bright} (at most 3 each)")
    floor(png_answered >= math.ceil(40 / 60 * n) and png_wrong == 0,
          f"8-bit PNG: {png_answered} of {n} identified (floor {math.ceil(40 / 60 * n)}), "
          f"{png_wrong} misnamed")
    median_wcs = statistics.median(residuals_wcs) if residuals_wcs else math.inf
    rotation = math.degrees(math.atan2(cross, dot))
    rotation_true = math.degrees(math.atan2(cross_true, dot_true))
    rotation_theory = math.degrees(math.atan2(cross_theory, dot_theory))
    floor(median_wcs <= 0.15,
          f"measured minus predicted with a WCS: median {median_wcs:.3f}\" of "
          f"{len(residuals_wcs)} (floor 0.15\")")
    floor(abs(rotation_true) <= 0.02,
          f"rotation left with a WCS, measured against true offsets: {rotation_true:+.4f} deg "
          f"(floor 0.02)")
    print(f"      rotation left in the residuals (measured against predicted): {rotation:+.4f} deg,"
          f" of which the program's theory against PyEphem's {rotation_theory:+.4f} deg")
    floor(min(turns) > 0.05, f"the turn from the north of date to the ICRS: {min(turns):.3f} to "
          f"{max(turns):.3f} deg, so that a program without it fails the rotation floor")
    if residuals_plain:
        print(f"      measured minus predicted without a WCS: median "
              f"{statistics.median(residuals_plain):.3f}\" of {len(residuals_plain)}")
    floor(len(shift_errors) > 10 and statistics.median(shift_errors) <= 0.03 and
          statistics.median(motions) > 0.05,
          f"DATE-OBS 10 min later: residuals moved by the motion within "
          f"{statistics.median(shift_errors) if shift_errors else math.inf:.4f}\" (median of "
          f"{len(shift_errors)}; the motion's median {statistics.median(motions) if motions else 0:.3f}\")")
    floor(stars_wrong == 0 and stars_named >= 0.9 * stars_bright,
          f"--stars FILE on 20 images (with and without a WCS): {stars_named} of {stars_bright} "
          f"stars of SNR >= 20 named, {stars_wrong} names wrong")
    floor(len(mpc_errors) > 20 and max(mpc_errors) <= 0.05,
          f"--mpc records of 10 images read back: {len(mpc_errors)} places, the largest "
          f"{max(mpc_errors, default=math.inf):.4f}\" from the measured one (floor 0.05\")")
    floor(len(oberon_errors) > 20 and max(oberon_errors) <= 0.01,
          f"offsets from Oberon: the differences of the offsets from the planet, within "
          f"{max(oberon_errors, default=math.inf):.5f}\" of {len(oberon_errors)} (floor 0.01\")")
    cases(args, floor)
    if failures:
        print(f"{len(failures)} floors not met")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
