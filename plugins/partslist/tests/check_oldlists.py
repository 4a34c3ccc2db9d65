# Reads a drawing with ezdxf, audits it and prints what the conversion of old lists leaves: the
# audit's errors, the old and new list dictionaries with their number of entries (-1 when
# missing), the groups that hold a "ZELKPP" balloon, the leaders, and the balloon references.
# Exit status 1 when the audit found errors. Usage: check_oldlists.py FILE.dxf
import sys

import ezdxf

doc = ezdxf.readfile(sys.argv[1])
auditor = doc.audit()
print("errors %d" % len(auditor.errors))
for error in auditor.errors:
    print("  %s" % error.message)
for name in ("PSZELKOBOM", "TQZELKOBOM", "TQPITEMROLLDICTIONARY", "TQPPSBOMDICTIONARY"):
    entry = doc.rootdict.get(name)
    print("%s %d" % (name, len(entry) if entry is not None else -1))
old_groups = 0
for name, group in doc.groups:
    if any(e.dxftype() == "INSERT" and e.dxf.name.startswith("ZELKPP") for e in group):
        old_groups += 1
print("ZELKPP groups %d" % old_groups)
msp = doc.modelspace()
print("leaders %d" % len(msp.query("LEADER")))
print("balloons %d" % sum(1 for e in msp.query("INSERT") if e.dxf.name.startswith(("ZELKPP", "ZELKBALL"))))
sys.exit(1 if auditor.errors else 0)
