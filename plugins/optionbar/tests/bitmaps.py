"""Bitmap files for the picture tests and Pillow's reading of each.

Writes into the folder given: BMPs of 1, 8, 24 and 32 bits saved by Pillow, and hand-made 4-bit
(full and short palette), 16-bit and top-down 24-bit ones. pixels.txt lists every file as read by
Pillow: a line "name width height", then one line per row of RRGGBB values, top row first.
"""
import struct
import sys

from PIL import Image

out = sys.argv[1]


def hand_made(name, width, height, bits, palette, rows, used=0, top_down=False):
    """A BMP with a 40-byte header; rows are lists of pixel values, top row first."""
    stride = (width * bits + 31) // 32 * 4
    data = b""
    for row in (rows if top_down else list(reversed(rows))):
        if bits == 4:
            line = bytes((row[i] << 4) | (row[i + 1] if i + 1 < width else 0) for i in range(0, width, 2))
        elif bits == 16:
            line = b"".join(struct.pack("<H", v) for v in row)
        else:
            line = b"".join(bytes(v) for v in row)
        data += line + b"\0" * (stride - len(line))
    colours = b"".join(bytes((b, g, r, 0)) for (r, g, b) in palette)
    offset = 14 + 40 + len(colours)
    header = struct.pack("<2sIHHI", b"BM", offset + len(data), 0, 0, offset)
    info = struct.pack("<IiiHHIIiiII", 40, width, -height if top_down else height, 1, bits, 0, len(data), 2835, 2835,
                       used, 0)
    with open(f"{out}/{name}", "wb") as f:
        f.write(header + info + colours + data)


one = Image.new("1", (13, 7))
one.putdata([(x * 3 + y * 5) % 7 < 3 for y in range(7) for x in range(13)])
one.save(f"{out}/p1.bmp")

grey = Image.new("L", (6, 5))
grey.putdata([(x * 40 + y * 13) % 256 for y in range(5) for x in range(6)])
grey.save(f"{out}/p8grey.bmp")

indexed = Image.new("P", (7, 4))
indexed.putpalette([0, 0, 0, 192, 192, 192, 200, 30, 10, 20, 160, 60, 250, 250, 5] + [7] * (3 * 251))
indexed.putdata([(x + 2 * y) % 5 for y in range(4) for x in range(7)])
indexed.save(f"{out}/p8.bmp")

rgb = Image.new("RGB", (9, 5))
rgb.putdata([((x * 29) % 256, (y * 61) % 256, (x * y * 17) % 256) for y in range(5) for x in range(9)])
rgb.save(f"{out}/p24.bmp")

rgba = Image.new("RGBA", (5, 3))
rgba.putdata([(x * 50, 255 - y * 80, 7, 128) for y in range(3) for x in range(5)])
rgba.save(f"{out}/p32.bmp")

sixteen = [(i * 17 % 256, 255 - i * 16, (i * 91) % 256) for i in range(16)]
hand_made("h4.bmp", 5, 3, 4, sixteen, [[(x + 5 * y) % 16 for x in range(5)] for y in range(3)])
hand_made("h4used.bmp", 3, 2, 4, sixteen[:3], [[0, 1, 2], [2, 1, 0]], used=3)
hand_made("h16.bmp", 4, 2, 16, [], [[0x7C00, 0x03E0, 0x001F, 0x7FFF], [0x0000, 0x4210, 0x0421, 0x5294]])
hand_made("h24top.bmp", 3, 2, 24, [], [[(1, 2, 3), (4, 5, 6), (7, 8, 9)], [(10, 11, 12), (13, 14, 15), (16, 17, 18)]],
          top_down=True)

with open(f"{out}/pixels.txt", "w") as f:
    for name in ["p1.bmp", "p8grey.bmp", "p8.bmp", "p24.bmp", "p32.bmp", "h4.bmp", "h4used.bmp", "h16.bmp",
                 "h24top.bmp"]:
        image = Image.open(f"{out}/{name}").convert("RGB")
        f.write(f"{name} {image.width} {image.height}\n")
        for y in range(image.height):
            f.write(" ".join("%02X%02X%02X" % image.getpixel((x, y)) for x in range(image.width)) + "\n")
