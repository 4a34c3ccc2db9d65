#!/usr/bin/python3
"""Draws the flip cursor lmflip.ani that solidlink shows while a direction is chosen.

An animated cursor (RIFF "ACON"): eight 32 x 32 frames of 32-bit colour with an AND mask, the
hot spot in the middle (16, 16), shown 8/60 s each. The frames turn an arrow over about the
horizontal: up in blue (the direction first shown), through edge-on, down in red (reversed),
and back, with a black rim so that it shows on any ground.
Usage: lmflip_cursor.py OUT.ani [PNG_FOLDER]   (the PNG folder gets every frame, 4 times enlarged)
"""
import math
import os
import struct
import sys

from PIL import Image, ImageDraw

SIZE = 32
HOT = (16, 16)
FRAMES = 8
JIFFIES = 8  # 1/60 s per frame
BLUE = (0, 0, 255, 255)
RED = (255, 0, 0, 255)
RIM = (0, 0, 0, 255)


def frame(k):
    """Frame k: the arrow's length scaled by cos(2 pi k / FRAMES), negative when turned over."""
    scale = math.cos(2 * math.pi * k / FRAMES)
    image = Image.new("RGBA", (SIZE, SIZE), (0, 0, 0, 0))
    d = ImageDraw.Draw(image)
    cx, cy = HOT
    if abs(scale) < 0.2:
        # Edge-on: a flat bar.
        d.rectangle([cx - 9, cy - 2, cx + 9, cy + 2], fill=(128, 0, 128, 255), outline=RIM)
    else:
        colour = BLUE if scale > 0 else RED
        tip = cy - 13 * scale
        neck = cy - 4 * scale
        tail = cy + 13 * scale
        head = [(cx, tip), (cx - 9, neck), (cx - 3, neck), (cx - 3, tail), (cx + 3, tail), (cx + 3, neck),
                (cx + 9, neck)]
        d.polygon(head, fill=colour, outline=RIM)
    # The hot spot: a dot of the rim colour.
    d.point(HOT, fill=RIM)
    return image


def cursor(image):
    """A .cur file of one 32-bit image with its AND mask (opaque pixels clear the mask)."""
    width, height = image.size
    xor = b""
    mask = b""
    for y in reversed(range(height)):
        bits = 0
        row = b""
        for x in range(width):
            r, g, b, a = image.getpixel((x, y))
            row += bytes((b, g, r, a))
            bits = (bits << 1) | (0 if a else 1)
        xor += row
        mask += bits.to_bytes(width // 8, "big").ljust((width + 31) // 32 * 4, b"\0")
    header = struct.pack("<IiiHHIIiiII", 40, width, height * 2, 1, 32, 0, len(xor) + len(mask), 0, 0, 0, 0)
    body = header + xor + mask
    directory = struct.pack("<HHH", 0, 2, 1)
    entry = struct.pack("<BBBBHHII", width, height, 0, 0, HOT[0], HOT[1], len(body), 6 + 16)
    return directory + entry + body


def chunk(tag, data):
    padded = data + (b"\0" if len(data) % 2 else b"")
    return tag + struct.pack("<I", len(data)) + padded


def main():
    images = [frame(k) for k in range(FRAMES)]
    anih = struct.pack("<9I", 36, FRAMES, FRAMES, 0, 0, 0, 0, JIFFIES, 1)
    info = chunk(b"INAM", b"Flip direction\0") + chunk(b"IART", b"Torqvane\0")
    frames = b"".join(chunk(b"icon", cursor(image)) for image in images)
    body = b"ACON" + chunk(b"LIST", b"INFO" + info) + chunk(b"anih", anih) + chunk(b"LIST", b"fram" + frames)
    with open(sys.argv[1], "wb") as f:
        f.write(b"RIFF" + struct.pack("<I", len(body)) + body)
    if len(sys.argv) > 2:
        os.makedirs(sys.argv[2], exist_ok=True)
        for k, image in enumerate(images):
            ground = Image.new("RGBA", image.size, (200, 200, 200, 255))
            ground.alpha_composite(image)
            ground.resize((SIZE * 4, SIZE * 4), Image.NEAREST).save(os.path.join(sys.argv[2], "frame%d.png" % k))


main()
