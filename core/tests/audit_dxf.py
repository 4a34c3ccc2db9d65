# Reads a drawing with ezdxf, audits it and prints the audit's errors and what the drawing holds:
# linetypes, blocks, text and dimension styles, model-space entities with their layers and the
# entities of the named blocks ("?" for the layer of an entity class ezdxf does not know). Exit
# status 1 when the audit found errors.
# Usage: audit_dxf.py FILE.dxf
import sys

import ezdxf

doc = ezdxf.readfile(sys.argv[1])
auditor = doc.audit()
print("errors %d" % len(auditor.errors))
for error in auditor.errors:
    print("  %s" % error.message)
print("linetypes " + " ".join(t.dxf.name for t in doc.linetypes))
print("blocks " + " ".join(b.name for b in doc.blocks))
print("styles " + " ".join(s.dxf.name for s in doc.styles))
print("dimstyles " + " ".join(d.dxf.name for d in doc.dimstyles))
def layer(e):
    # Entities of classes ezdxf does not know keep their tags without attributes.
    return e.dxf.layer if e.dxf.is_supported("layer") else "?"


print("modelspace " + " ".join("%s:%s" % (e.dxftype(), layer(e)) for e in doc.modelspace()))
for block in doc.blocks:
    if not block.name.startswith("*"):
        print(block.name + " " + " ".join(e.dxftype() for e in block))
sys.exit(1 if auditor.errors else 0)
