# Reads a drawing with ezdxf, audits it and prints, for each layer named on the command line, its
# colour, line type and line weight with the length of the line type's pattern, then the layers of the
# model-space entities. Exit status 1 when the audit found errors.
# Usage: layers_dxf.py FILE.dxf LAYER...
import sys

import ezdxf

doc = ezdxf.readfile(sys.argv[1])
auditor = doc.audit()
print("errors %d" % len(auditor.errors))
for error in auditor.errors:
    print("  %s" % error.message)
for name in sys.argv[2:]:
    if name not in doc.layers:
        print("%s missing" % name)
        continue
    layer = doc.layers.get(name)
    linetype = layer.dxf.linetype
    pattern = -1
    if linetype in doc.linetypes:
        pattern = sum(abs(t.value) for t in doc.linetypes.get(linetype).pattern_tags.tags if t.code == 49)
    print("%s colour %d linetype %s (%g) lineweight %d" % (name, layer.color, linetype, pattern, layer.dxf.lineweight))
print("modelspace " + " ".join(e.dxf.layer for e in doc.modelspace()))
sys.exit(1 if auditor.errors else 0)
