# Reads a drawing with ezdxf, audits it and prints the audit's errors and the bills it holds:
# per dictionary of bills its number of entries, then the number of bill and row objects.
# Exit status 1 when the audit found errors. Usage: check_bills.py FILE.dxf
import sys

import ezdxf

doc = ezdxf.readfile(sys.argv[1])
auditor = doc.audit()
print("errors %d" % len(auditor.errors))
for error in auditor.errors:
    print("  %s" % error.message)
for name in ("TQPITEMROLLDICTIONARY", "TQPPSBOMDICTIONARY"):
    bills = doc.rootdict.get(name)
    print("%s %d" % (name, len(bills) if bills is not None else -1))
types = [e.dxftype() for e in doc.objects]
print("ZELKOBOM %d" % types.count("ZELKOBOM"))
print("TQPBomRow %d" % types.count("TQPBomRow"))
sys.exit(1 if auditor.errors else 0)
