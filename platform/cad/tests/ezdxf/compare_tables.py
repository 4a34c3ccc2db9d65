# Compares the table records of two drawings as ezdxf reads them (layers, linetypes, text and
# dimension styles, viewports, views, UCS, applications; matched by table and name): every group
# ezdxf reads of a record of the original must be in the saved copy with the same value (a pointer:
# to an object of the same type; one to nothing in the original is not compared). Records and
# groups the saved copy adds (what a drawing of its release must have) are not differences.
# Usage: compare_tables.py ORIGINAL SAVED
# Prints one line per difference, then "compared N records".
import sys

import ezdxf

from asread import same_number
from ezdxf import recover


def load(path):
    try:
        return ezdxf.readfile(path)
    except Exception:
        return recover.readfile(path)[0]


def same(a, b):
    if isinstance(a, str) or isinstance(b, str):
        return a == b
    if isinstance(a, (int, float)) and isinstance(b, (int, float)):
        return same_number(a, b)
    try:
        la, lb = list(a), list(b)
    except TypeError:
        return a == b
    return len(la) == len(lb) and all(same(x, y) for x, y in zip(la, lb))


def records(doc):
    out = {}
    for table in ("layers", "linetypes", "styles", "dimstyles", "viewports", "views", "ucs", "appids"):
        for r in getattr(doc, table):
            out[(table, r.dxf.name.upper())] = r
    return out


def attribs(r, doc):
    d = r.dxf.all_existing_dxf_attribs()
    for key in ("owner", "handle"):  # records may be numbered anew
        d.pop(key, None)
    for key in [k for k in d if k.endswith("_handle")]:
        target = doc.entitydb.get(d[key])
        d[key] = target.dxftype() if target is not None else None
    return d


def main():
    a, b = load(sys.argv[1]), load(sys.argv[2])
    before, after = records(a), records(b)
    for key in sorted(before):
        name = "%s %s" % key
        if key not in after:
            print("%s lost" % name)
            continue
        da, db = attribs(before[key], a), attribs(after[key], b)
        for k in sorted(da):
            if da[k] is None and k.endswith("_handle"):
                continue
            if k not in db:
                print("%s lost %s=%r" % (name, k, da[k]))
            elif not same(da[k], db[k]):
                print("%s %s: %r became %r" % (name, k, da[k], db[k]))
    print("compared %d records" % len(before))


main()
