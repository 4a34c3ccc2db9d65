# Prints what a second DXF library finds in a drawing, one line per item, in world coordinates
# rounded to 6 decimals: the audit's counts, model-space entities, blocks with their contents and
# groups. Used by the tests of the host's creating commands. With --pdf it counts the drawn
# path segments of a PDF that LibreCAD printed (an empty page has none).
import re
import sys
import zlib

import ezdxf


def num(v):
    r = round(float(v), 6)
    return "0" if r == 0 else ("%.6f" % r).rstrip("0").rstrip(".")


def pt(p):
    return "(" + ",".join(num(c) for c in (p[0], p[1], p[2] if len(p) > 2 else 0)) + ")"


def describe(e):
    t = e.dxftype()
    if t == "ELLIPSE":
        return "ELLIPSE center=%s major=%s ratio=%s normal=%s" % (
            pt(e.dxf.center), pt(e.dxf.major_axis), num(e.dxf.ratio), pt(e.dxf.extrusion))
    if t in ("XLINE", "RAY"):
        return "%s start=%s dir=%s" % (t, pt(e.dxf.start), pt(e.dxf.unit_vector))
    if t == "SOLID":
        ocs = e.ocs()
        vs = [pt(ocs.to_wcs(e.dxf.get(n))) for n in ("vtx0", "vtx1", "vtx2", "vtx3")]
        return "SOLID " + " ".join(vs) + " normal=" + pt(e.dxf.extrusion)
    if t == "CIRCLE":
        return "CIRCLE center=%s r=%s normal=%s" % (pt(e.ocs().to_wcs(e.dxf.center)), num(e.dxf.radius),
                                                    pt(e.dxf.extrusion))
    if t == "LINE":
        return "LINE %s %s" % (pt(e.dxf.start), pt(e.dxf.end))
    if t == "INSERT":
        return "INSERT %s at=%s scale=(%s,%s,%s) rotation=%s normal=%s" % (
            e.dxf.name, pt(e.ocs().to_wcs(e.dxf.insert)), num(e.dxf.xscale), num(e.dxf.yscale),
            num(e.dxf.zscale), num(e.dxf.rotation), pt(e.dxf.extrusion))
    if t == "POLYLINE":
        return "POLYLINE closed=%d vertices=%d normal=%s" % (e.is_closed, len(e.vertices), pt(e.dxf.extrusion))
    if t == "ARC":
        ocs = e.ocs()
        return "ARC center=%s r=%s start=%s end=%s" % (
            pt(ocs.to_wcs(e.dxf.center)), num(e.dxf.radius), pt(e.start_point), pt(e.end_point))
    if t == "LWPOLYLINE":
        ocs = e.ocs()
        vs = ["%s:%s" % (pt(ocs.to_wcs((x, y, e.dxf.elevation))), num(b)) for x, y, b in e.get_points("xyb")]
        return "LWPOLYLINE closed=%d %s" % (e.closed, " ".join(vs))
    if t == "TEXT":
        return "TEXT '%s' at=%s rotation=%s flags=%d" % (
            e.dxf.text, pt(e.ocs().to_wcs(e.dxf.insert)), num(e.dxf.rotation), e.dxf.text_generation_flag)
    if t == "DIMENSION":
        return "DIMENSION p1=%s p2=%s measurement=%s" % (
            pt(e.dxf.defpoint2), pt(e.dxf.defpoint3), num(e.get_measurement()))
    return t


def main(path):
    doc = ezdxf.readfile(path)
    auditor = doc.audit()
    print("audit errors=%d fixes=%d" % (len(auditor.errors), len(auditor.fixes)))
    for err in auditor.errors:
        print("audit error: %s" % err.message)
    print("insbase=%s" % pt(doc.header.get("$INSBASE", (0, 0, 0))))
    for e in doc.modelspace():
        print(describe(e))
    for b in doc.blocks:
        if b.name.startswith("*"):
            continue
        print("BLOCK %s base=%s: %s" % (b.name, pt(b.block.dxf.base_point), "; ".join(describe(e) for e in b)))
    for name, group in doc.groups:
        print("GROUP %s '%s' members=%d" % (name, group.dxf.description, len(group)))


def pdf_segments(path):
    data = open(path, "rb").read()
    n = 0
    for m in re.finditer(rb"stream\r?\n(.*?)endstream", data, re.S):
        try:
            text = zlib.decompress(m.group(1))
        except zlib.error:
            text = m.group(1)
        n += text.count(b" l\n") + text.count(b" c\n")
    print("pdf segments=%d" % n)


if __name__ == "__main__":
    if sys.argv[1] == "--pdf":
        pdf_segments(sys.argv[2])
    else:
        main(sys.argv[1])
