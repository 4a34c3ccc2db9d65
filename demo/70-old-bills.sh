#!/usr/bin/env bash
# Demo: The previous product line carried over
# The previous product line carried over: an old drawing (lists in model and paper space, balloon
# groups) written by the test module oldbills.arx; a start with the older installation in the
# registry merges its configuration once; the drawing's lists become bills with balloons and a list
# format file; ezdxf audits both drawings
# expect: The bills of materials of the previous format were converted.
# expect:   BOMDEF.dft: Convert_Main.ISO, columns POS,NAME,QTY, sources 3,2,4
# expect:   TQPITEMROLLDICTIONARY 1
# expect:   leaders 2
# expect:   ZELKPP groups 0
set -euo pipefail
out="$TORQVANE_ROOT/drawings/oldbills"
modules="$TORQVANE_ROOT/../tests-bin"
here="$(cd "$(dirname "$0")/.." && pwd)"
formats="$TORQVANE_ROOT/drive_c/Rundholm/Formats"
mkdir -p "$out" "$TORQVANE_ROOT/drive_c/Zelko" "$TORQVANE_ROOT/registry"
cp "$TORQVANE_ROOT/bin/torqvane.cfg" "$out/torqvane.cfg.saved"
[ -e "$TORQVANE_ROOT/registry/HKCU.reg" ] && cp "$TORQVANE_ROOT/registry/HKCU.reg" "$out/HKCU.reg.saved"
ls "$formats" > "$out/formats.before"
restore() {
  cp "$out/torqvane.cfg.saved" "$TORQVANE_ROOT/bin/torqvane.cfg"
  if [ -e "$out/HKCU.reg.saved" ]; then cp "$out/HKCU.reg.saved" "$TORQVANE_ROOT/registry/HKCU.reg"
  else rm -f "$TORQVANE_ROOT/registry/HKCU.reg"; fi
  for f in "$formats"/*; do grep -qx "$(basename "$f")" "$out/formats.before" || mv "$f" "$out/"; done
}
trap restore EXIT

echo "\$ cadhost --load oldbills.arx --new OLD --script OLDBILLS --save old.dxf   (a host of its own)"
printf 'OLDBILLS\n' > "$out/old.scr"
cadhost --load "$modules/oldbills.arx" --new OLD --script "$out/old.scr" --save "$out/old.dxf" \
  | grep '^\[oldbills\]'

# The older installation: its configuration file, named in the current user's registry.
cat > "$TORQVANE_ROOT/drive_c/Zelko/zelko.ini" <<'EOF2'
[BomAttribs]
NAME=NAME,PARTNAME
MATERIAL=MAT
[BomAttribsPrompt]
MATERIAL=Material
[BomKey]
Key1=NAME
[BomStructName.ISO]
Main=Main list
[Main.ISO]
POS=BOMPOSITION,,Item,1,4,10,0,2,2
NAME=NAME,PARTNAME,Name,2,20,60,0,0,0
QTY=QTY,,Qty,3,5,15,0,1,1
EOF2
printf 'REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software\\Dulmo\\Zelko6.3]\r\n"CfgName"="C:\\\\Zelko\\\\zelko.ini"\r\n' \
  >> "$TORQVANE_ROOT/registry/HKCU.reg"

printf 'ITEMROLLCONVERT\n' > "$out/yes.scr"
echo
echo "\$ cadhost --load torqvane.arx --load fakeparts.arx --open old.dxf --script yes.scr --save new.dxf"
echo "  (both questions take their default, Yes; ITEMROLLCONVERT then finds nothing left)"
cadhost --load "$TORQVANE_ROOT/bin/torqvane.arx" --load "$modules/fakeparts.arx" --open "$out/old.dxf" \
  --script "$out/yes.scr" --save "$out/new.dxf" --transcript "$out/new.txt" \
  | grep -E '^\(answered |previous format|list-format|row\(s\)|^Command: ITEMROLLCONVERT' | cut -c1-160
echo
echo "The active configuration afterwards:"
awk '/^\[/{s=$0} /^(CONVINIFILE|BOM[0-9]+)=/{print "  " s " " $0}' "$TORQVANE_ROOT/bin/torqvane.cfg"
echo
echo "List format made from the drawing's old list (in the parts program's folder):"
# (a format file has Windows line ends)
for f in "$formats"/BOMDEF*.dft; do
  printf '  %s: %s, columns %s, sources %s\n' "$(basename "$f")" "$(sed -n 's/^ConvertString=//p' "$f" | tr -d '\r')" \
    "$(sed -n '/^\[Heading\]/,/^\[/s/^ColumnNames=//p' "$f" | tr -d '\r')" "$(sed -n 's/^SourceType=//p' "$f" | tr -d '\r')"
done
echo
for d in old new; do
  echo "What ezdxf finds in $d.dxf:"
  /usr/bin/python3 "$here/plugins/partslist/tests/check_oldlists.py" "$out/$d.dxf" | sed 's/^/  /'
done
