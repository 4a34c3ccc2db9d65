#!/usr/bin/env bash
# Demo: A plug-in opens the core's dialogs
# A plug-in opens the core's dialogs (list choice, drawing scale, key/value and attribute editors)
# and the drawing keeps the edited attributes
# expect: select: RTNORM index 2 text "Washer"
# expect: scale: 1 5
# expect: map: 1 "12.5" "4" ""
# expect:    | Part name | Gear shaft
# allow: ^Invalid input, try again\.$
# allow: \(%set 1001 abc makes "Invalid input"\):$
# expect-file: drawings/dialogs/dialogs.dxf
set -euo pipefail
out="$TORQVANE_ROOT/drawings/dialogs"
modules="$TORQVANE_ROOT/../tests-bin"
mkdir -p "$out"
cp "$modules/tqdialog.arx" core/tests/data/tqdialog.msg "$out/"
cat > "$out/dialogs.scr" <<'EOF2'
TQDSELECT
%show
%select 1000 Washer
%press OK
TQDSCALE
%set 1001 abc
%key Enter
%select 1000 1:5
%press OK
TQDMAP
%focus 1003
%key F2
%type 12.5
%key Enter
%show
%press OK
TQDBLOCK
TQDATTEDIT
20,0
%dblclick 1003 #0
%type Gear shaft
%key Enter
%show
%press OK
TQDPROGRESS
EOF2
echo "The script's lines, which the transcript below answers (%set 1001 abc makes \"Invalid input\"):"
sed 's/^/  /' "$out/dialogs.scr"
echo "\$ cadhost --load torqvane.arx --load tqdialog.arx --script dialogs.scr --save dialogs.dxf"
cadhost --load "$TORQVANE_ROOT/bin/torqvane.arx" --load "$out/tqdialog.arx" \
  --script "$out/dialogs.scr" --transcript "$out/dialogs.txt" --save "$out/dialogs.dxf" >/dev/null
sed -n '/TQDSELECT/,$p' "$out/dialogs.txt"
echo
echo "The attributes in dialogs.dxf:"
awk 'NR % 2 == 1 { code = $1; next } code == "0" { inside = ($0 == "ATTRIB") } inside && code == "1" { print "  " $0 }' \
  "$out/dialogs.dxf"
