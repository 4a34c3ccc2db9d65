# Reads a drawing with ezdxf, audits it and prints the audit's errors, the limits of model and
# paper space, the layer names in table order and the attributes (TAG=value) of the model-space
# block references. Exit status 1 when the audit found errors.
# Usage: drawing_dxf.py FILE.dxf
import sys

import ezdxf

doc = ezdxf.readfile(sys.argv[1])
auditor = doc.audit()
print("errors %d" % len(auditor.errors))
for error in auditor.errors:
    print("  %s" % error.message)
for name in ("$LIMMIN", "$LIMMAX", "$PLIMMIN", "$PLIMMAX"):
    x, y = doc.header.get(name, (0, 0))[:2]
    print("%s %g,%g" % (name[1:], x, y))
print("layers " + "|".join(layer.dxf.name for layer in doc.layers))
for insert in doc.modelspace().query("INSERT"):
    print("%s %s" % (insert.dxf.name, " ".join("%s=%s" % (a.dxf.tag, a.dxf.text) for a in insert.attribs)))
sys.exit(1 if auditor.errors else 0)
