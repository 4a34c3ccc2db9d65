#!/usr/bin/env bash
# Demo: The tracking aid pointaid.arx: tracked lines and a circle from cursor samples, typed points, an angle step, a typed distance along the rubber band and a transparent ZOOM; a tracked point posted into the host's LINE; modes switched with Tab; no temporary vector left on the screen
set -euo pipefail
out="$TORQVANE_ROOT/drawings/tracking"
mkdir -p "$out"
cat > "$out/tracking.scr" <<'EOF2'
; ~x,y a cursor sample, !text typed keys and Enter, &11:V a button, &2:9 Tab.
TQLINE
!0,0
~30,0
!40
~40,30
!<15
!'ZOOM
E
!40,30
&2:9
!0,30
!
TQCIRCLE
!20,15
~25,15
!8
LINE
0,-10
'TQPOINTAIDP
!40,-10

EOF2
echo "\$ cadhost --load torqvane.arx --new Track --script tracking.scr --save track.dxf"
cadhost --load torqvane.arx --new Track --script "$out/tracking.scr" --save "$out/track.dxf" \
  --transcript "$out/tracking.txt" >/dev/null
python=python3
[ -x /usr/bin/python3 ] && python=/usr/bin/python3
echo "What the user typed at each prompt of the tracker (each key reprints the prompt line):"
"$python" - "$out/tracking.txt" <<'EOF2'
import re, sys
text = open(sys.argv[1]).read()
prompt = re.compile(r"^(First point|Next point|Centre of circle|Point on circle|Point) \[.*\]: \S")
parts = [p.strip() for p in re.split(r"[\r\n]", text) if p.strip()]
for i, part in enumerate(parts):
    # The line as it stood when Enter took it: the next one does not carry it on.
    if prompt.match(part) and (i + 1 == len(parts) or not parts[i + 1].startswith(part)):
        print("  " + part)
for mode in re.findall(r"Tracking mode: \w+", text):
    print("  " + mode)
for posted in re.findall(r"_none[^\n]*", text):
    print("  posted into LINE: " + posted)
EOF2
"$python" - "$out/track.dxf" <<'EOF2'
import sys
try:
    import ezdxf
except ImportError:
    sys.exit(0)
doc = ezdxf.readfile(sys.argv[1])
print("track.dxf as ezdxf reads it:")
for e in doc.modelspace():
    if e.dxftype() == "LINE":
        print(f"  LINE   ({e.dxf.start.x:g}, {e.dxf.start.y:g}) to ({e.dxf.end.x:g}, {e.dxf.end.y:g})")
    elif e.dxftype() == "CIRCLE":
        print(f"  CIRCLE centre ({e.dxf.center.x:g}, {e.dxf.center.y:g}) radius {e.dxf.radius:g}")
EOF2
echo "The modes written back (torqvane.cfg [PointaidModes]):"
grep -A4 '^\[PointaidModes\]' "$TORQVANE_ROOT/bin/torqvane.cfg" | sed 's/^/  /'
