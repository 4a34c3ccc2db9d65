#!/usr/bin/env bash
# Demo: The bill-of-materials module itemroll.arx under the core
# The bill-of-materials module itemroll.arx under the core: its commands, a drawing with an old-
# format bill that asks once, and the module unloaded
# expect: TQCREATEBOM
# expect: Opened "old.dxf".
# expect: CONVBOM=
# expect:   ISO_BOM.dft: ISO 7573 item list, 6 columns: Item,Qty,Name,Designation or standard,Material,Mass (kg)
# allow: ^  \(at the end the module is unloaded: its command TQCREATEBOM is then unknown, as it should be\)$
# allow: ^Unknown command "TQCREATEBOM"\.  Type HELP for the list of commands\.$
# allow: ^cadhost: the changes to [^ ]+ were not saved \(--save FILE\.dxf saves the drawing\)\.$
set -euo pipefail
out="$TORQVANE_ROOT/drawings/itemroll"
mkdir -p "$out"
cp "$TORQVANE_ROOT/bin/torqvane.cfg" "$out/torqvane.cfg.saved"
restore() { cp "$out/torqvane.cfg.saved" "$TORQVANE_ROOT/bin/torqvane.cfg"; }
trap restore EXIT
# A drawing that holds the previous generation's dictionary of bills, written by ezdxf.
/usr/bin/python3 - "$out/old.dxf" <<'EOF2'
import sys
import ezdxf
doc = ezdxf.new()
doc.rootdict.add_new_dict("TQZELKOBOM")
doc.saveas(sys.argv[1])
EOF2
cat > "$out/itemroll.scr" <<EOF2
HELP
%answer No
OPEN
$out/old.dxf
(arxunload "itemroll.arx")
TQCREATEBOM
EOF2
echo "\$ cadhost --load torqvane.arx --script itemroll.scr   (the core loads itemroll.arx)"
echo "  (at the end the module is unloaded: its command TQCREATEBOM is then unknown, as it should be)"
status=0
cadhost --load "$TORQVANE_ROOT/bin/torqvane.arx" --script "$out/itemroll.scr" --transcript "$out/itemroll.txt" \
  > "$out/itemroll.out" || status=$?
sed -n '/^Command: HELP/,$p' "$out/itemroll.out" | grep -v '^\[progress'
[ "$status" -eq 0 ] || echo "(cadhost ended with status $status: a module of the core's list did not start)"
echo
echo "[BomVariables] CONVBOM after the answer No:"
grep '^CONVBOM' "$TORQVANE_ROOT/bin/torqvane.cfg"
echo
echo "List formats where the parts program's folder points (C:\\Rundholm\\Formats\\):"
for f in "$TORQVANE_ROOT"/drive_c/Rundholm/Formats/*.dft; do
  printf '  %s: %s, %s columns: %s\n' "$(basename "$f")" "$(sed -n 's/^Description=//p' "$f")" \
    "$(sed -n 's/^Columns=//p' "$f")" "$(sed -n '/^\[Heading\]/,/^\[/s/^Text=//p' "$f")"
done
