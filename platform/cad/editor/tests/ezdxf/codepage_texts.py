# Texts of a drawing in a code page, as a second DXF library writes and reads them.
#   codepage_texts.py write CODEPAGE VERSION TEXT OUT.dxf
#       a drawing in that version ("R2000": texts in the code page, "R2010": UTF-8) with TEXT as
#       the name of a layer, a text style and a block, in a TEXT, a long MTEXT, an attribute
#       definition and an attribute, and in a TEXT with a character no code page of the tests has
#   codepage_texts.py rows DIR CODEPAGE ENCODING TEXT ROW [CODEPAGE ENCODING TEXT ROW ...]
#       such a drawing of R2000 for each code page, DIR/CODEPAGE.dxf, its texts in the Python
#       ENCODING ("-": the one CODEPAGE names) and its header naming CODEPAGE (also code pages this
#       library has no name of); with ROW "row", one TEXT more holds every character of the bytes
#       0x80-0xFF, blank-separated
#   codepage_texts.py read FILE.dxf
#       prints the drawing's $DWGCODEPAGE and those texts, one a line, \U+XXXX decoded
#   codepage_texts.py reads FILE.dxf ENCODING [FILE.dxf ENCODING ...]
#       the same of each drawing ("-": the encoding its header names), after a line "== FILE",
#       and the errors of the drawing's audit as lines "audit: ..."
import re
import sys

import ezdxf
from ezdxf import recover
from ezdxf.tools.codepage import toencoding

LACKED = "\u0e01"  # THAI CHARACTER KO KAI


def drawing(version, text):
    doc = ezdxf.new(version, setup=False)
    doc.layers.add(text)
    doc.styles.add(text, font="txt.shx")
    block = doc.blocks.new(text)
    block.add_attdef("TAG", (0, 0), text)
    msp = doc.modelspace()
    msp.add_text(text, dxfattribs={"layer": text, "style": text})
    msp.add_text(text + LACKED)
    msp.add_mtext(text * 40)  # more than 250 bytes: more than one group
    msp.add_blockref(text, (5, 5)).add_attrib("TAG", text, (5, 5))
    return doc


def write(codepage, version, text, out):
    doc = drawing(version, text)
    doc.encoding = toencoding(codepage)  # the header's $DWGCODEPAGE follows it
    doc.saveas(out)


def rows(folder, *pages):
    for k in range(0, len(pages), 4):
        codepage, encoding, text, row = pages[k:k + 4]
        if encoding == "-":
            encoding = toencoding(codepage)
        doc = drawing("R2000", text)
        if row == "row":
            chars = []
            for b in range(0x80, 0x100):
                try:
                    chars.append(bytes([b]).decode(encoding))
                except UnicodeDecodeError:
                    pass
            doc.modelspace().add_text(" ".join(chars))
        out = f"{folder}/{codepage}.dxf"
        doc.saveas(out, encoding=encoding)
        # the library names the code pages it knows only: the header is given the name
        with open(out, "rb") as f:
            data = f.read()
        named = b"$DWGCODEPAGE\n  3\n" + doc.header["$DWGCODEPAGE"].encode("ascii") + b"\n"
        assert named in data
        with open(out, "wb") as f:
            f.write(data.replace(named, b"$DWGCODEPAGE\n  3\n" + codepage.encode("ascii") + b"\n"))


def decoded(s):
    return re.sub(r"\\U\+([0-9A-Fa-f]{4})", lambda m: chr(int(m.group(1), 16)), s)


def texts(doc):
    lines = [doc.header.get("$DWGCODEPAGE", "")]
    lines += sorted(layer.dxf.name for layer in doc.layers)
    lines += sorted(style.dxf.name for style in doc.styles)
    for block in sorted(doc.blocks, key=lambda b: b.name):
        if not block.name.startswith("*"):
            lines.append(block.name)
            lines += [e.dxf.text for e in block if e.dxftype() == "ATTDEF"]
    for e in doc.modelspace():
        if e.dxftype() == "TEXT":
            lines.append(e.dxf.text)
        elif e.dxftype() == "MTEXT":
            lines.append(e.text)
        elif e.dxftype() == "INSERT":
            lines += [a.dxf.text for a in e.attribs]
    return [decoded(s) for s in lines]


def show(lines):
    sys.stdout.buffer.write(("\n".join(lines) + "\n").encode("utf-8", "surrogateescape"))


def read(path):
    show(texts(recover.readfile(path)[0]))


def reads(*files):
    lines = []
    for k in range(0, len(files), 2):
        path, encoding = files[k:k + 2]
        doc = ezdxf.readfile(path, encoding=None if encoding == "-" else encoding)
        lines += ["== " + path] + texts(doc) + ["audit: " + e.message for e in doc.audit().errors]
    show(lines)


if sys.argv[1] == "write":
    write(*sys.argv[2:6])
elif sys.argv[1] == "rows":
    rows(*sys.argv[2:])
elif sys.argv[1] == "reads":
    reads(*sys.argv[2:])
else:
    read(sys.argv[2])
