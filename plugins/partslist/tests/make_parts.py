"""Writes a drawing of parts as another DXF writer makes it: make_parts.py KIND VERSION FILE.
VERSION is the DXF version (R12, R2000). Each part is a block with NAME, DESIGNATION and QTY
attributes. KIND is one of
  arrays     parts placed as arrays (INSERT with column and row counts): a pin once plainly and
             once 2 x 3 (7 pins), nuts of QTY 2 as 3 x 1 (6 nuts), and an assembly holding washers
             as a 1 x 2 array, itself placed 2 x 2 (8 washers)
  values     parts whose values hold the characters that mean something in MTEXT
  lowercase  a part whose attribute tags are lower case, beside one with upper-case tags
  assemblies blocks holding several parts: a screw and a ball, two bolts, and a sub-assembly of
             one pin placed twice (once mirrored)
  hashes     parts whose values hold "#"
  erase      two screws and a ball (the ball at 50,0)
  subs       a sub-assembly SUB of a screw and a nut placed twice (at 0,0 and 50,0), four equal
             pins (at 0,100 ... 60,100) and a plate without QTY (at 0,150)
  subs-sub   what the block SUB of "subs" holds, as a drawing of its own
  assemblies-sub  what the block SUB of "assemblies" holds, as a drawing of its own
"""
import sys

import ezdxf

kind, version, path = sys.argv[1:4]
doc = ezdxf.new(version)
msp = doc.modelspace()


def part_block(name, tags=("NAME", "DESIGNATION", "QTY")):
    block = doc.blocks.new(name)
    block.add_circle((0, 0), 2)
    for i, tag in enumerate(tags):
        block.add_attdef(tag, (3, -2.5 * i), dxfattribs={"height": 2})
    return block


def place(layout, block, at, values, grid=None):
    insert = layout.add_blockref(block, at)
    if grid:
        rows, columns = grid
        insert.grid(size=(rows, columns), spacing=(10, 10))
    # values by tag, in the order of the block's attribute definitions
    for tag, value in values.items():
        attdef = doc.blocks[block].get_attdef(tag)
        insert.add_attrib(tag, value, (at[0] + attdef.dxf.insert[0], at[1] + attdef.dxf.insert[1]),
                          dxfattribs={"height": 2})
    return insert


if kind == "arrays":
    part_block("PIN")
    part_block("NUT")
    part_block("WASHER")
    pin = {"NAME": "Pin", "DESIGNATION": "ISO 2338 - 6 m6 x 20", "QTY": "1"}
    place(msp, "PIN", (0, 0), pin)
    place(msp, "PIN", (50, 0), pin, grid=(3, 2))
    place(msp, "NUT", (0, 100), {"NAME": "Nut", "DESIGNATION": "ISO 4032 - M6", "QTY": "2"}, grid=(1, 3))
    assembly = doc.blocks.new("ASSY")
    assembly.add_line((-5, 0), (5, 0))
    place(assembly, "WASHER", (0, 0), {"NAME": "Washer", "DESIGNATION": "ISO 7089 - 6", "QTY": "1"}, grid=(1, 2))
    msp.add_blockref("ASSY", (100, 100)).grid(size=(2, 2), spacing=(40, 40))
elif kind == "values":
    part_block("COVER")
    place(msp, "COVER", (0, 0), {"NAME": "Cover \\P two", "DESIGNATION": "C\\\\D-02", "QTY": "1"})
    place(msp, "COVER", (50, 0), {"NAME": "Plate", "DESIGNATION": "C45 {E}", "QTY": "1"})
    place(msp, "COVER", (100, 0), {"NAME": "Ring {", "DESIGNATION": "x\\~y }", "QTY": "1"})
elif kind == "lowercase":
    part_block("SCREW")
    part_block("SHIM", ("name", "designation", "qty"))
    place(msp, "SCREW", (0, 0), {"NAME": "Screw", "DESIGNATION": "ISO 4017 - M6 x 20", "QTY": "2"})
    place(msp, "SHIM", (50, 0), {"name": "Shim", "designation": "DIN 988 - 6 x 12", "qty": "3"})
elif kind == "assemblies":
    for name in ("SCREW", "BALL", "BOLT", "PIN"):
        part_block(name)
    def assembly(name, parts):
        block = doc.blocks.new(name)
        block.add_line((-5, 0), (5, 0))
        for part, at, values in parts:
            place(block, part, at, values)
        return block
    screw = {"NAME": "Screw", "DESIGNATION": "S-1", "QTY": "1"}
    bolt = {"NAME": "Bolt", "DESIGNATION": "B-1", "QTY": "1"}
    assembly("DIFF", [("SCREW", (0, 0), screw), ("BALL", (10, 0), {"NAME": "Ball", "DESIGNATION": "K-1", "QTY": "1"})])
    assembly("TWO", [("BOLT", (0, 0), bolt), ("BOLT", (10, 0), bolt)])
    assembly("SUB", [("PIN", (0, 0), {"NAME": "Pin", "DESIGNATION": "P-1", "QTY": "1"})])
    outer = doc.blocks.new("OUTER")
    outer.add_blockref("SUB", (0, 0))
    outer.add_blockref("SUB", (20, 0), dxfattribs={"xscale": -1})
    msp.add_blockref("DIFF", (0, 0))
    msp.add_blockref("TWO", (0, 50))
    msp.add_blockref("OUTER", (0, 100))
elif kind == "hashes":
    part_block("PART")
    for i, name in enumerate(("FLOAT#", "A#B", "#1", "#4-40 x 1/2", "4-40 x 1/2")):
        place(msp, "PART", (50 * i, 0), {"NAME": name, "DESIGNATION": name + "-1", "QTY": "1"})
elif kind == "erase":
    part_block("SCREW")
    part_block("BALL")
    screw = {"NAME": "Screw", "DESIGNATION": "S-1", "QTY": "1"}
    place(msp, "SCREW", (0, 0), screw)
    place(msp, "SCREW", (0, 50), screw)
    place(msp, "BALL", (50, 0), {"NAME": "Ball", "DESIGNATION": "K-1", "QTY": "1"})
elif kind == "subs":
    part_block("SCREW")
    part_block("NUT")
    part_block("PIN")
    part_block("PLATE", ("NAME", "DESIGNATION"))
    sub = doc.blocks.new("SUB")
    sub.add_line((-5, -5), (15, -5))
    place(sub, "SCREW", (0, 0), {"NAME": "Screw", "DESIGNATION": "S-1", "QTY": "1"})
    place(sub, "NUT", (10, 0), {"NAME": "Nut", "DESIGNATION": "N-1", "QTY": "1"})
    msp.add_blockref("SUB", (0, 0))
    msp.add_blockref("SUB", (50, 0))
    for i in range(4):
        place(msp, "PIN", (20 * i, 100), {"NAME": "Pin", "DESIGNATION": "P-1", "QTY": "1"})
    place(msp, "PLATE", (0, 150), {"NAME": "Plate", "DESIGNATION": "PL-1"})
elif kind == "subs-sub":
    part_block("SCREW")
    part_block("NUT")
    msp.add_line((-5, -5), (15, -5))
    place(msp, "SCREW", (0, 0), {"NAME": "Screw", "DESIGNATION": "S-1", "QTY": "1"})
    place(msp, "NUT", (10, 0), {"NAME": "Nut", "DESIGNATION": "N-1", "QTY": "1"})
elif kind == "assemblies-sub":
    part_block("PIN")
    msp.add_line((-5, 0), (5, 0))
    place(msp, "PIN", (0, 0), {"NAME": "Pin", "DESIGNATION": "P-1", "QTY": "1"})
else:
    sys.exit("unknown kind " + kind)
doc.saveas(path)
