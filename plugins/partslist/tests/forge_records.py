"""Forges the binary records the bill of materials keeps in a drawing written by the host, as a
stranger's file may hold them, and prints records: forge_records.py MODE IN [OUT [BLOCK]].
MODE is one of
  show        prints "record HANDLE HEX" for every bill (TQPBom) and row (TQPBomRow) record
  cut-bill    writes OUT with the first bill's record cut short by 3 bytes
  cut-row     writes OUT with the first row's record cut short by 3 bytes
  row-balloon writes OUT where every balloon id of every row names instead the first insert of
              block BLOCK in model space (a part)
The cut modes print the forged record as "show" does."""
import sys

SUBCLASSES = ("TQPBom", "TQPBomRow")
CHUNK = 254  # hex digits per 310 group, as the host writes them


def read_pairs(path):
    with open(path, encoding="utf-8", errors="surrogateescape", newline="") as f:
        lines = f.read().split("\n")
    return [[lines[i], lines[i + 1]] for i in range(0, len(lines) - 1, 2)]


def records(pairs):
    """(subclass, handle, index of the first 310 pair, number of 310 pairs) of every record."""
    found, handle = [], None
    for i, (code, value) in enumerate(pairs):
        code = code.strip()
        if code == "0":
            handle = None
        elif code == "5" and handle is None:
            handle = value.strip()
        elif code == "100" and value.strip() in SUBCLASSES:
            k = i + 1
            while k < len(pairs) and pairs[k][0].strip() == "310":
                k += 1
            found.append((value.strip(), handle, i + 1, k - i - 1))
    return found


def record_bytes(pairs, first, count):
    return bytes.fromhex("".join(pairs[k][1].strip() for k in range(first, first + count)))


def put_record(pairs, first, count, data):
    text = data.hex().upper()
    chunks = [[pairs[first][0], text[i:i + CHUNK]] for i in range(0, len(text), CHUNK)] or [[pairs[first][0], ""]]
    pairs[first:first + count] = chunks


def handles_of_marks(pairs):
    """Handles of the inserts inside balloon blocks (ZELKBALL...)."""
    marks, block, entity = set(), None, None
    for code, value in pairs:
        code, value = code.strip(), value.strip()
        if code == "0":
            entity = value
            if value == "ENDBLK":
                block = None
        elif code == "2" and entity == "BLOCK":
            block = value
        elif code == "5" and entity == "INSERT" and block and block.startswith("ZELKBALL"):
            marks.add(int(value, 16))
    return marks


def first_insert_of(pairs, name):
    in_blocks, entity, handle = False, None, None
    for code, value in pairs:
        code, value = code.strip(), value.strip()
        if code == "2" and value == "ENTITIES":
            in_blocks = True
        if code == "0":
            entity, handle = value, None
        elif in_blocks and entity == "INSERT" and code == "5":
            handle = value
        elif in_blocks and entity == "INSERT" and code == "2" and value == name and handle:
            return int(handle, 16)
    sys.exit("no insert of block " + name)


def write_pairs(path, pairs):
    with open(path, "w", encoding="utf-8", errors="surrogateescape", newline="") as f:
        f.write("".join(code + "\n" + value + "\n" for code, value in pairs))


mode, source = sys.argv[1], sys.argv[2]
pairs = read_pairs(source)
found = records(pairs)
if mode == "show":
    for subclass, handle, first, count in found:
        print("record", handle, record_bytes(pairs, first, count).hex().upper())
elif mode in ("cut-bill", "cut-row"):
    wanted = "TQPBom" if mode == "cut-bill" else "TQPBomRow"
    subclass, handle, first, count = next(r for r in found if r[0] == wanted)
    data = record_bytes(pairs, first, count)[:-3]
    put_record(pairs, first, count, data)
    write_pairs(sys.argv[3], pairs)
    print("record", handle, data.hex().upper())
elif mode == "row-balloon":
    part = first_insert_of(pairs, sys.argv[4]).to_bytes(8, "little")
    marks = handles_of_marks(pairs)
    for subclass, handle, first, count in reversed(found):
        if subclass != "TQPBomRow":
            continue
        data = record_bytes(pairs, first, count)
        for mark in marks:  # a soft pointer: tag 5, kind 0, the handle in 8 bytes, little end first
            data = data.replace(b"\x05\x00" + mark.to_bytes(8, "little"), b"\x05\x00" + part)
        put_record(pairs, first, count, data)
    write_pairs(sys.argv[3], pairs)
else:
    sys.exit("unknown mode " + mode)
