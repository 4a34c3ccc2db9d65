# Checks drawings the host opened and saved again: each saved file reads strictly, audits without
# errors or fixes, and holds the same entities (type counts per layout and per block) as the file
# it came from. One process for all files.
# Usage: library_check.py LIST   (LIST: lines "original<TAB>saved")
# Prints one line per problem, then "checked N".
import sys
from collections import Counter

import ezdxf
from ezdxf import recover


def contents(doc):
    out = {}
    for layout in doc.layouts:
        out["layout " + layout.name] = Counter(e.dxftype() for e in layout)
    for block in doc.blocks:
        if block.is_any_layout:
            continue
        out["block " + block.name] = Counter(e.dxftype() for e in block)
    return out


def check(original, saved, problems):
    try:
        before = ezdxf.readfile(original)
    except Exception:
        before, _ = recover.readfile(original)
    try:
        after = ezdxf.readfile(saved)
    except Exception as e:
        problems.append("%s: saved file does not read: %s" % (original, e))
        return
    auditor = after.audit()
    for err in auditor.errors:
        problems.append("%s: audit error: %s" % (original, err.message))
    for fix in auditor.fixes:
        problems.append("%s: audit fix: %s" % (original, fix.message))
    a, b = contents(before), contents(after)
    for key in sorted(set(a) | set(b)):
        if a.get(key, Counter()) != b.get(key, Counter()):
            problems.append("%s: %s held %s, saved %s" % (original, key, dict(a.get(key, {})), dict(b.get(key, {}))))


def main():
    problems = []
    n = 0
    with open(sys.argv[1], encoding="utf-8") as f:
        for line in f:
            original, saved = line.rstrip("\n").split("\t")
            check(original, saved, problems)
            n += 1
    for p in problems:
        print(p)
    print("checked %d" % n)


main()
