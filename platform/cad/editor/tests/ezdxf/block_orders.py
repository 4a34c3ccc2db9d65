# Drawings of other programs whose block references come before their blocks, and what a second
# DXF library reads of a saved drawing's references.
# Usage: block_orders.py write DIR   (r12.dxf: ezdxf's R12 drawing of a block OUTER that holds a
#                                     reference of INNER, defined after it, and a dimension whose
#                                     block refers to arrow blocks after it, references of OUTER in
#                                     model and paper space and one of NOWHERE, defined nowhere;
#                                     r12_blocks_last.dxf: the same with BLOCKS after ENTITIES;
#                                     r2000_no_block_records.dxf: an R2000 drawing of the same
#                                     blocks and dimension without its BLOCK_RECORD table;
#                                     r2000_no_paper_block.dxf: that one without the paper-space
#                                     block its layout names)
#        block_orders.py read IN.dxf   (the version, the audit's errors and fixes, then per layout
#                                     and block, by name, the blocks its references name)
import os
import sys

import ezdxf


def tags(path):
    with open(path, encoding="utf-8") as f:
        lines = f.read().split("\n")
    return [(lines[i].strip(), lines[i + 1]) for i in range(0, len(lines) - 1, 2)]


def save(path, pairs):
    with open(path, "w", encoding="utf-8") as f:
        f.write("".join("%s\n%s\n" % pair for pair in pairs))


def records(pairs):
    """The file's records: each a list of pairs from its group 0 on."""
    out = []
    for pair in pairs:
        if pair[0] == "0":
            out.append([])
        if out:
            out[-1].append(pair)
    return out


def name_of(record):
    return next((v for c, v in record[1:] if c == "2"), None)


def without(pairs, first, last, name):
    """The pairs without the records from the `first` record named `name` to the next `last`."""
    out, skipping = [], False
    for record in records(pairs):
        if record[0][1] == first and name_of(record) == name:
            skipping = True
        if not skipping:
            out += record
        if skipping and record[0][1] == last:
            skipping = False
    return out


def sections(pairs):
    out, current = [], None
    for record in records(pairs):
        if record[0][1] == "SECTION":
            current = list(record)
            out.append(current)
        elif current is not None:
            current += record
            if record[0][1] == "ENDSEC":
                current = None
    return out


def blocks_last(pairs):
    secs = sections(pairs)
    blocks = [s for s in secs if name_of(s) == "BLOCKS"]
    rest = [s for s in secs if name_of(s) != "BLOCKS"]
    at = next(i for i, s in enumerate(rest) if name_of(s) == "ENTITIES") + 1
    return [pair for s in rest[:at] + blocks + rest[at:] for pair in s] + [("0", "EOF")]


def drawing(version, path):
    doc = ezdxf.new(version)
    outer = doc.blocks.new("OUTER")
    inner = doc.blocks.new("INNER")
    inner.add_circle((0, 0), 1)
    outer.add_blockref("INNER", (5, 0))
    msp = doc.modelspace()
    msp.add_blockref("OUTER", (0, 0))
    msp.add_linear_dim(base=(0, -5), p1=(0, 0), p2=(10, 0)).render()
    doc.layouts.active_layout().add_blockref("OUTER", (20, 20))
    if version == "R12":
        msp.add_blockref("NOWHERE", (3, 3))
    doc.saveas(path)


def write(folder):
    r12 = os.path.join(folder, "r12.dxf")
    drawing("R12", r12)
    save(os.path.join(folder, "r12_blocks_last.dxf"), blocks_last(tags(r12)))
    r2000 = os.path.join(folder, "r2000.dxf")
    drawing("R2000", r2000)
    lost = without(tags(r2000), "TABLE", "ENDTAB", "BLOCK_RECORD")
    save(os.path.join(folder, "r2000_no_block_records.dxf"), lost)
    save(os.path.join(folder, "r2000_no_paper_block.dxf"), without(lost, "BLOCK", "ENDBLK", "*Paper_Space"))


def read(path):
    doc = ezdxf.readfile(path)
    auditor = doc.audit()
    print("version %s errors %d fixes %d" % (doc.dxfversion, len(auditor.errors), len(auditor.fixes)))
    for block in sorted(doc.blocks, key=lambda b: b.name):
        names = []
        for e in block:
            if e.dxftype() == "INSERT":
                names.append(e.dxf.name)
            elif e.dxftype() == "DIMENSION":
                names.append(e.dxf.geometry)
        print("%s: %s" % (block.name, " ".join(names)))


if __name__ == "__main__":
    {"write": write, "read": read}[sys.argv[1]](sys.argv[2])
