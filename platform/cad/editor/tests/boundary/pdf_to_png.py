"""Draws the strokes of a PDF page as LibreCAD's dxf2pdf writes them (one content stream of path
operators: cm, m, l, c, re, h, S, f, n) into a PNG, so the rendered drawing can be looked at
where no PDF rasterizer is installed. Usage: pdf_to_png.py FILE.pdf FILE.png [WIDTH]
Prints the number of strokes drawn."""
import re
import sys
import zlib

from PIL import Image, ImageDraw


def content(pdf):
    for m in re.finditer(rb"stream\r?\n(.*?)endstream", pdf, re.S):
        try:
            return zlib.decompress(m.group(1)).decode("latin-1")
        except zlib.error:
            continue
    return ""


def main():
    pdf = open(sys.argv[1], "rb").read()
    width = int(sys.argv[3]) if len(sys.argv) > 3 else 900
    ops = content(pdf).split()
    ctm = [1, 0, 0, 1, 0, 0]
    paths, path, stack = [], [], []
    cur = (0.0, 0.0)
    for i, op in enumerate(ops):
        if op == "cm":
            ctm = [float(v) for v in ops[i - 6:i]]
        elif op == "m":
            if len(path) > 1:
                paths.append(path)
            cur = (float(ops[i - 2]), float(ops[i - 1]))
            path = [cur]
        elif op == "l":
            cur = (float(ops[i - 2]), float(ops[i - 1]))
            path.append(cur)
        elif op == "c":
            p = [float(v) for v in ops[i - 6:i]]
            x0, y0 = cur
            for k in range(1, 9):
                t = k / 8
                a, b, c, d = (1 - t) ** 3, 3 * t * (1 - t) ** 2, 3 * t * t * (1 - t), t ** 3
                path.append((a * x0 + b * p[0] + c * p[2] + d * p[4], a * y0 + b * p[1] + c * p[3] + d * p[5]))
            cur = (p[4], p[5])
        elif op == "S":
            if len(path) > 1:
                paths.append(path)
            path = []
        elif op in ("n", "f", "f*", "W", "W*"):
            path = []
    pts = [p for path in paths for p in path]
    if not pts:
        print("0 strokes")
        return 1
    x0, x1 = min(p[0] for p in pts), max(p[0] for p in pts)
    y0, y1 = min(p[1] for p in pts), max(p[1] for p in pts)
    s = (width - 40) / max(x1 - x0, y1 - y0, 1e-9)
    img = Image.new("RGB", (width, int((y1 - y0) * s) + 40), "white")
    draw = ImageDraw.Draw(img)
    for path in paths:
        draw.line([((x - x0) * s + 20, (y - y0) * s + 20) for x, y in path], fill="black", width=1)
    img.save(sys.argv[2])
    print("%d strokes" % len(paths))
    return 0


sys.exit(main())
