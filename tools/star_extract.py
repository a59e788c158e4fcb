#!/usr/bin/python3
"""Writes the built-in field stars: the Tycho-2 stars within 60 arc minutes of Uranus's path
from 1999 to 2050, as a C++ source file compiled into the program.

Given the astrometry.net index file of Debian's astrometry-data-tycho2-07-littleendian package
(FITS binary tables) and the package's copyright file, it reads

  kdtree_range_stars  7 doubles in the file's byte order (ENDIAN card): the lower corner
                      (3), the upper corner (3) and the scale of the integer star vectors;
  kdtree_data_stars   3 uint32 per star in the file's byte order: the unit vector of the star
                      (ICRS) as lower + value / scale for each axis;
  MAG_VT              1 float32 per star, big-endian as FITS binary tables are: Tycho VT,

checks that the tables have this layout, keeps the stars within 60' of the planet's astrometric
place (PyEphem, J2000, geocentric) at 0h UT of every day from 1999-01-01 to 2050-12-31, and
writes them sorted by right ascension then declination: right ascension and declination in
micro-degrees, VT in milli-magnitudes. The output depends only on these inputs: the same bytes
on every run.

Usage: star_extract.py INDEX.fits COPYRIGHT OUT.cpp PACKAGE SHA256
"""
import math
import struct
import sys

import ephem

BLOCK = 2880
CARD = 80
RADIUS_ARCMIN = 60.0
FIRST_DAY = "1999/1/1"
LAST_DAY = "2050/12/31"


def fail(message):
    sys.stderr.write("star_extract: " + message + "\n")
    sys.exit(1)


def read_hdus(path):
    """The header cards (dict), the data offset and the data size of every HDU of a FITS file."""
    hdus = []
    with open(path, "rb") as f:
        f.seek(0, 2)
        size = f.tell()
        pos = 0
        while pos < size:
            f.seek(pos)
            cards = {}
            header_blocks = 0
            done = False
            while not done:
                block = f.read(BLOCK)
                if len(block) != BLOCK:
                    fail(path + ": truncated header at byte " + str(pos))
                header_blocks += 1
                for i in range(BLOCK // CARD):
                    card = block[i * CARD:(i + 1) * CARD].decode("ascii")
                    key = card[:8].strip()
                    if key == "END":
                        done = True
                        break
                    if card[8:10] == "= " and key:
                        value = card[10:].split("/")[0].strip()
                        cards[key] = value.strip("'").strip()
            data_pos = pos + header_blocks * BLOCK
            data_size = 0
            naxis = int(cards.get("NAXIS", "0"))
            if naxis > 0:
                data_size = abs(int(cards["BITPIX"])) // 8
                for k in range(1, naxis + 1):
                    data_size *= int(cards["NAXIS" + str(k)])
                data_size += int(cards.get("PCOUNT", "0"))
            hdus.append((cards, data_pos, data_size))
            pos = data_pos + (data_size + BLOCK - 1) // BLOCK * BLOCK
    return hdus


def table(hdus, name, row_bytes, form):
    """The (offset, rows) of the one-column binary table NAME, its layout checked."""
    for cards, data_pos, _ in hdus:
        if cards.get("TTYPE1") == name:
            if cards.get("XTENSION") != "BINTABLE" or cards.get("TFIELDS") != "1":
                fail(name + ": not a one-column binary table")
            if int(cards["NAXIS1"]) != row_bytes or cards.get("TFORM1") != form:
                fail(name + ": rows of " + cards["NAXIS1"] + " bytes, form " +
                     cards.get("TFORM1", "?") + "; expected " + str(row_bytes) + ", " + form)
            return data_pos, int(cards["NAXIS2"])
    fail("no table " + name)


def uranus_path():
    """Unit vectors (ICRS/J2000) of Uranus at 0h UT of every day of the span."""
    planet = ephem.Uranus()
    day = ephem.Date(FIRST_DAY)
    last = ephem.Date(LAST_DAY)
    path = []
    while day <= last:
        planet.compute(day, epoch=ephem.J2000)
        ra, dec = float(planet.a_ra), float(planet.a_dec)
        path.append((math.cos(dec) * math.cos(ra), math.cos(dec) * math.sin(ra), math.sin(dec)))
        day = ephem.Date(day + 1)
    return path


def cell_of(ra_deg, dec_deg):
    return (int(math.floor(ra_deg)) % 360, int(math.floor(dec_deg)))


def main():
    if len(sys.argv) != 6:
        fail("usage: star_extract.py INDEX.fits COPYRIGHT OUT.cpp PACKAGE SHA256")
    index_path, copyright_path, out_path, package, sha256 = sys.argv[1:]
    hdus = read_hdus(index_path)
    endian = hdus[0][0].get("ENDIAN")
    if endian != "04:03:02:01":
        fail("index file is not little-endian (ENDIAN " + str(endian) + ")")

    range_pos, range_rows = table(hdus, "kdtree_range_stars", 8, "8A")
    data_pos, stars = table(hdus, "kdtree_data_stars", 12, "12A")
    mag_pos, mag_rows = table(hdus, "MAG_VT", 4, "1E")
    if range_rows != 7 or mag_rows != stars:
        fail("kdtree_range_stars has " + str(range_rows) + " rows, MAG_VT " + str(mag_rows) +
             " for " + str(stars) + " stars")

    with open(index_path, "rb") as f:
        f.seek(range_pos)
        lower = struct.unpack("<3d", f.read(24))
        upper = struct.unpack("<3d", f.read(24))
        (scale,) = struct.unpack("<d", f.read(8))
        f.seek(data_pos)
        vectors = f.read(12 * stars)
        f.seek(mag_pos)
        mags = f.read(4 * stars)
    if lower != (-1.0, -1.0, -1.0) or upper != (1.0, 1.0, 1.0) or scale <= 0:
        fail("unexpected star vector range " + repr((lower, upper, scale)))

    # The path's points, filed by the 1-degree cell of right ascension and declination they are
    # in, so that each star is compared with the points of its neighbouring cells only.
    path = uranus_path()
    cells = {}
    for p in path:
        ra = math.degrees(math.atan2(p[1], p[0])) % 360
        dec = math.degrees(math.asin(max(-1.0, min(1.0, p[2]))))
        cells.setdefault(cell_of(ra, dec), []).append(p)
    cos_limit = math.cos(math.radians(RADIUS_ARCMIN / 60))
    dec_low = min(c[1] for c in cells) - 2
    dec_high = max(c[1] for c in cells) + 2

    kept = []
    saturated = 0
    for i, (ux, uy, uz) in enumerate(struct.iter_unpack("<3I", vectors)):
        # A component at the end of the integer range is a clamped value, not a place (the
        # index holds one such entry, at exactly (1, 0, 0) with VT 1.9, where no star is).
        if max(ux, uy, uz) == 0xFFFFFFFF or min(ux, uy, uz) == 0:
            saturated += 1
            continue
        x = lower[0] + ux / scale
        y = lower[1] + uy / scale
        z = lower[2] + uz / scale
        norm = math.sqrt(x * x + y * y + z * z)
        x, y, z = x / norm, y / norm, z / norm
        dec = math.degrees(math.asin(z))
        if dec < dec_low or dec > dec_high:
            continue
        ra = math.degrees(math.atan2(y, x)) % 360
        # 1 degree of arc spans at most 1 / cos(dec) cells of right ascension (|dec| < 40 here).
        ra_cell, dec_cell = cell_of(ra, dec)
        near = False
        for dd in (-1, 0, 1):
            for dr in (-2, -1, 0, 1, 2):
                for p in cells.get(((ra_cell + dr) % 360, dec_cell + dd), ()):
                    if p[0] * x + p[1] * y + p[2] * z >= cos_limit:
                        near = True
                        break
                if near:
                    break
            if near:
                break
        if not near:
            continue
        (mag,) = struct.unpack_from(">f", mags, 4 * i)
        if not math.isfinite(mag):
            continue
        kept.append((round(ra * 1e6) % 360000000, round(dec * 1e6), round(mag * 1000)))
    kept.sort()

    with open(copyright_path, encoding="utf-8") as f:
        licence = [line.rstrip("\n") for line in f]
    licence_start = next(i for i, line in enumerate(licence) if line.startswith("Copyright:"))
    licence_end = next(i for i, line in enumerate(licence) if line.startswith("Comment:"))

    out = []
    out.append("// The built-in field stars: the Tycho-2 stars within 60' of Uranus's path from 1999")
    out.append("// to 2050. Generated by tools/star_extract.py (make star-data); do not edit.")
    out.append("//")
    out.append("// Source: Debian package " + package + ", SHA-256")
    out.append("// " + sha256 + ":")
    out.append("// the astrometry.net index of Tycho-2 (stars to about VT 12, the ten brightest per cell")
    out.append("// of about 22.5', positions of about epoch 1991.25, ICRS, no proper motion).")
    out.append("// Kept: the stars within 60' of the planet's astrometric place (PyEphem " +
               ephem.__version__ + ") at 0h UT")
    out.append("// of every day from " + FIRST_DAY + " to " + LAST_DAY + ": " + str(len(kept)) +
               " of " + str(stars) + ",")
    out.append("// leaving out " + str(saturated) + " entry whose vector is clamped to the integer range's end.")
    out.append("//")
    out.append("// Licence of the catalogue (from the package's copyright file):")
    out.append("//")
    for line in licence[licence_start:licence_end]:
        out.append(("// " + line).rstrip())
    out.append("")
    out.append('#include "data/field_stars.h"')
    out.append("")
    out.append("namespace uf {")
    out.append("")
    out.append("namespace {")
    out.append("")
    out.append("// clang-format off")
    out.append("constexpr FieldStar table[] = {")
    line = ""
    for ra, dec, mag in kept:
        item = "{%d,%d,%d}," % (ra, dec, mag)
        if len(line) + len(item) > 96:
            out.append(line)
            line = ""
        line += item
    if line:
        out.append(line)
    out.append("};")
    out.append("// clang-format on")
    out.append("")
    out.append("}  // namespace")
    out.append("")
    out.append("std::span<const FieldStar> builtInFieldStars() {")
    out.append("    return table;")
    out.append("}")
    out.append("")
    out.append("}  // namespace uf")
    with open(out_path, "w", encoding="utf-8", newline="\n") as f:
        f.write("\n".join(out) + "\n")
    sys.stderr.write("star_extract: %d of %d stars kept, %d clamped entries left out\n" %
                     (len(kept), stars, saturated))


if __name__ == "__main__":
    main()
