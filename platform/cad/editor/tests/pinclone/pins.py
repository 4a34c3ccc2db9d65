# Prints every pin (ASSEMBLYPIN, an entity ezdxf does not know) of a drawing saved by the host:
# "pin HANDLE number N in BLOCK at X,Y", model space and blocks, and the audit's error count.
import sys

import ezdxf


def groups(entity):
    return [t for sub in entity.xtags.subclasses for t in sub]


doc = ezdxf.readfile(sys.argv[1])
print("errors %d" % len(doc.audit().errors))
for block in doc.blocks:
    for e in block:
        if e.dxftype() != "ASSEMBLYPIN":
            continue
        tags = groups(e)
        number = [t.value for t in tags if t.code == 41]
        at = [t.value for t in tags if t.code == 10]
        where = "model" if block.name.lower() == "*model_space" else block.name.lower()
        print("pin %s number %s in %s at %.3f,%.3f" % (e.dxf.handle, number[0] if number else "?", where,
                                                      at[-1][0], at[-1][1]))
