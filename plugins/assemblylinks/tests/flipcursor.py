# Reads an animated cursor file (RIFF "ACON") and prints what the shipped flip cursor must show:
# the header's frame count, steps, rate and flags; then per frame (each an "icon" chunk read by
# Pillow's cursor reader) its size, hot spot, and the colour at the arrow's shaft above and below
# the hot spot (blue up, red down, "clear" where the cursor is transparent).
# Usage: flipcursor.py FILE.ani
import io
import struct
import sys

from PIL import Image

data = open(sys.argv[1], "rb").read()
if data[:4] != b"RIFF" or data[8:12] != b"ACON" or struct.unpack("<I", data[4:8])[0] != len(data) - 8:
    print("not an animated cursor")
    sys.exit(1)
header, frames = None, []


def walk(start, end):
    global header
    pos = start
    while pos + 8 <= end:
        tag, size = data[pos:pos + 4], struct.unpack("<I", data[pos + 4:pos + 8])[0]
        body = data[pos + 8:pos + 8 + size]
        if tag == b"LIST":
            walk(pos + 12, pos + 8 + size)
        elif tag == b"anih":
            header = struct.unpack("<9I", body)
        elif tag == b"icon":
            frames.append(body)
        pos += 8 + size + (size & 1)


walk(12, len(data))
print("frames %d steps %d rate %d flags %d" % (header[1], header[2], header[7], header[8]))


def colour(p):
    r, g, b, a = p
    if a == 0:
        return "clear"
    return {(0, 0, 255): "blue", (255, 0, 0): "red"}.get((r, g, b), "other")


for body in frames:
    kind, count = struct.unpack("<HH", body[2:6])
    width, height, _, _, hx, hy = struct.unpack("<BBBBHH", body[6:14])
    image = Image.open(io.BytesIO(body)).convert("RGBA")
    print("%s %dx%d hot %d,%d above %s below %s" % ("cursor" if kind == 2 and count == 1 else "other", image.width,
                                                      image.height, hx, hy, colour(image.getpixel((hx, hy - 8))),
                                                      colour(image.getpixel((hx, hy + 8)))))
