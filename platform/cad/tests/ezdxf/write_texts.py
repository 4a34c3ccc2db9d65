# Writes a drawing of texts with ezdxf: TEXT and MTEXT in several styles (one of them named by the
# texts only, missing from the style table, as LibreCAD's drawings have them), heights, alignments
# and rotations, fitted and aligned texts, slanted texts, multi-line texts with their attachments and
# stacked fractions.
# Usage: write_texts.py OUT.dxf
import sys

import ezdxf
from ezdxf.enums import MTextEntityAlignment as M
from ezdxf.enums import TextEntityAlignment as A

doc = ezdxf.new("R2000", setup=False)
doc.styles.add("NARROW", font="romans.shx").dxf.width = 0.7
doc.styles.add("SLANT", font="isocp.shx").dxf.oblique = 15
msp = doc.modelspace()
styles = ["Standard", "NARROW", "SLANT", "normal"]  # "normal": no record
aligns = [A.LEFT, A.CENTER, A.RIGHT, A.MIDDLE_CENTER, A.TOP_LEFT, A.BOTTOM_RIGHT, A.MIDDLE_LEFT]
for i, align in enumerate(aligns):
    for j, style in enumerate(styles):
        text = msp.add_text("Text %d%d" % (i, j), height=1.0 + 0.5 * j, rotation=15 * i, dxfattribs={"style": style})
        text.set_placement((30 * j, 12 * i), align=align)
msp.add_text("Fit", dxfattribs={"height": 2}).set_placement((0, -10), (20, -10), align=A.FIT)
msp.add_text("Aligned", dxfattribs={"height": 2}).set_placement((30, -10), (50, -12), align=A.ALIGNED)
for k, attach in enumerate([M.TOP_LEFT, M.MIDDLE_CENTER, M.BOTTOM_RIGHT, M.TOP_RIGHT]):
    msp.add_mtext("MText %d\\Psecond line" % k,
                  dxfattribs={"char_height": 1.5 + k * 0.5, "width": 25, "insert": (130, 20 * k), "style": styles[k],
                              "attachment_point": attach, "rotation": 20 * k})
msp.add_text("Slanted", dxfattribs={"height": 2, "oblique": 15, "style": "SLANT", "insert": (60, -10)})
msp.add_mtext("Stacks \\S1^2; and \\S3/4;", dxfattribs={"char_height": 2, "insert": (130, -20), "width": 30})
msp.add_line((-10, -20), (160, 90))
doc.saveas(sys.argv[1])
