#!/usr/bin/env bash
# Demo: The option toolbar's pictures
# The option toolbar's pictures: LINE's toolbar shows picture buttons decoded from two bitmaps
# beside option.mnu and from a slide and two metafiles inside the picture package optbar\line.pkg (a
# ZIP archive read through VuVEV.dll); each button is saved as drawn (PNG), and the slide's button
# adds a segment to the east
# expect:   button10006.png 24x24 from line.pkg|east.sld: colours 0000FF
# expect:   button10008.png 24x24 from line.pkg|west.emf: colours 800000 C00000
# allow: ^  Specify next point or \[Close/Undo\]: \*Cancel\*$
# allow: ^cadhost: the changes to [^ ]+ were not saved \(--save FILE\.dxf saves the drawing\)\.$
set -euo pipefail
out="$TORQVANE_ROOT/drawings/toolbarpictures"
mkdir -p "$out"
{
  echo "LINE"
  echo "0,0"
  echo "%window Line"
  for id in 10004 10005 10006 10007 10008; do echo "%picture $id $out/button$id.png"; done
  echo "%click 10006"
  echo "%window"
  echo "%window Line"
  echo "%click 10007"
  echo "%window"
  echo "^C"
} > "$out/pictures.scr"
echo "\$ unzip -l bin/optbar/line.pkg"
unzip -l "$TORQVANE_ROOT/bin/optbar/line.pkg" | awk 'NR > 3 && $4 ~ /\./ {print "  " $4 " (" $1 " bytes)"}'
echo "\$ cadhost --load torqvane.arx --new Pictures --script pictures.scr"
cadhost --load torqvane.arx --new Pictures --script "$out/pictures.scr" --transcript "$out/pictures.txt" >/dev/null
grep -E "^Specify next point" "$out/pictures.txt" | sed 's/^/  /'
echo "The buttons as drawn (24 x 24, the picture centred on the button face):"
/usr/bin/python3 - "$out" <<'EOF2'
import sys
from PIL import Image
names = {10004: "undo16.bmp", 10005: "close256.bmp", 10006: "line.pkg|east.sld", 10007: "line.pkg|north.wmf",
         10008: "line.pkg|west.emf"}
for n, name in names.items():
    im = Image.open(f"{sys.argv[1]}/button{n}.png").convert("RGB")
    colours = sorted({"%02X%02X%02X" % c for c in im.getdata()} - {"C0C0C0", "000000"})
    print(f"  button{n}.png {im.width}x{im.height} from {name}: colours {' '.join(colours)}")
EOF2
