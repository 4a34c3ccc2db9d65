#!/usr/bin/env bash
# Demo: The tracking aid pointaid.arx
# The tracking aid pointaid.arx: tracked lines and a circle from cursor samples, typed points, an
# angle step, a typed distance along the rubber band and a transparent ZOOM; a tracked point posted
# into the host's LINE; modes switched with Tab; snaps onto a line end and its extension from
# resting cursor samples; the locator TQLOC posting a host snap point; no temporary vector left on
# the screen
# expect:   LINE   (40, 0) to (40, 30)
# expect:   CIRCLE centre (20, 15) radius 8
# expect:   LINE   (0, -10) to (40, -10)
# expect:   CurrentMode=1
# expect:   LINE   (10, 0) to (15, 0)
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

# Snaps: a line (0,0)-(10,0) and a circle on a view 9 units high. Two samples close together
# are a rest: the tracker acquires the line under the cursor and snaps onto its end; a rest
# beyond the end snaps onto the extension (N turns the nearest snap on) and 5 goes along it.
# Then the locator, inside LINE, offers the end and the quadrant as callouts; a click posts.
cat > "$out/snaps.scr" <<'EOF2'
LINE
0,0
10,0

CIRCLE
15,0
5
ZOOM
C
10,0
9
TQLINE
~9.98,0.01
~9.981,0.011
9.981,0.011
&2:78
~9.99,0.01
~13,0.02
~13.001,0.02
!5
!
LINE
20,20
'TQLOC
~10.01,0.01
10.3,0.2

EOF2
echo "\$ cadhost --load torqvane.arx --new Snaps --script snaps.scr --save snaps.dxf"
cadhost --load torqvane.arx --new Snaps --script "$out/snaps.scr" --save "$out/snaps.dxf" \
  --transcript "$out/snaps.txt" >/dev/null
grep -o '_none[^\n]*' "$out/snaps.txt" | sed 's/^/  posted by TQLOC into LINE: /'
"$python" - "$out/snaps.dxf" <<'EOF2'
import sys
try:
    import ezdxf
except ImportError:
    sys.exit(0)
print("snaps.dxf as ezdxf reads it (the tracked line 10,0 to 15,0; LINE ends on the snap point):")
for e in ezdxf.readfile(sys.argv[1]).modelspace().query("LINE"):
    print(f"  LINE   ({e.dxf.start.x:g}, {e.dxf.start.y:g}) to ({e.dxf.end.x:g}, {e.dxf.end.y:g})")
EOF2
