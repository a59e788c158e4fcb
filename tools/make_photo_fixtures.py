#!/usr/bin/python3
"""The small photographs of tests/data/photos, one per case of the photograph readers.

    /usr/bin/python3 tools/make_photo_fixtures.py tests/data/photos

Every image but sky.fits (64 x 48 pixels of noise) is 12 x 8 pixels of the pattern value(x, y) = 100 + x + 10 y (x, y 0-based along the
stored axes), stored as each case needs (colour planes: the pattern split into thirds that sum
to it; Bayer: every pixel of a 2 x 2 cell a quarter of the pattern at the cell). FITS through
astropy, PNG, JPEG and TIFF through Pillow (python3-pil), so that the readers meet files made
by other writers than their own.
"""
import os
import sys

import numpy as np
from astropy.io import fits
from PIL import Image

W, H = 12, 8


def pattern(w=W, h=H):
    y, x = np.mgrid[0:h, 0:w]
    return (100 + x + 10 * y).astype(np.float64)


def fits_file(folder, name, data, cards=(), extension=False, **keywords):
    header = fits.Header()
    for key, value in cards:
        header[key] = value
    if extension:
        hdus = fits.HDUList([fits.PrimaryHDU(), fits.ImageHDU(data=data, header=header)])
    else:
        hdus = fits.HDUList([fits.PrimaryHDU(data=data, header=header)])
    for hdu in hdus:
        for key, value in keywords.items():
            hdu.header[key] = value
    hdus.writeto(os.path.join(folder, name), overwrite=True)


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else "tests/data/photos"
    os.makedirs(folder, exist_ok=True)
    p = pattern()
    time = [("DATE-OBS", "2026-12-22T21:00:00.500"), ("EXPTIME", 60.0)]
    fits_file(folder, "bitpix8.fits", p.astype(np.uint8), time)
    fits_file(folder, "bitpix16.fits", p.astype(np.int16), time)
    fits_file(folder, "bitpix16-bzero.fits", (p + 30000).astype(np.uint16), time)
    fits_file(folder, "bitpix32.fits", p.astype(np.int32), time)
    fits_file(folder, "bitpix-32.fits", p.astype(np.float32), time)
    fits_file(folder, "bitpix-64.fits", p.astype(np.float64), time)
    # BSCALE 0.5, BZERO 50: stored integers 2 (value - 50).
    hdu = fits.PrimaryHDU(data=(2 * (p - 50)).astype(np.int16))
    hdu.header["BSCALE"] = 0.5
    hdu.header["BZERO"] = 50.0
    hdu.header["DATE-OBS"] = "2026-12-22T21:00:00"
    hdu.writeto(os.path.join(folder, "bscale.fits"), overwrite=True)
    planes = np.stack([p / 3, p / 3, p / 3]).astype(np.float32)
    fits_file(folder, "naxis3.fits", planes, time)
    fits_file(folder, "roworder.fits", p.astype(np.int16), time + [("ROWORDER", "TOP-DOWN")])
    bayer = np.kron(p, np.ones((2, 2))) / 4
    fits_file(folder, "bayer.fits", bayer.astype(np.float32),
              time + [("BAYERPAT", "RGGB"), ("XPIXSZ", 3.76), ("FOCALLEN", 800.0)])
    fits_file(folder, "extension.fits", p.astype(np.int16), time, extension=True)
    # Old forms of the date: DD/MM/YY with TIME-OBS, a date alone with TIME-OBS, DATE-AVG,
    # MJD-OBS, and no time at all.
    fits_file(folder, "date-old.fits", p.astype(np.int16),
              [("DATE-OBS", "22/12/96"), ("TIME-OBS", "21:00:00"), ("EXPOSURE", 30.0)])
    fits_file(folder, "date-time-obs.fits", p.astype(np.int16),
              [("DATE-OBS", "2026-12-22"), ("TIME-OBS", "21:00:00.25")])
    fits_file(folder, "date-avg.fits", p.astype(np.int16),
              [("DATE-OBS", "2026-12-22T20:59:00"), ("DATE-AVG", "2026-12-22T21:00:00"),
               ("EXPTIME", 120.0)])
    fits_file(folder, "mjd-obs.fits", p.astype(np.int16), [("MJD-OBS", 61396.875)])
    fits_file(folder, "no-time.fits", p.astype(np.int16))
    nan = p.astype(np.float32)
    nan[3, 4] = np.nan
    fits_file(folder, "nan.fits", nan, time)

    # A TAN-SIP world coordinate system (astropy reads it too: see photo_test.cpp).
    wcs = [("CTYPE1", "RA---TAN-SIP"), ("CTYPE2", "DEC--TAN-SIP"), ("CRVAL1", 76.19),
           ("CRVAL2", 22.84), ("CRPIX1", 6.5), ("CRPIX2", 4.5), ("CD1_1", -1.5e-4),
           ("CD1_2", 1e-5), ("CD2_1", 1e-5), ("CD2_2", 1.5e-4), ("A_ORDER", 2), ("B_ORDER", 2),
           ("A_2_0", 1e-3), ("B_0_2", -1e-3), ("RADESYS", "ICRS")]
    fits_file(folder, "wcs-sip.fits", p.astype(np.int16), time + wcs)

    # A sky without the planet: 64 x 48 pixels of noise.
    sky = np.random.default_rng(1).normal(1000, 10, (48, 64))
    fits_file(folder, "sky.fits", np.round(sky).astype(np.int16), time)

    Image.fromarray(p.astype(np.uint16) * 100, mode="I;16").save(os.path.join(folder, "grey16.png"))
    rgb = np.stack([p / 3, p / 3, p / 3], axis=-1)
    Image.fromarray(np.round(rgb).astype(np.uint8), mode="RGB").save(
        os.path.join(folder, "rgb8.png"))
    Image.fromarray(p.astype(np.uint8), mode="L").save(os.path.join(folder, "grey8.jpg"),
                                                       quality=100)
    Image.fromarray(p.astype(np.uint16), mode="I;16").save(os.path.join(folder, "grey16.tif"))
    Image.fromarray(np.round(rgb).astype(np.uint8), mode="RGB").save(
        os.path.join(folder, "rgb8.tif"))


if __name__ == "__main__":
    main()
