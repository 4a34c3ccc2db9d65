#!/usr/bin/env bash
# Demo: The core end to end
# The core end to end: a new drawing initialised with the configured standard runs the core's
# commands, is saved, and a second session finds its settings again
# expect: Standard ISO, scale 2.0000, detail scale 5.0000
# expect: ("DIN" "ZELKO_DIN" 1 17)
# expect:   dimension styles: STANDARD ZELKO_ISO ZELKO_DIN
# expect:   USERI1, USERI2, DIMSCALE: 1 17 2.0
# allow: ^cadhost: the changes to [^ ]+ were not saved \(--save FILE\.dxf saves the drawing\)\.$
set -euo pipefail
out="$TORQVANE_ROOT/drawings/core"
mkdir -p "$out"
cat > "$out/core-new.scr" <<'EOF2'
; The drawing start applied the configuration: standard, dimension style ZELKO_<standard>, text
; style, the marks USERI2 (application) and USERI5.
(list (TQStdName) (getvar "DIMSTYLE") (getvar "TEXTSTYLE") (getvar "USERI2") (getvar "USERI5"))
; Drawing scale 1:2 and detail scale 1:5 from the list of scales (bin/torqvane.cfg [Scales]).
TQSETSCALE
%select 1000 1:2
%press OK
TQSETDIMSCALE
%select 1000 1:5
%press OK
(c:TQINFO)
; The snap base, also transparently inside LINE; a defined layer by number.
LINE 0,0 'TQSETBASESNAP 100,0 
(list (getvar "SNAPBASE") (getvar "SNAPUNIT"))
TQSETLAY3
(getvar "CLAYER")
TQSETLAY0
; A line at z = 5 put on z = 0 by TQFIXZ2D.
LINE 0,10,5 100,10,5 
TQFIXZ2D
(cdr (assoc 10 (entget (entlast))))
TQLISP
(princ "run after TQLISP")
; The settings editor's answer (edited.ini) names DIN: the drawing switches to DIN.
(command "TQOBRENIKIN" (strcat (TQHomeDir) "\\edited.ini"))
(list (TQStdName) (getvar "DIMSTYLE") (getvar "USERI1"))
TQCFG
EOF2
cat > "$out/core-reopen.scr" <<'EOF2'
; The saved drawing in a second session: standard DIN, its dimension style and scale are back.
(list (TQStdName) (getvar "DIMSTYLE") (getvar "USERI1") (getvar "USERI2"))
(c:TQINFO)
EOF2
printf '[General]\n$Default=DIN\n' > "$TORQVANE_ROOT/bin/edited.ini"
echo "\$ cadhost --load torqvane.arx --new Core --script core-new.scr --save core.dxf"
cadhost --load torqvane.arx --new Core --script "$out/core-new.scr" --save "$out/core.dxf" \
  --transcript "$out/core-new.txt" >/dev/null
sed -n '/^Command: (list (TQStdName)/,$p' "$out/core-new.txt" | grep -v '^Command: $'
echo
echo "\$ cadhost --load torqvane.arx --open core.dxf --script core-reopen.scr"
cadhost --load torqvane.arx --open "$out/core.dxf" --script "$out/core-reopen.scr" \
  --transcript "$out/core-reopen.txt" >/dev/null
sed -n '/^Command: (list (TQStdName)/,$p' "$out/core-reopen.txt" | grep -v '^Command: $'
echo
echo "core.dxf read by ezdxf:"
/usr/bin/python3 - "$out/core.dxf" <<'EOF2'
import sys
try:
    import ezdxf
except ImportError:
    print("  (ezdxf is not installed)")
    sys.exit(0)
doc = ezdxf.readfile(sys.argv[1])
print("  audit errors:", len(doc.audit().errors))
print("  dimension styles:", " ".join(d.dxf.name for d in doc.dimstyles))
print("  text styles:", " ".join(s.dxf.name for s in doc.styles))
print("  layers:", " ".join(l.dxf.name for l in doc.layers))
print("  USERI1, USERI2, DIMSCALE:", doc.header.get("$USERI1"), doc.header.get("$USERI2"), doc.header.get("$DIMSCALE"))
EOF2
