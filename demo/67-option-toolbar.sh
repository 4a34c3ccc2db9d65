#!/usr/bin/env bash
# Demo: The option toolbar optbar.arx
# The option toolbar optbar.arx: a keyword prompt shows one button per keyword beside the command
# line, a distance prompt shows option.mnu's GETDISTANCE section with the R10 preferred numbers of
# torqvane.cfg; LINE gets its toolbar by itself, whose combo boxes and buttons type into the running
# command, a distance measured with DIST from a double click lands in the box that asked for it,
# and a word typed on a toolbar is one answer
# expect: Wall thickness: 6.3
# expect:   line (21.651, 12.500) to (32.043, 18.500), length 12.000
# expect:   circle at (40.000, 0.000), radius 10.000
# expect:   line (100.000, 0.000) to (117.321, 10.000), length 20.000
# expect: "LINEDIRECTION"="30"
set -euo pipefail
out="$TORQVANE_ROOT/drawings/optionbar"
mkdir -p "$out"
cat > "$out/optionbar.scr" <<'EOF2'
; "%window TITLE" aims at the toolbar the running prompt shows; "%show" prints it.
(TQgetkwd "\nFinish [%s]: " "Bright/Matt/Brushed")
%window Options
%show
%window
Matt
; Choosing 6.3 in the distance list answers the prompt.
(TQgetdist "\nWall thickness: " "GETDISTANCE")
%window Distance
%show
%select 10000 6.3
%window
; LINE's toolbar comes by itself: direction 30 and length 25 chosen, then 12 typed into the
; length and sent; Close ends LINE.
LINE
0,0
%window Line
%select 10002 30
%select 10003 25
%window
%window Line
%set 10003 12
%char 10003 {Enter}
%window
%window Line
%click 10001
%window
; A double click in CIRCLE's radius measures it with DIST; Enter sends the distance.
CIRCLE
40,0
%window Circle
%mouse 10002 dblclk 4 4
%window
0,0
6,8
%window Circle
%show
%char 10002 {Enter}
%window
; A double click in LINE's length box measures from 100,20 back to the line's start 100,0 with
; DIST; the toolbar that comes back for LINE shows 20 in the box, and Enter sends it: a segment
; 20 long in the chosen direction 30.
LINE
100,0
%window Line
%mouse 10003 dblclk 4 4
%window
100,20
100,0
%window Line
%char 10003 {Enter}
%window

; A word typed on the toolbar goes to the command line as one answer.
(TQgetkwd "\nFinish [%s]: " "Bright/Matt/Brushed")
%window Options
%char 0 Brushed{Enter}
%window
EOF2
echo "\$ cadhost --load torqvane.arx --new Bar --script optionbar.scr --save bar.dxf"
cadhost --load torqvane.arx --new Bar --script "$out/optionbar.scr" --transcript "$out/optionbar.txt" \
  --save "$out/bar.dxf" >/dev/null
# The prompts and the toolbars as the command line and the window lines print them (each
# combo box's list shortened to its chosen entry).
sed -n '/TQgetkwd/,$p' "$out/optionbar.txt" | grep -v '^\[windowcall' | awk '/^    [0-9.]+$/ {next} {print}'
echo "What LINE and CIRCLE drew (bar.dxf):"
/usr/bin/python3 - "$out/bar.dxf" <<'EOF3'
import sys, ezdxf
msp = ezdxf.readfile(sys.argv[1]).modelspace()
for line in msp.query("LINE"):
    s, e = line.dxf.start, line.dxf.end
    print(f"  line ({s.x:.3f}, {s.y:.3f}) to ({e.x:.3f}, {e.y:.3f}), length {s.distance(e):.3f}")
for circle in msp.query("CIRCLE"):
    c = circle.dxf.center
    print(f"  circle at ({c.x:.3f}, {c.y:.3f}), radius {circle.dxf.radius:.3f}")
EOF3
echo "Remembered in registry/HKCU.reg:"
tr -d '\r' < "$TORQVANE_ROOT/registry/HKCU.reg" | awk '/^\[/ {on = /OptionMenu\\LINE\]$/} on && NF'
