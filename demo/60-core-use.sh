#!/usr/bin/env bash
# Demo: The core as a drafter uses it
# The core as a drafter uses it: the attribute editor on a picked title block, a point relative to a
# base, a scale typed in the list's notation, layer names a drawing cannot keep refused, help at a
# topic
# expect: (15.0 15.0 0.0)
# expect: The drawing scale is now 1:3
# expect:   limits: (420.0, 297.0) paper: (420.0, 297.0)
# expect:   TITLE: PART=Hollow gear shaft, MAT=42CrMo4
# allow: ^Invalid layer name\.$
set -euo pipefail
out="$TORQVANE_ROOT/drawings/core-use"
mkdir -p "$out"
cat > "$out/use.scr" <<'EOF2'
; A title block with two attributes, its part name edited with TQDDATTE.
(entmake '((0 . "BLOCK") (2 . "TITLE") (70 . 2) (10 0.0 0.0 0.0)))
(entmake '((0 . "LINE") (10 0.0 0.0 0.0) (11 180.0 0.0 0.0)))
(entmake '((0 . "ATTDEF") (10 2.0 2.0 0.0) (40 . 3.5) (1 . "Shaft") (2 . "PART") (3 . "Part name") (70 . 0)))
(entmake '((0 . "ATTDEF") (10 2.0 8.0 0.0) (40 . 3.5) (1 . "S235") (2 . "MAT") (3 . "Material") (70 . 0)))
(entmake '((0 . "ENDBLK")))
-INSERT TITLE 200,0 1 1 0
Gear shaft
42CrMo4
TQDDATTE
200,0
%show
%dblclick 1003 #0
%type Hollow gear shaft
%press OK
; A point 5,5 from the base 10,10, typed as @5,5.
(TQrelat)
10,10 @5,5
; The drawing scale typed as 1:3; 1e300 is refused and asked again.
TQSETSCALE
%set 1001 1e300
%key Enter
%set 1001 1:3
%key Enter
(getvar "DIMSCALE")
; Layer names a drawing file cannot keep are refused.
-LAYER M COMMA;SEMI 
(entmake '((0 . "LINE") (8 . "A<B") (10 0.0 0.0 0.0) (11 1.0 0.0 0.0)))
; The help of the Super Layer Properties dialog (context 4011) at its topic.
(TQhelp 4011 "layer.hlp")
(list (getvar "LIMMAX") (getvar "PLIMMAX"))
EOF2
echo "\$ cadhost --load torqvane.arx --new Use --script use.scr --save use.dxf"
cadhost --load torqvane.arx --new Use --script "$out/use.scr" --save "$out/use.dxf" \
  --transcript "$out/use.txt" >/dev/null
sed -n '/^Command: TQDDATTE/,$p' "$out/use.txt" | grep -v '^Command: $'
echo
echo "use.dxf read by ezdxf:"
/usr/bin/python3 - "$out/use.dxf" <<'EOF2'
import sys
try:
    import ezdxf
except ImportError:
    print("  (ezdxf is not installed)")
    sys.exit(0)
doc = ezdxf.readfile(sys.argv[1])
print("  audit errors:", len(doc.audit().errors))
print("  limits:", doc.header.get("$LIMMAX"), "paper:", doc.header.get("$PLIMMAX"))
for insert in doc.modelspace().query("INSERT"):
    print("  " + insert.dxf.name + ": " + ", ".join("%s=%s" % (a.dxf.tag, a.dxf.text) for a in insert.attribs))
EOF2
