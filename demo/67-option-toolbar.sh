#!/usr/bin/env bash
# Demo: The option toolbar optbar.arx: a keyword prompt shows one button per keyword beside the command line, a distance prompt shows option.mnu's GETDISTANCE section with the R10 preferred numbers of torqvane.cfg; each toolbar goes when its prompt is answered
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
(TQgetdist "\nWall thickness: " "GETDISTANCE")
%window Distance
%select 10000 6.3
%show
%window
6.3
EOF2
echo "\$ cadhost --load torqvane.arx --new Bar --script optionbar.scr"
cadhost --load torqvane.arx --new Bar --script "$out/optionbar.scr" --transcript "$out/optionbar.txt" >/dev/null
# The prompts and the toolbars as the command line and the window lines print them (the combo's
# list shortened to the chosen entry and its neighbours).
sed -n '/TQgetkwd/,$p' "$out/optionbar.txt" | grep -v '^\[windowcall' |
  awk '/^    (1|1.25|1.6|2|2.5|3.15|10|12.5|16|20|25|31.5|40|50|63|80|100)$/ {next} {print}'
