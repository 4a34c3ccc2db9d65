#!/usr/bin/env bash
# Demo: The material database editor (matdbedit)
# The material database editor (matdbedit): steels imported from an SQLite database and from a dBase
# file into new material tables, which the selection window then offers matdbedit opens the
# installation's material database in the editor window; a UI script is its user. The outside
# databases are made here: structural steels (EN 10025-2) in an SQLite file and quenched and
# tempered steels (EN ISO 683-1/-2, +QT) in a dBase III file, with the values and sources of
# bin/Mat/README.txt. The user's files are opened read-only and stay unchanged.
# expect:   Structural            5 rows  Structural steels (SQLite)
# expect:   QTSteels              4 rows  Quenched and tempered steels (dBase)
# expect:   RE         900
# expect: (the source files are unchanged)
# expect-file: bin/Mat/Structural.tb
# expect-file: bin/Mat/QTSteels.tb
set -euo pipefail
tmp="$TORQVANE_ROOT/tmp/matimport"
rm -rf "$tmp"
mkdir -p "$tmp"
python3 - "$tmp" <<'EOF'
import sqlite3, struct, sys, os
folder = sys.argv[1]
db = sqlite3.connect(os.path.join(folder, "structural.db"))
db.execute("CREATE TABLE steel(Material TEXT, Standard TEXT, E INTEGER, G INTEGER, ro INTEGER, Re INTEGER, Rm INTEGER)")
db.executemany("INSERT INTO steel VALUES(?,?,?,?,?,?,?)", [
    ("S235JR", "EN 10025-2", 210000, 81000, 7850, 235, 360),
    ("S275JR", "EN 10025-2", 210000, 81000, 7850, 275, 410),
    ("S355J2", "EN 10025-2", 210000, 81000, 7850, 355, 470),
    ("E295", "EN 10025-2", 210000, 81000, 7850, 295, 470),
    ("E335", "EN 10025-2", 210000, 81000, 7850, 335, 570)])
db.commit()
db.close()
# dBase III: header, field descriptors, 0x0D, records (deletion mark first), 0x1A.
fields = [("MATERIAL", "C", 10), ("STANDARD", "C", 12), ("E", "N", 7), ("G", "N", 6), ("RO", "N", 5),
          ("RE", "N", 4), ("RM", "N", 5)]
rows = [("C35", "EN ISO 683-1", 210000, 81000, 7850, 430, 630),
        ("C45", "EN ISO 683-1", 210000, 81000, 7850, 490, 700),
        ("34CrMo4", "EN ISO 683-2", 210000, 81000, 7850, 800, 1000),
        ("42CrMo4", "EN ISO 683-2", 210000, 81000, 7850, 900, 1100)]
length = 1 + sum(f[2] for f in fields)
header = struct.pack("<B3BIHH20x", 3, 126, 12, 12, len(rows), 32 + 32 * len(fields) + 1, length)
for name, kind, size in fields:
    header += struct.pack("<11sc4xBB14x", name.encode(), kind.encode(), size, 0)
header += b"\r"
body = b""
for row in rows:
    body += b" " + b"".join((str(v).ljust(s) if k == "C" else str(v).rjust(s)).encode()
                            for v, (_, k, s) in zip(row, fields))
open(os.path.join(folder, "QTSTEEL.DBF"), "wb").write(header + body + b"\x1a")
EOF
sum_before=$(cat "$tmp/structural.db" "$tmp/QTSTEEL.DBF" | cksum)
mat="$TORQVANE_ROOT/bin/Mat"
rm -f "$mat/Structural.tb" "$mat/QTSteels.tb"

cat > "$tmp/import.script" <<EOS
click frmMatEditor.mnuDataImportDatabase
file $tmp/structural.db
click frmMatImportFromDB.cmdImport
select frmMatImportTable.cboSelTable steel
click frmMatImportTable.cmdOK
set frmMatTableDef.txtDescription Structural steels (SQLite)
file $mat/Structural.tb
click frmMatTableDef.cmdOK
click frmMatEditor.mnuDataImportDatabase
select frmMatImportFromDB.cboDBType 1
file $tmp/QTSTEEL.DBF
click frmMatImportFromDB.cmdImport
set frmMatTableDef.txtDescription Quenched and tempered steels (dBase)
file $mat/QTSteels.tb
click frmMatTableDef.cmdOK
expect frmMatEditor.grdTable.Rows 5
close frmMatEditor
EOS
echo "\$ TORQVANE_UI_SCRIPT=import.script matdbedit"
sed 's/^/    /' "$tmp/import.script"
TORQVANE_UI_SCRIPT="$tmp/import.script" matdbedit
echo
echo "The new table file Structural.tb (first lines):"
head -n 22 "$mat/Structural.tb" | tr -d '\r' | sed 's/^/    /'
[ "$(cat "$tmp/structural.db" "$tmp/QTSTEEL.DBF" | cksum)" = "$sum_before" ] && echo "(the source files are unchanged)"

# The selection window offers the imported steels: 42CrMo4 is the fourth row; take it.
cat > "$tmp/choose.script" <<'EOS'
cell frmMatSelect.grdTable 4 1
key frmMatSelect.grdTable {ENTER}
EOS
echo
echo "\$ TORQVANE_UI_SCRIPT=choose.script matlist --choose QTSteels"
sed 's/^/    /' "$tmp/choose.script"
TORQVANE_UI_SCRIPT="$tmp/choose.script" matlist --choose QTSteels
