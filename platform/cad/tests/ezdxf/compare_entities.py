# Compares two drawings entity by entity (matched by handle) as ezdxf reads them: the type, every
# group ezdxf reads (present in one and not the other, or of another value), the sub-entities
# (attributes, vertices), point lists, text, paths and extended data.
# Usage: compare_entities.py ORIGINAL SAVED
# Prints one line per difference, then "compared N entities".
import re
import sys

import ezdxf

from asread import same_number


def unescaped(s):
    """A text with its \\U+XXXX escapes as the characters they stand for (either case of hex)."""
    return re.sub(r"\\U\+([0-9A-Fa-f]{4})", lambda m: chr(int(m.group(1), 16)), s)


def same(a, b):
    if isinstance(a, tuple) and len(a) == 2 and isinstance(a[0], str):
        return isinstance(b, tuple) and len(b) == 2 and a[0] == b[0] and same(a[1], b[1])
    if isinstance(a, str) and isinstance(b, str):
        return unescaped(a) == unescaped(b)
    if isinstance(a, str) or isinstance(b, str):
        return a == b
    if isinstance(a, (int, float)) and isinstance(b, (int, float)):
        return same_number(a, b)
    try:
        la, lb = list(a), list(b)
    except TypeError:
        return a == b
    return len(la) == len(lb) and all(same(x, y) for x, y in zip(la, lb))


def plain(x):
    """Values of ezdxf's objects (boundary paths, edges, pattern lines) as lists and numbers."""
    if isinstance(x, (str, int, float)) or x is None:
        return x
    if isinstance(x, dict):
        return [(k, plain(v)) for k, v in sorted(x.items())]
    if hasattr(x, "__dict__"):
        return plain(vars(x))
    if hasattr(x, "__slots__"):
        return [(k, plain(getattr(x, k))) for k in x.__slots__ if hasattr(x, k)]
    try:
        return [plain(v) for v in x]
    except TypeError:
        return repr(x)


def extra(e):
    """What an entity holds beyond its attributes."""
    t = e.dxftype()
    out = {}
    if t == "LWPOLYLINE":
        out["points"] = [tuple(p) for p in e.get_points()]
    elif t == "SPLINE":
        out["control"] = [tuple(p) for p in e.control_points]
        out["fit"] = [tuple(p) for p in e.fit_points]
        out["knots"] = list(e.knots)
        out["weights"] = list(e.weights)
    elif t == "MTEXT":
        out["text"] = e.text
    elif t == "LEADER":
        out["vertices"] = [tuple(p) for p in e.vertices]
    elif t == "HATCH":
        out["paths"] = plain(list(e.paths))
        out["pattern"] = plain(e.pattern.lines) if e.pattern else []
    elif t in ("INSERT",):
        out["attribs"] = [(a.dxf.handle, a.dxf.tag) for a in e.attribs]
    elif t == "POLYLINE":
        out["vertices"] = [v.dxf.handle for v in e.vertices]
    if e.xdata:
        out["xdata"] = {app: [(tag.code, tag.value) for tag in tags] for app, tags in e.xdata.data.items()}
    return out


def entities(doc):
    found = {}
    for block in doc.blocks:
        for e in block:
            found[e.dxf.handle] = e
            if e.dxftype() == "INSERT":
                for a in e.attribs:
                    found[a.dxf.handle] = a
            if e.dxftype() == "POLYLINE":
                for v in e.vertices:
                    found[v.dxf.handle] = v
    return found


def main():
    before = entities(ezdxf.readfile(sys.argv[1]))
    after = entities(ezdxf.readfile(sys.argv[2]))
    for h in sorted(before):
        a = before[h]
        name = "%s(#%s)" % (a.dxftype(), h)
        b = after.get(h)
        if b is None:
            print("%s lost" % name)
            continue
        if b.dxftype() != a.dxftype():
            print("%s became %s" % (name, b.dxftype()))
            continue
        da = a.dxf.all_existing_dxf_attribs()
        db = b.dxf.all_existing_dxf_attribs()
        da.pop("owner", None)  # block records may be numbered anew
        db.pop("owner", None)
        for key in sorted(set(da) | set(db)):
            if key not in db:
                print("%s lost %s=%r" % (name, key, da[key]))
            elif key not in da:
                print("%s gained %s=%r" % (name, key, db[key]))
            elif not same(da[key], db[key]):
                print("%s %s: %r became %r" % (name, key, da[key], db[key]))
        xa, xb = extra(a), extra(b)
        for key in sorted(set(xa) | set(xb)):
            if not same(xa.get(key), xb.get(key)) if key in xa and key in xb else key in xa or key in xb:
                print("%s %s: %r became %r" % (name, key, xa.get(key), xb.get(key)))
    for h in sorted(set(after) - set(before)):
        print("%s(#%s) gained" % (after[h].dxftype(), h))
    print("compared %d entities" % len(before))


main()
