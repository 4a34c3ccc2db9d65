"""Reads a drawing's dimensions with ezdxf: the drawing must read strictly and audit without
errors or fixes; each DIMENSION's block must exist and hold one MTEXT, and
each SOLID in it must have equal third and fourth vertices (a triangle). Prints one line per
dimension in the order of the file: its space, kind, measurement, the MTEXT contents, and what
else the block holds (LINE, SOLID, INSERT with its block, ARC, POINT counts).

With --pdf FILE.pdf instead: checks that a PDF printed from the drawing draws filled paths (the
arrowheads) and lines, and prints "pdf: drawn".

usage: dim_blocks.py DRAWING.dxf | --pdf FILE.pdf"""
import re
import sys
import zlib

import ezdxf


def main(path):
    doc = ezdxf.readfile(path)
    auditor = doc.audit()
    if auditor.has_errors or auditor.has_fixes:
        for e in auditor.errors + auditor.fixes:
            print("audit:", e.message)
        return 1
    problems = 0
    for layout in doc.layouts:
        for dim in layout.query("DIMENSION"):
            block = doc.blocks.get(dim.dxf.geometry)
            if block is None:
                print("no block", dim.dxf.geometry)
                problems += 1
                continue
            counts = {}
            texts = []
            for e in block:
                kind = e.dxftype()
                if kind == "INSERT":
                    kind += "(" + e.dxf.name + ")"
                counts[kind] = counts.get(kind, 0) + 1
                if e.dxftype() == "MTEXT":
                    texts.append(e.text)
                if e.dxftype() == "SOLID" and e.dxf.vtx2 != e.dxf.vtx3:
                    print("SOLID with four corners", dim.dxf.geometry)
                    problems += 1
            if len(texts) != 1:
                print("texts", len(texts), dim.dxf.geometry)
                problems += 1
            kind = dim.dimtype & 7
            space = "paper" if layout.name != "Model" else "model"
            rest = " ".join("%s=%d" % (k, counts[k]) for k in sorted(counts) if k != "MTEXT")
            print("%s kind=%d measured=%.4g text=%r %s" % (space, kind, dim.dxf.actual_measurement,
                                                            texts[0] if texts else None, rest))
    return 1 if problems else 0


def check_pdf(path):
    data = open(path, "rb").read()
    fills = strokes = 0
    for m in re.finditer(rb"stream\r?\n(.*?)endstream", data, re.S):
        try:
            content = zlib.decompress(m.group(1))
        except zlib.error:
            content = m.group(1)
        fills += len(re.findall(rb"\n(?:B|f)\n", content))
        strokes += len(re.findall(rb"\nS\n", content))
    if fills < 10 or strokes < 100:
        print("pdf: %d filled paths, %d strokes" % (fills, strokes))
        return 1
    print("pdf: drawn")
    return 0


if __name__ == "__main__":
    if sys.argv[1] == "--pdf":
        sys.exit(check_pdf(sys.argv[2]))
    sys.exit(main(sys.argv[1]))
