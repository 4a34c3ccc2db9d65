# Reads a drawing saved by the host with ezdxf and prints what the link tests look at: the
# audit's error count, the keys of the named-objects dictionary's "ZELKO" dictionary with the
# DXF type of each entry, and the class entries of the custom classes.
import sys

import ezdxf

doc = ezdxf.readfile(sys.argv[1])
auditor = doc.audit()
print("errors %d" % len(auditor.errors))
zelko = doc.rootdict.get("ZELKO")
if zelko is None:
    print("no ZELKO")
else:
    for key in sorted(zelko.keys()):
        print("ZELKO %s %s" % (key, zelko[key].dxftype()))
for cls in doc.classes:
    if cls.dxf.name in ("XLINKS", "ASSEMBLYPIN"):
        print("class %s %s" % (cls.dxf.name, cls.dxf.cpp_class_name))
