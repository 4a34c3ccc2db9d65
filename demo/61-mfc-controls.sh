#!/usr/bin/env bash
# Demo: A module's dialog with every control driven by "%" lines
# A module's dialog with every control driven by "%" lines, a modeless option window worked while
# LINE waits, window calls on handles and a popup menu with a submenu
# expect: [mfcprobe] grid Coarse
# expect: [mfcprobe] enabled: 0
# expect: [mfcprobe] menu chose 21
# expect: [mfcprobe] menu chose 11
# allow: ^cadhost: the changes to [^ ]+ were not saved \(--save FILE\.dxf saves the drawing\)\.$
set -euo pipefail
out="$TORQVANE_ROOT/drawings/mfc"
modules="$TORQVANE_ROOT/../tests-bin"
mkdir -p "$out"
cp "$modules/mfcprobe.arx" "$out/"
cp apps/cadhost/tests/golden/mfc/script.scr "$out/mfc.scr"
echo "\$ cadhost --load mfcprobe.arx --script mfc.scr"
cadhost --load "$out/mfcprobe.arx" --script "$out/mfc.scr" --transcript "$out/mfc.txt" >/dev/null
sed -n '/MFCBAR$/,/MFCHIDE/p' "$out/mfc.txt"
grep -E 'popupmenu|menu chose' "$out/mfc.txt" | head -4
