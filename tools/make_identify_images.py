#!/usr/bin/python3
"""Synthetic photographs of Uranus and its satellites, with their truth, for `identify`.

    /usr/bin/python3 tools/make_identify_images.py --seed 1 --count 60 OUT_DIR

writes, for image k, OUT_DIR/wcs-k.fits (with a TAN world coordinate system), OUT_DIR/plain-k.fits
(the same pixels without one), OUT_DIR/png8-k.png (the same pixels stretched to 8 bits),
OUT_DIR/stars-k.csv (its field stars as a star catalogue) and OUT_DIR/truth-k.json. The same seed gives the same files.

The truth is independent of the program:
- PyEphem (python3-ephem) for Uranus (a_ra, a_dec: astrometric, mean equator and equinox of
  J2000, which is taken as the ICRS) and the satellites (x toward the east, y toward the south,
  in units of 0.0001597 AU seen at the planet's distance, the north being the mean pole of date).
- ERFA through astropy (erfa.pmat06) for the mean pole of date, which turns the satellites'
  offsets onto the ICRS: each satellite's place is the planet's plus its offset along the east
  and north of date.
- astropy.wcs for the pixels of every place (pixels 0-based; FITS pixel (1, 1) is (0, 0)).

Each image: a random instant of 2024-2035 (DATE-OBS is the start of the exposure, the truth is
at its middle), scale 0.25-1.0"/px, any rotation, mirrored or not, a Gaussian point spread of
2-4 px FWHM, a saturated planet with a disc, a Moffat halo and (in half the images) diffraction
spikes, random faint field stars, Poisson and read noise, hot pixels and cosmic rays, 16-bit
integers (BZERO 32768) or 32-bit floats.
"""
import argparse
import json
import math
import os
import struct
import zlib

import ephem
import erfa
import numpy as np
from astropy.io import fits
from astropy.wcs import WCS

ARCSEC_PER_RADIAN = 206264.80624709636
SATELLITE_UNIT_AU = 0.0001597
DUBLIN_JD = 2415020.0
# Visual magnitudes at mean opposition (Uranus 19.2 AU from the Sun, 18.2 AU from the Earth).
MOONS = [("Miranda", ephem.Miranda, 15.8), ("Ariel", ephem.Ariel, 13.7),
         ("Umbriel", ephem.Umbriel, 14.5), ("Titania", ephem.Titania, 13.5),
         ("Oberon", ephem.Oberon, 13.7)]
URANUS_MAG = 5.7
SKY = 1000.0     # ADU
GAIN = 1.0       # electrons per ADU
READ_NOISE = 8.0  # ADU
FULL = 65535.0


def unit(v):
    return v / np.linalg.norm(v)


def direction(ra, dec):
    return np.array([math.cos(dec) * math.cos(ra), math.cos(dec) * math.sin(ra), math.sin(dec)])


def place(v):
    ra = math.atan2(v[1], v[0]) % (2 * math.pi)
    return math.degrees(ra), math.degrees(math.atan2(v[2], math.hypot(v[0], v[1])))


def sky_at(jd_ut):
    """The planet's place and distance and the satellites' offsets and ICRS places at jd_ut."""
    date = ephem.Date(jd_ut - DUBLIN_JD)
    planet = ephem.Uranus(date)
    toward = direction(planet.a_ra, planet.a_dec)
    jd_tt = jd_ut + 69.2 / 86400
    pole = np.asarray(erfa.pmat06(2400000.5, jd_tt - 2400000.5))[2]
    east = unit(np.cross(pole, toward))
    north = np.cross(toward, east)
    # The ICRS north at the planet and the angle from it to the north of date (east positive).
    icrs_east = unit(np.cross([0.0, 0.0, 1.0], toward))
    icrs_north = np.cross(toward, icrs_east)
    turn = math.degrees(math.atan2(np.dot(north, icrs_east), np.dot(north, icrs_north)))
    scale = SATELLITE_UNIT_AU / planet.earth_distance * ARCSEC_PER_RADIAN
    factor = 5 * math.log10(planet.earth_distance * planet.sun_distance / (18.2 * 19.2))
    moons = []
    for name, body, magnitude in MOONS:
        moon = body(date)
        e, n = moon.x * scale, -moon.y * scale
        v = toward + (e * east + n * north) / ARCSEC_PER_RADIAN
        ra, dec = place(v)
        moons.append({"name": name, "east": e, "north": n, "ra": ra, "dec": dec,
                      "mag": magnitude + factor})
    ra, dec = place(toward)
    return {"ra": ra, "dec": dec, "distance": planet.earth_distance, "moons": moons,
            "turn_deg": turn, "radius_arcsec": 25559e3 / 149597870.7e3 / planet.earth_distance
            * ARCSEC_PER_RADIAN}


def gaussian_stamp(image, x, y, flux, sigma):
    """Adds a Gaussian point source (pixel-integrated) at 0-based (x, y)."""
    h, w = image.shape
    r = int(math.ceil(5 * sigma)) + 1
    x0, x1 = max(0, int(x) - r), min(w, int(x) + r + 2)
    y0, y1 = max(0, int(y) - r), min(h, int(y) + r + 2)
    if x0 >= x1 or y0 >= y1:
        return
    from math import erf
    s = sigma * math.sqrt(2)
    ex = np.array([erf((i + 0.5 - x) / s) for i in range(x0 - 1, x1)])
    ey = np.array([erf((j + 0.5 - y) / s) for j in range(y0 - 1, y1)])
    px = np.diff(ex) / 2
    py = np.diff(ey) / 2
    image[y0:y1, x0:x1] += flux * np.outer(py, px)


def planet_light(shape, x, y, flux, sigma, disc_px, halo_alpha, spikes, spike_angle):
    """The planet: a disc blurred by the point spread, a Moffat halo and diffraction spikes."""
    h, w = shape
    yy, xx = np.mgrid[0:h, 0:w].astype(np.float64)
    dx, dy = xx - x, yy - y
    r2 = dx * dx + dy * dy
    light = np.zeros(shape)
    # The disc, supersampled 5x in a box, blurred by the Gaussian through FFT.
    box = int(disc_px + 6 * sigma) + 4
    bx0, by0 = int(x) - box, int(y) - box
    n = 2 * box + 1
    sub = 5
    sy, sx = np.mgrid[0:n * sub, 0:n * sub].astype(np.float64)
    sx = bx0 + (sx + 0.5) / sub - 0.5
    sy = by0 + (sy + 0.5) / sub - 0.5
    disc = (((sx - x) ** 2 + (sy - y) ** 2) <= disc_px ** 2).astype(np.float64)
    disc = disc.reshape(n, sub, n, sub).sum(axis=(1, 3))
    disc *= 1.0 / disc.sum()
    ky, kx = np.mgrid[0:n, 0:n].astype(np.float64)
    kernel = np.exp(-(((kx - box) ** 2 + (ky - box) ** 2) / (2 * sigma * sigma)))
    kernel /= kernel.sum()
    blurred = np.real(np.fft.ifft2(np.fft.fft2(disc) * np.fft.fft2(np.fft.ifftshift(kernel))))
    blurred = np.clip(blurred, 0, None) * flux * 0.97
    gy0, gx0 = max(0, by0), max(0, bx0)
    gy1, gx1 = min(h, by0 + n), min(w, bx0 + n)
    if gy0 < gy1 and gx0 < gx1:
        light[gy0:gy1, gx0:gx1] += blurred[gy0 - by0:gy1 - by0, gx0 - bx0:gx1 - bx0]
    # The halo: 3 % of the light in a Moffat of beta 1.5.
    beta = 1.5
    light += flux * 0.03 * (beta - 1) / (math.pi * halo_alpha ** 2) * \
        (1 + r2 / halo_alpha ** 2) ** (-beta)
    if spikes:
        for k in range(2):
            a = spike_angle + k * math.pi / 2
            along = dx * math.cos(a) + dy * math.sin(a)
            across = -dx * math.sin(a) + dy * math.cos(a)
            light += flux * 2e-3 / (1 + (along / (4 * disc_px + 4)) ** 2) * \
                np.exp(-across ** 2 / (2 * sigma * sigma)) / (math.sqrt(2 * math.pi) * sigma) / \
                (4 * disc_px + 4)
    return light


def iso(jd):
    d = ephem.Date(jd - DUBLIN_JD).tuple()
    seconds = d[5]
    whole = int(seconds)
    ms = int(round((seconds - whole) * 1000))
    if ms == 1000:
        whole, ms = whole + 1, 0
    return "%04d-%02d-%02dT%02d:%02d:%02d.%03d" % (d[0], d[1], d[2], d[3], d[4], whole, ms)


def write_png(path, grey):
    """An 8-bit grey PNG of the array (row 0 the top)."""
    h, w = grey.shape
    raw = b"".join(b"\x00" + grey[y].tobytes() for y in range(h))

    def chunk(kind, data):
        c = struct.pack(">I", len(data)) + kind + data
        return c + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n")
        out.write(chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 0, 0, 0, 0)))
        out.write(chunk(b"IDAT", zlib.compress(raw, 6)))
        out.write(chunk(b"IEND", b""))


# The kinds of photograph beyond the standard one, as imagers take them; each changes the
# standard image's draw as its entry says (see make_image).
KINDS = {
    "bright-star": "a star as bright as the planet in the frame, 150 px or more from it",
    "v69-star": "a saturated star of V 6.9 in the frame",
    "large": "4096 x 3072 pixels",
    "close": "the satellite nearest the planet (beyond 4\") at 43 px from it, SNR about 39",
    "equinox": "an instant of 2007 September to 2008 March, the orbits seen edge-on",
    "stretched": "the 8-bit PNG stretched hard: the sky near 11, the planet 255, the sky clipped",
    "fine": "0.2\"/px",
    "coarse": "2 to 3\"/px",
    "hot": "2000 hot pixels",
    "few": "2 or 3 satellites in a small frame at 0.1 to 0.2\"/px",
    "seeing": "6\" seeing (FWHM)",
}


def make_image(seed, k, folder, kind="standard"):
    """Writes image k of the kind into folder (file names prefixed "KIND-" beyond the standard
    kind) and returns its truth."""
    prefix = "" if kind == "standard" else kind + "-"
    rng = np.random.default_rng([seed, k] if kind == "standard" else
                                [seed, k, 1 + sorted(KINDS).index(kind)])
    jd_mid = rng.uniform(2460310.5, 2464330.5)  # 2024 January to 2034 December
    if kind == "equinox":
        jd_mid = rng.uniform(2454344.5, 2454526.5)
    exposure = float(rng.choice([5.0, 30.0, 60.0, 120.0, 300.0]))
    sky = sky_at(jd_mid)
    w, h = [(640, 480), (800, 600), (1024, 768)][int(rng.integers(3))]
    if kind == "large":
        w, h = 4096, 3072
    scale = rng.uniform(0.25, 1.0)
    if kind == "fine":
        scale = 0.2
    elif kind == "coarse":
        scale = rng.uniform(2.0, 3.0)
    rotation = rng.uniform(0, 360)
    mirrored = bool(rng.integers(2))
    fwhm = rng.uniform(2.0, 4.0)
    if kind == "seeing":
        fwhm = 6.0 / scale
    px = rng.uniform(0.4, 0.6) * w
    py = rng.uniform(0.4, 0.6) * h
    separations = [math.hypot(m["east"], m["north"]) for m in sky["moons"]]
    if kind == "close":
        nearest = min(d for d in separations if d > 4)
        scale = nearest / 43
        fwhm = rng.uniform(2.0, 3.0)
    if kind == "few":
        # The scale at which 2 or 3 of the satellites are in the frame, the planet at its centre.
        keep = int(rng.integers(2, 4))
        scale = rng.uniform(0.1, 0.2)  # a long focal length on a small sensor
        t = math.radians(rotation)
        turn = np.array([[math.cos(t), -math.sin(t)], [math.sin(t), math.cos(t)]]) @ \
            np.diag([1.0 if mirrored else -1.0, 1.0])
        offsets = [np.linalg.solve(turn, [m["east"], m["north"]]) for m in sky["moons"]]
        # A square frame whose half side falls between the keep-th and the next satellite.
        reach = sorted(max(abs(o[0]), abs(o[1])) / scale for o in offsets)
        half = int(min(1024, max(100, 0.5 * (reach[keep - 1] + reach[keep]))))
        w = h = 2 * half
        px, py = half + 0.3, half - 0.2
    sigma = fwhm / 2.3548200450309493

    # The world coordinates: north up and east left at rotation 0; mirrored flips east.
    t = math.radians(rotation)
    rot = np.array([[math.cos(t), -math.sin(t)], [math.sin(t), math.cos(t)]])
    flip = np.diag([1.0 if mirrored else -1.0, 1.0])
    wcs = WCS(naxis=2)
    wcs.wcs.ctype = ["RA---TAN", "DEC--TAN"]
    wcs.wcs.crval = [sky["ra"], sky["dec"]]
    wcs.wcs.crpix = [px + 1, py + 1]
    wcs.wcs.cd = scale / 3600 * rot @ flip
    wcs.wcs.radesys = "ICRS"

    def pixel(ra, dec):
        x, y = wcs.all_world2pix([[ra, dec]], 0)[0]
        return float(x), float(y)

    # The photometry: the zero point makes a 14th magnitude star's SNR 20 to 1500.
    snr14 = math.exp(rng.uniform(math.log(20), math.log(1500)))
    sky_sigma = math.sqrt(SKY / GAIN + READ_NOISE ** 2)
    flux14 = snr14 * sky_sigma * math.sqrt(4 * math.pi) * sigma
    if kind == "coarse" or kind == "seeing":
        flux14 *= 4  # bright enough that the satellites stand out of the planet's wide glare

    def flux_of(mag):
        return flux14 * 10 ** (-0.4 * (mag - 14))

    disc_px = sky["radius_arcsec"] / scale
    halo_alpha = rng.uniform(3, 8) * fwhm / 2.5
    spikes = bool(rng.integers(2))
    spike_angle = rng.uniform(0, math.pi)
    if kind == "close":
        # The zero point that gives the nearest satellite an SNR of 39 on the planet's light.
        near = min((i for i in range(5) if separations[i] > 4), key=lambda i: separations[i])
        m = sky["moons"][near]
        x, y = pixel(m["ra"], m["dec"])
        unit_light = planet_light((h, w), px, py, 1.0, sigma, disc_px, halo_alpha, spikes,
                                  spike_angle)[int(round(y)), int(round(x))]
        lo, hi = 1e-3, 1e9
        for _ in range(200):
            flux14 = math.sqrt(lo * hi)
            f = flux_of(m["mag"])
            variance = (SKY + unit_light * flux_of(URANUS_MAG)) / GAIN + READ_NOISE ** 2
            snr = f / math.sqrt(4 * math.pi * sigma * sigma * variance)
            lo, hi = (flux14, hi) if snr < 39 else (lo, flux14)
    planet = planet_light((h, w), px, py, flux_of(URANUS_MAG), sigma, disc_px, halo_alpha,
                          spikes, spike_angle)
    image = np.full((h, w), SKY) + planet
    moons = []
    for m in sky["moons"]:
        x, y = pixel(m["ra"], m["dec"])
        f = flux_of(m["mag"])
        inside = 0 <= x < w and 0 <= y < h
        snr = 0.0
        if inside:
            gaussian_stamp(image, x, y, f, sigma)
            local = planet[int(round(min(max(y, 0), h - 1))), int(round(min(max(x, 0), w - 1)))]
            if SKY + local < FULL * 0.5:
                variance = (SKY + local) / GAIN + READ_NOISE ** 2
                snr = f / math.sqrt(4 * math.pi * sigma * sigma * variance)
        moons.append(dict(m, x=x, y=y, inside=inside, snr=snr))
    # Faint field stars, uniform over the image, magnitudes 12 to 19 (more of the faint).
    stars = []
    for _ in range(int(rng.integers(10, 40))):
        mag = 19 - 7 * rng.random() ** 2
        x, y = rng.uniform(0, w), rng.uniform(0, h)
        gaussian_stamp(image, x, y, flux_of(mag), sigma)
        ra, dec = wcs.all_pix2world([[x, y]], 0)[0]
        local = planet[int(y), int(x)]
        snr = flux_of(mag) / math.sqrt(4 * math.pi * sigma * sigma *
                                       ((SKY + local) / GAIN + READ_NOISE ** 2))
        stars.append({"x": x, "y": y, "ra": float(ra), "dec": float(dec), "mag": mag,
                      "snr": snr})
    if kind in ("bright-star", "v69-star"):
        # The star: as bright as the planet, or of V 6.9, at least 150 px from the planet.
        mag = URANUS_MAG if kind == "bright-star" else 6.9
        while True:
            x, y = rng.uniform(40, w - 40), rng.uniform(40, h - 40)
            if math.hypot(x - px, y - py) >= 150 and all(
                    math.hypot(x - m["x"], y - m["y"]) > 40 for m in moons):
                break
        gaussian_stamp(image, x, y, flux_of(mag), sigma)
        ra, dec = wcs.all_pix2world([[x, y]], 0)[0]
        stars.append({"x": x, "y": y, "ra": float(ra), "dec": float(dec), "mag": mag,
                      "snr": math.inf})
    noisy = rng.poisson(np.clip(image, 0, None) * GAIN) / GAIN + rng.normal(0, READ_NOISE, (h, w))
    for _ in range(2000 if kind == "hot" else 20):  # hot pixels
        noisy[int(rng.integers(h)), int(rng.integers(w))] += rng.uniform(3000, 60000)
    for _ in range(5):  # cosmic rays: short streaks
        x, y = rng.uniform(5, w - 5), rng.uniform(5, h - 5)
        a = rng.uniform(0, math.pi)
        for s in range(int(rng.integers(2, 7))):
            noisy[int(y + s * math.sin(a)), int(x + s * math.cos(a))] += rng.uniform(2000, 20000)
    noisy = np.clip(noisy, 0, FULL)

    start = jd_mid - exposure / 2 / 86400
    header = fits.Header()
    header["DATE-OBS"] = (iso(start), "start of the exposure, UT")
    header["EXPTIME"] = (exposure, "seconds")
    header["OBJECT"] = "Uranus"
    floating = bool(rng.integers(4) == 0)
    data = noisy.astype(np.float32) if floating else np.round(noisy).astype(np.uint16)
    plain = fits.PrimaryHDU(data=data, header=header.copy())
    plain.writeto(os.path.join(folder, f"{prefix}plain-{k}.fits"), overwrite=True)
    with_wcs = header.copy()
    with_wcs.update(wcs.to_header())
    fits.PrimaryHDU(data=data, header=with_wcs).writeto(
        os.path.join(folder, f"{prefix}wcs-{k}.fits"), overwrite=True)
    if kind == "stretched":
        # A camera's strong stretch: black 2 sigma below the sky (what is darker clipped to 0),
        # an asinh that puts the sky near 11 and clips everything 2000 sigma above the black
        # (the planet and its inner glare) to 255.
        black = SKY - 2 * sky_sigma
        lo, hi = 1e-3, 10.0
        for _ in range(100):  # sigma / soft such that the sky's level is 11 / 255
            u = math.sqrt(lo * hi)
            lo, hi = (u, hi) if math.asinh(2 * u) / math.asinh(2000 * u) < 11 / 255 else (lo, u)
        soft = sky_sigma / u
        stretched = np.arcsinh(np.clip(noisy - black, 0, None) / soft) / \
            math.asinh(2000 * sky_sigma / soft)
    else:
        # 8 bits: an asinh stretch of the sky's noise.
        soft = 3 * sky_sigma
        stretched = np.arcsinh(np.clip(noisy - SKY, 0, None) / soft) / math.asinh((FULL - SKY) /
                                                                                  soft)
    write_png(os.path.join(folder, f"{prefix}png8-{k}.png"),
              np.round(np.clip(stretched, 0, 1) * 255).astype(np.uint8))
    # The field stars as an observer's catalogue (ICRS, no proper motion).
    with open(os.path.join(folder, f"{prefix}stars-{k}.csv"), "w") as out:
        out.write("ra,dec,mag\n")
        for star in stars:
            out.write(f"{star['ra']:.8f},{star['dec']:.8f},{star['mag']:.3f}\n")
    truth = {"seed": seed, "index": k, "kind": kind, "jd_mid_ut": jd_mid, "date_obs": iso(start),
             "exposure": exposure, "width": w, "height": h, "scale": scale,
             "rotation_deg": rotation, "mirrored": mirrored, "fwhm": fwhm,
             "planet": {"x": px, "y": py, "ra": sky["ra"], "dec": sky["dec"]},
             "turn_deg": sky["turn_deg"], "moons": moons, "stars": stars}
    with open(os.path.join(folder, f"{prefix}truth-{k}.json"), "w") as out:
        json.dump(truth, out, indent=1)
    return truth


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--count", type=int, default=60)
    parser.add_argument("--first", type=int, default=0)
    parser.add_argument("folder")
    args = parser.parse_args()
    os.makedirs(args.folder, exist_ok=True)
    for k in range(args.first, args.first + args.count):
        make_image(args.seed, k, args.folder)


if __name__ == "__main__":
    main()
