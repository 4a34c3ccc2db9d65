#!/usr/bin/python3
"""Draws the option toolbar's shipped pictures (data/bin/optbar) and packs some into line.pkg.

Every picture is 16 x 15 with a light grey (192, 192, 192) ground, which the toolbar shows as the
button face:
  undo16.bmp    4-bit bitmap (16 colours): a bent arrow back
  close256.bmp  8-bit bitmap (256 colours): a closed triangle
  east.sld      slide: an arrow to the right
  north.wmf     placeable Windows metafile: an arrow up
  west.emf      enhanced metafile: an arrow to the left
line.pkg is a ZIP archive holding east.sld, north.wmf and west.emf (not kept beside it, so the
toolbar reads them from the package).
Usage: optbar_pictures.py FOLDER
"""
import os
import struct
import sys
import zipfile

from PIL import Image, ImageDraw

out = sys.argv[1]
GREY = (192, 192, 192)


def bmp4(name, image, palette):
    """A 4-bit BMP (Pillow writes none): `image` is a P-mode picture using the first 16 colours."""
    width, height = image.size
    stride = (width * 4 + 31) // 32 * 4
    rows = b""
    for y in reversed(range(height)):
        pixels = [image.getpixel((x, y)) for x in range(width)] + [0]
        line = bytes((pixels[x] << 4) | pixels[x + 1] for x in range(0, width, 2))
        rows += line + b"\0" * (stride - len(line))
    colours = b"".join(bytes((b, g, r, 0)) for (r, g, b) in palette)
    offset = 14 + 40 + len(colours)
    with open(f"{out}/{name}", "wb") as f:
        f.write(struct.pack("<2sIHHI", b"BM", offset + len(rows), 0, 0, offset))
        f.write(struct.pack("<IiiHHIIiiII", 40, width, height, 1, 4, 0, len(rows), 2835, 2835, 16, 0))
        f.write(colours + rows)


# The 16 colours of the classic palette.
SIXTEEN = [(0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0), (0, 0, 128), (128, 0, 128), (0, 128, 128),
           (192, 192, 192), (128, 128, 128), (255, 0, 0), (0, 255, 0), (255, 255, 0), (0, 0, 255), (255, 0, 255),
           (0, 255, 255), (255, 255, 255)]
undo = Image.new("P", (16, 15), 7)
undo.putpalette([c for rgb in SIXTEEN for c in rgb] + [0] * (3 * 240))
d = ImageDraw.Draw(undo)
d.line([(12, 12), (12, 5), (4, 5)], fill=4, width=2)
d.polygon([(1, 5), (5, 1), (5, 9)], fill=4)
bmp4("undo16.bmp", undo, SIXTEEN)

close = Image.new("P", (16, 15), 0)
palette = [GREY] + [(i, 40 + i // 2, 255 - i) for i in range(1, 256)]
close.putpalette([c for rgb in palette for c in rgb])
d = ImageDraw.Draw(close)
d.polygon([(2, 12), (13, 12), (7, 2)], outline=200, fill=90)
close.save(f"{out}/close256.bmp")

# A slide of 160 x 150 dots (a tenth of a pixel each): records of two-byte words.
slide = bytearray(b"Picture slides\r\n\x1a") + bytes((0x56, 2)) + struct.pack("<HHIHH", 160, 150, 0, 0, 0x1234)
slide += bytes((5, 0xFF))                                   # colour 5, blue
slide += struct.pack("<hhhh", 20, 75, 110, 75)            # the shaft
slide += bytes((0, 0xFB, 10, 0, 10))                       # offset vector: a second shaft line
slide += struct.pack("<H", 0xFD00) + struct.pack("<Hhh", 3, 0, 0)   # arrow head, three vertices
slide += struct.pack("<hh", 100, 115)
slide += struct.pack("<Hhh", 0xFD00, 150, 75) + struct.pack("<Hhh", 0xFD00, 100, 35) + struct.pack("<Hhh", 0xFD00, 0, 0)
slide += bytes((7, 0xFF)) + struct.pack("<hhhh", 20, 40, 20, 110)   # black tail bar
slide += bytes((4, 0xFE, 0))                               # common endpoint: a short step along it
slide += struct.pack("<H", 0xFC00)
open(f"{out}/east.sld", "wb").write(slide)


def wmf(name, left, top, right, bottom, records):
    """A placeable metafile: `records` are (function, [16-bit parameters])."""
    body = b""
    largest = 3
    objects = 0
    for function, params in records + [(0, [])]:
        size = 3 + len(params)
        largest = max(largest, size)
        body += struct.pack("<IH", size, function) + b"".join(struct.pack("<H", p & 0xFFFF) for p in params)
        if function in (0x02FA, 0x02FC):
            objects += 1
    words = (18 + len(body)) // 2
    standard = struct.pack("<HHHIHIH", 1, 9, 0x0300, words, objects, largest, 0)
    key = struct.pack("<IHhhhhHI", 0x9AC6CDD7, 0, left, top, right, bottom, 1440, 0)
    checksum = 0
    for (w,) in struct.iter_unpack("<H", key):
        checksum ^= w
    open(f"{out}/{name}", "wb").write(key + struct.pack("<H", checksum) + standard + body)


def colour(r, g, b):
    value = r | (g << 8) | (b << 16)
    return [value & 0xFFFF, value >> 16]


wmf("north.wmf", 0, 0, 160, 150, [
    (0x020B, [0, 0]), (0x020C, [150, 160]),                                  # window origin, extent
    (0x02FA, [0, 1, 0] + colour(0, 128, 0)), (0x02FC, [0] + colour(0, 160, 0) + [0]),
    (0x012D, [0]), (0x012D, [1]),
    (0x0324, [3, 80, 10, 140, 70, 20, 70]),                                  # arrow head
    (0x041B, [140, 95, 70, 65]),                                             # shaft (bottom, right, top, left)
])


def emf(name, records, bounds=(0, 0, 15, 14)):
    """An enhanced metafile of `records` (type, bytes) with device bounds in pixels."""
    body = b"".join(struct.pack("<II", t, 8 + len(p)) + p for t, p in records)
    body += struct.pack("<IIIII", 14, 20, 0, 16, 20)
    frame = tuple(v * 25 for v in bounds)   # 4 pixels a millimetre, frame in 0.01 mm
    size = 88 + len(body)
    header = struct.pack("<II4i4iIIIIHHIIIiiii", 1, 88, *bounds, *frame, 0x464D4520, 0x10000, size,
                         len(records) + 2, 3, 0, 0, 0, 0, 1000, 1000, 250, 250)
    open(f"{out}/{name}", "wb").write(header + body)


def points16(points):
    return struct.pack("<4iI", 0, 0, 15, 14, len(points)) + b"".join(struct.pack("<hh", x, y) for x, y in points)


emf("west.emf", [
    (38, struct.pack("<IIiiI", 1, 0, 1, 0, 0x000080)),                      # pen 1: dark red
    (39, struct.pack("<IIII", 2, 0, 0x0000C0, 0)),                            # brush 2: red
    (37, struct.pack("<I", 1)), (37, struct.pack("<I", 2)),
    (86, points16([(1, 7), (7, 1), (7, 13)])),                                # arrow head
    (43, struct.pack("<4i", 7, 5, 15, 10)),                                   # shaft
])

with zipfile.ZipFile(f"{out}/line.pkg", "w", zipfile.ZIP_DEFLATED) as z:
    for name in ["east.sld", "north.wmf", "west.emf"]:
        z.write(f"{out}/{name}", name)
        os.remove(f"{out}/{name}")
