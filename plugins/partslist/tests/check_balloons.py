# Reads a drawing with ezdxf and prints its balloons: per balloon reference (block ZELKBALL...)
# the position numbers of its marks, whether its "ZELKO" id block 700 names a leader of the
# drawing (and where that leader starts) and the radius of id block 701; then the balloon ids the bills' rows hold that name a
# mark, and whether any two leaders of the balloons cross. Usage: check_balloons.py FILE.dxf
import sys

import ezdxf

doc = ezdxf.readfile(sys.argv[1])
msp = doc.modelspace()


def id_blocks(entity):
    """The ZELKO xdata as {id: [(code, value), ...]} (an id block: 1070 id, then its values)."""
    if not entity.has_xdata("ZELKO"):
        return {}
    blocks, current = {}, None
    for code, value in entity.get_xdata("ZELKO"):
        if code == 1070 and current is None:
            current = int(value)
            blocks[current] = []
        elif code == 1002 and value == "}":
            current = None
        elif current is not None and code != 1002:
            blocks[current].append((code, value))
    return blocks


def crossing(a, b, c, d):
    def turn(p, q, r):
        v = (q[0] - p[0]) * (r[1] - p[1]) - (q[1] - p[1]) * (r[0] - p[0])
        return (v > 1e-9) - (v < -1e-9)
    return turn(c, d, a) * turn(c, d, b) < 0 and turn(a, b, c) * turn(a, b, d) < 0


marks, segments = set(), []
for ref in msp.query("INSERT"):
    if not ref.dxf.name.startswith("ZELKBALL"):
        continue
    block = doc.blocks[ref.dxf.name]
    numbers = []
    for inner in block.query("INSERT"):
        marks.add(inner.dxf.handle)
        numbers.append(next((a.dxf.text for a in inner.attribs if a.dxf.tag == "POS"), "?"))
    data = id_blocks(ref)
    handle = next((v for c, v in data.get(700, []) if c == 1005), None)
    radius = next((v for c, v in data.get(701, []) if c == 1040), None)
    leader = doc.entitydb.get(handle) if handle else None
    ok = leader is not None and leader.dxftype() == "LEADER"
    start = ""
    if ok:
        vertices = [tuple(v)[:2] for v in leader.vertices]
        segments.append((vertices[0], vertices[-1]))
        start = " from %g,%g" % vertices[0]
    print("balloon marks %-8s leader %s radius %s%s" % (",".join(numbers), "yes" if ok else "NO", radius, start))
# The rows keep their balloons as soft pointers in their binary record: tag 5, kind 0, then the
# handle as 8 bytes, little end first.
def row_records(path):
    with open(path, encoding="utf-8", errors="replace") as f:
        lines = [line.rstrip("\r\n") for line in f]
    records, current = [], None
    for i in range(0, len(lines) - 1, 2):
        code, value = lines[i].strip(), lines[i + 1]
        if code == "0":
            current = None
        if code == "100" and value == "TQPBomRow":
            current = bytearray()
            records.append(current)
        elif code == "310" and current is not None:
            current += bytes.fromhex(value)
    return records


rows = row_records(sys.argv[1])
linked = sum(1 for handle in marks for row in rows
             if (b"\x05\x00" + int(handle, 16).to_bytes(8, "little")) in row)
print("marks %d, row balloon ids naming a mark: %d" % (len(marks), linked))
crossings = sum(1 for i in range(len(segments)) for j in range(i + 1, len(segments))
                if crossing(*segments[i], *segments[j]))
print("leaders crossing: %d" % crossings)
