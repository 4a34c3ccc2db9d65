#!/usr/bin/env bash
# Demo: The core starts its configuration kernel
# The core starts its configuration kernel: standard, scale and settings of a drawing survive a save
# and a second session
# expect: ("ZELKO_ISO" "ISO3098B" 3.5 2.5 2.0)
# expect: (2.0 0.5 7.0)
# expect: Standard DIN, scale 2.0000, detail scale 2.0000
# expect: ("ZELKO_DIN" 44 1)
# expect-file: drawings/part.dxf
# allow: ^cadhost: the changes to [^ ]+ were not saved \(--save FILE\.dxf saves the drawing\)\.$
set -euo pipefail
out="$TORQVANE_ROOT/drawings"
mkdir -p "$out"
cat > "$out/kernel-new.scr" <<'EOF2'
; A new drawing gets the configuration (bin/torqvane.cfg): the standard ISO, its dimension style
; ZELKO_ISO with the ISO 129-1 sizes, the ISO 3098 text style.
(TQStdName)
(list (getvar "DIMSTYLE") (getvar "TEXTSTYLE") (getvar "DIMTXT") (getvar "DIMASZ") (getvar "DIMEXE"))
; The drawing scale 1:2: dimension scale, linetype scale, text height follow.
(TQSetScale 2)
(list (TQGetScale) (getvar "LTSCALE") (getvar "TEXTSIZE"))
(c:TQINFO)
; The drawing switches to DIN; the installation's configuration stays ISO.
(TQwpps "General" "Default" "DIN")
(TQgpps "General" "Default")
(TQgpps "General" "Default" (TQfindfile "torqvane.cfg"))
TQCFG
EOF2
cat > "$out/kernel-reopen.scr" <<'EOF2'
; A second session opens the saved drawing: it brings its standard DIN and its scale.
(TQStdName)
(list (getvar "DIMSTYLE") (getvar "DIMDSEP") (getvar "USERI1"))
(list (TQGetScale) (getvar "LTSCALE") (getvar "TEXTSIZE"))
(c:TQINFO)
TQCFG
EOF2
echo "\$ cadhost --load torqvane.arx --new Part --script kernel-new.scr --save part.dxf"
cadhost --load torqvane.arx --new Part --script "$out/kernel-new.scr" --save "$out/part.dxf" \
  --transcript "$out/kernel-new.txt"
echo
echo "\$ cadhost --load torqvane.arx --open part.dxf --script kernel-reopen.scr"
cadhost --load torqvane.arx --open "$out/part.dxf" --script "$out/kernel-reopen.scr" \
  --transcript "$out/kernel-reopen.txt"
echo
echo "The drawing's copy of the configuration in part.dxf (ZELKO data of layer \"0\"):"
grep -A12 '^ZELKO$' "$out/part.dxf" | grep -A1 '^1000$' | grep -v '^1000$\|^--$' | head -4
