# Header variables of a drawing as a second DXF library reads them, after its audit.
# Usage: header_values.py IN.dxf NAME...   (the audit's errors, then per name "NAME value", points
#                                           as "x,y" and numbers as %g)
import sys

import ezdxf


def text(value):
    if isinstance(value, (tuple, list)) or hasattr(value, "x"):
        return ",".join("%g" % c for c in tuple(value)[:2])
    return "%g" % value if isinstance(value, (int, float)) else str(value)


def main(path, names):
    doc = ezdxf.readfile(path)
    print("errors %d" % len(doc.audit().errors))
    for name in names:
        print(name, text(doc.header.get(name, "-")))


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2:])
