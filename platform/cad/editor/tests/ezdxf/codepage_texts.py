# Texts of a drawing in a code page, as a second DXF library writes and reads them.
#   codepage_texts.py write CODEPAGE VERSION TEXT OUT.dxf
#       a drawing in that version ("R2000": texts in the code page, "R2010": UTF-8) with TEXT as
#       the name of a layer, a text style and a block, in a TEXT, a long MTEXT, an attribute
#       definition and an attribute, and in a TEXT with a character no code page of the tests has
#   codepage_texts.py read FILE.dxf
#       prints the drawing's $DWGCODEPAGE and those texts, one a line, \U+XXXX decoded
import re
import sys

import ezdxf
from ezdxf import recover
from ezdxf.tools.codepage import toencoding

LACKED = "\u0e01"  # THAI CHARACTER KO KAI


def write(codepage, version, text, out):
    doc = ezdxf.new(version, setup=False)
    doc.encoding = toencoding(codepage)  # the header's $DWGCODEPAGE follows it
    doc.layers.add(text)
    doc.styles.add(text, font="txt.shx")
    block = doc.blocks.new(text)
    block.add_attdef("TAG", (0, 0), text)
    msp = doc.modelspace()
    msp.add_text(text, dxfattribs={"layer": text, "style": text})
    msp.add_text(text + LACKED)
    msp.add_mtext(text * 40)  # more than 250 bytes: more than one group
    msp.add_blockref(text, (5, 5)).add_attrib("TAG", text, (5, 5))
    doc.saveas(out)


def decoded(s):
    return re.sub(r"\\U\+([0-9A-Fa-f]{4})", lambda m: chr(int(m.group(1), 16)), s)


def read(path):
    doc, _ = recover.readfile(path)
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
    sys.stdout.buffer.write(("\n".join(decoded(s) for s in lines) + "\n").encode("utf-8"))


if sys.argv[1] == "write":
    write(*sys.argv[2:6])
else:
    read(sys.argv[2])
