#!/usr/bin/env bash
# Demo: Dimensions whose blocks follow their variables
# dimensions whose blocks follow their variables, made with entmake and read back by ezdxf
# expect: model  25  \A1;25.00\S+0.10^-0.05;
# expect: model  25  \A1;\S25.10^24.95;
# expect: paper  25  50.00
# allow: ^; error: AutoCAD variable setting rejected: "DIMBLK" "NOSUCH"$
set -euo pipefail
out="$TORQVANE_ROOT/drawings"
mkdir -p "$out"
cat > "$out/dimensions.scr" <<'EOF'
; A style with 2.5 high text, then 25 long dimensions with per-dimension overrides.
(entmake '((0 . "DIMSTYLE") (100 . "AcDbSymbolTableRecord") (100 . "AcDbDimStyleTableRecord") (2 . "ISO25") (70 . 0) (140 . 2.5) (41 . 2.5) (147 . 0.625) (42 . 0.625) (44 . 1.25) (271 . 2) (272 . 2) (73 . 0) (74 . 0)))
(defun dim (y sp pairs) (entmake (list '(0 . "DIMENSION") '(100 . "AcDbEntity") (cons 67 sp) '(100 . "AcDbDimension") (list 10 0.0 (+ y 10.0) 0.0) '(70 . 32) '(1 . "") '(3 . "ISO25") '(100 . "AcDbAlignedDimension") (list 13 0.0 y 0.0) (list 14 25.0 y 0.0) '(50 . 0.0) '(100 . "AcDbRotatedDimension") (list -3 (append (list "ACAD" '(1000 . "DSTYLE") '(1002 . "{")) pairs (list '(1002 . "}")))))))
(dim 0.0 0 nil)
(dim -30.0 0 '((1070 . 71) (1070 . 1) (1070 . 47) (1040 . 0.1) (1070 . 48) (1040 . 0.05)))
(dim -60.0 0 '((1070 . 72) (1070 . 1) (1070 . 47) (1040 . 0.1) (1070 . 48) (1040 . 0.05)))
(dim -90.0 0 '((1070 . 147) (1040 . -1.0) (1070 . 77) (1070 . 1)))
(dim -120.0 0 '((1070 . 144) (1040 . -2.0)))
(dim -120.0 1 '((1070 . 144) (1040 . -2.0)))
; DIMBLK takes a built-in arrow or a block of the drawing, and refuses any other name.
(setvar "DIMBLK" "_DOT")
(setvar "DIMBLK" "NOSUCH")
(getvar "DIMBLK")
EOF
echo "\$ cadhost --script dimensions.scr --save dimensions.dxf"
cadhost --script "$out/dimensions.scr" --save "$out/dimensions.dxf" --transcript "$out/dimensions.txt" > /dev/null
grep -A1 'NOSUCH\|getvar' "$out/dimensions.txt" | grep -v '^--$' || true
if /usr/bin/python3 -c 'import ezdxf' 2>/dev/null; then
  echo "ezdxf reads each dimension's block (space, measurement, text):"
  /usr/bin/python3 - "$out/dimensions.dxf" <<'EOF'
import sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
print("  audit errors:", len(doc.audit().errors))
for layout in doc.layouts:
    for dim in layout.query("DIMENSION"):
        text = [e.text for e in doc.blocks.get(dim.dxf.geometry) if e.dxftype() == "MTEXT"]
        print("  %-6s %g  %s" % ("model" if layout.name == "Model" else "paper", dim.dxf.actual_measurement, text[0]))
EOF
fi
