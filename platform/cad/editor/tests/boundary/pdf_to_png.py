"""Draws the strokes of a PDF page as LibreCAD's dxf2pdf writes them (one content stream of path
operators: cm, m, l, c, re, h, S, f, n) into a PNG, so the rendered drawing can be looked at
where no PDF rasterizer is installed. Usage: pdf_to_png.py FILE.pdf FILE.png [WIDTH]
Prints the number of strokes drawn."""
import re
import sys
import warnings
import zlib

import numpy as np
from PIL import Image, ImageDraw

# A token with a character no number has: an operator other than "l" (or an operand that is no
# number). The runs of "x y l" between them, most of a drawing's content, are read as arrays.
OTHER = re.compile(rb"[^\s0-9.+\-l]")
SPACE = np.zeros(256, dtype=bool)
SPACE[list(b" \t\r\n\f\0")] = True


def content(pdf):
    for m in re.finditer(rb"stream\r?\n(.*?)endstream", pdf, re.S):
        try:
            return zlib.decompress(m.group(1))
        except zlib.error:
            continue
    return b""


def tokens(text):
    """The content as (run, operator) pairs: `run` the numbers and "l" operators before the
    operator, an array of "x y" rows for the lines and the operands after them, or the tokens of
    the text when it is not of that form."""
    at = 0
    while at < len(text):
        m = OTHER.search(text, at)
        start = len(text) if m is None else m.start()
        while start > at and not text[start - 1:start].isspace():
            start -= 1
        end = len(text) if m is None else start
        while end < len(text) and not text[end:end + 1].isspace():
            end += 1
        run, op = text[at:start], text[start:end].decode("latin-1")
        at = end
        if m is None and not run.strip():
            return
        lines = line_run(run)
        if lines is None:
            yield None, run.decode("latin-1").split(), op
        else:
            yield lines[0], lines[1], op


def line_run(run):
    """A run of "x y l" followed by operands as (points, operands); None when it is not one."""
    chars = np.frombuffer(run, dtype=np.uint8)
    space = SPACE[chars]
    starts = np.flatnonzero(~space & np.concatenate(([True], space[:-1])))
    ends = np.flatnonzero(~space & np.concatenate((space[1:], [True]))) + 1
    is_l = (chars[starts] == ord("l")) & (ends - starts == 1)
    count = int(is_l.sum())
    if not np.array_equal(np.flatnonzero(is_l), np.arange(count) * 3 + 2):
        return None
    with warnings.catch_warnings():
        warnings.simplefilter("error")
        try:
            numbers = np.fromstring(run.replace(b"l", b" "), dtype=float, sep=" ") if len(starts) else np.zeros(0)
        except (ValueError, DeprecationWarning):
            return None
    if len(numbers) != len(starts) - count:
        return None
    return numbers[:2 * count].reshape(-1, 2), [float(v) for v in numbers[2 * count:]]


def main():
    pdf = open(sys.argv[1], "rb").read()
    width = int(sys.argv[3]) if len(sys.argv) > 3 else 900
    paths, path = [], []   # a path: a list of arrays of points
    cur = (0.0, 0.0)

    def points(path):
        return sum(len(p) for p in path)

    for lines, operands, op in tokens(content(pdf)):
        if lines is None:
            # the reader of single tokens: each "l" takes the two tokens before it
            ops = operands + ([op] if op else [])
            for i, token in enumerate(ops):
                if token == "l":
                    cur = (float(ops[i - 2]), float(ops[i - 1]))
                    path.append(np.array([cur]))
            operands = ops[:-1] if op else ops
            operands = operands[-6:]
        elif len(lines):
            path.append(lines)
            cur = (float(lines[-1, 0]), float(lines[-1, 1]))
        if op == "m":
            if points(path) > 1:
                paths.append(path)
            cur = (float(operands[-2]), float(operands[-1]))
            path = [np.array([cur])]
        elif op == "l":
            pass   # taken with its run
        elif op == "c":
            p = [float(v) for v in operands[-6:]]
            x0, y0 = cur
            bezier = []
            for k in range(1, 9):
                t = k / 8
                a, b, c, d = (1 - t) ** 3, 3 * t * (1 - t) ** 2, 3 * t * t * (1 - t), t ** 3
                bezier.append((a * x0 + b * p[0] + c * p[2] + d * p[4], a * y0 + b * p[1] + c * p[3] + d * p[5]))
            path.append(np.array(bezier))
            cur = (p[4], p[5])
        elif op == "S":
            if points(path) > 1:
                paths.append(path)
            path = []
        elif op in ("n", "f", "f*", "W", "W*"):
            path = []
    paths = [np.concatenate(path) for path in paths]
    if not paths:
        print("0 strokes")
        return 1
    every = np.concatenate(paths)
    x0, x1 = every[:, 0].min(), every[:, 0].max()
    y0, y1 = every[:, 1].min(), every[:, 1].max()
    s = (width - 40) / max(x1 - x0, y1 - y0, 1e-9)
    img = Image.new("RGB", (width, int((y1 - y0) * s) + 40), "white")
    draw = ImageDraw.Draw(img)
    for path in paths:
        xy = np.empty_like(path)
        xy[:, 0] = (path[:, 0] - x0) * s + 20
        xy[:, 1] = (path[:, 1] - y0) * s + 20
        draw.line(xy.ravel().tolist(), fill="black", width=1)
    img.save(sys.argv[2])
    print("%d strokes" % len(paths))
    return 0


sys.exit(main())
