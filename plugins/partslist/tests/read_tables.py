"""Lists what another DXF library reads of a saved drawing's parts lists: the texts of every
table block ("ZELKPLST..." blocks, one "cell" line each), the MATERIAL and DESIGNATION
attributes of every part insert in model space ("part" lines) and the texts of model space's
MTEXTs ("text" lines), each text as shown (MTEXT codes read)."""
import sys

import ezdxf

doc = ezdxf.readfile(sys.argv[1])
for block in doc.blocks:
    if not block.name.startswith("ZELKPLST"):
        continue
    print("table", block.name)
    for entity in block.query("MTEXT"):
        print("cell", entity.plain_text())
for insert in doc.modelspace().query("INSERT"):
    values = {attrib.dxf.tag: attrib.dxf.text for attrib in insert.attribs}
    if "MATERIAL" in values:
        print("part %s MATERIAL=%s DESIGNATION=%s" % (insert.dxf.name, values["MATERIAL"], values.get("DESIGNATION", "")))
for entity in doc.modelspace().query("MTEXT"):
    print("text", entity.plain_text())
