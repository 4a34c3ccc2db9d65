"""Draws two drawings with LibreCAD (dxf2pdf, fitted to the page), rasters each PDF's strokes to
a PNG beside it (with the rasterizer of the editor's boundary tests) and compares the pictures:
an inked pixel of one picture "moved" when the other has no inked pixel within one pixel of it.
Prints "inked N moved M fraction F" and exits 1 when F (moved over the original's inked pixels)
is above the tolerance. Usage: render_compare.py ORIGINAL.dxf SAVED.dxf TOLERANCE"""
import os
import shutil
import subprocess
import sys
import tempfile

import numpy as np
from PIL import Image

HERE = os.path.dirname(os.path.abspath(__file__))
RASTER = os.path.join(HERE, "..", "..", "editor", "tests", "boundary", "pdf_to_png.py")


def pictures(dxfs, folder):
    """Both drawings drawn by one LibreCAD run, each rastered to a PNG beside its drawing."""
    names = ["drawing%d" % k for k in range(len(dxfs))]
    for dxf, name in zip(dxfs, names):
        shutil.copyfile(dxf, os.path.join(folder, name + ".dxf"))
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
    subprocess.run(["librecad", "dxf2pdf", "-a"] + [name + ".dxf" for name in names], cwd=folder, env=env,
                   timeout=600, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=False)
    out = []
    for dxf, name in zip(dxfs, names):
        pdf, png = os.path.join(folder, name + ".pdf"), dxf + ".png"
        if not os.path.exists(pdf):
            sys.exit("LibreCAD made no PDF of " + dxf)
        subprocess.run([sys.executable, RASTER, pdf, png], check=True, stdout=subprocess.DEVNULL)
        out.append(np.array(Image.open(png).convert("L")) < 128)
    return out


def near(ink):
    """The pixels within one pixel of an inked one."""
    out = ink.copy()
    for dy in (-1, 0, 1):
        for dx in (-1, 0, 1):
            out |= np.roll(np.roll(ink, dy, axis=0), dx, axis=1)
    return out


def main():
    original, saved, tolerance = sys.argv[1], sys.argv[2], float(sys.argv[3])
    with tempfile.TemporaryDirectory() as folder:
        a, b = pictures([original, saved], folder)
    if a.shape != b.shape:
        print("pictures of %s and %s differ in size" % (a.shape, b.shape))
        return 1
    moved = int((a & ~near(b)).sum() + (b & ~near(a)).sum())
    inked = int(a.sum())
    fraction = moved / max(inked, 1)
    print("inked %d moved %d fraction %.4f" % (inked, moved, fraction))
    return 0 if fraction <= tolerance and inked > 0 else 1


sys.exit(main())
