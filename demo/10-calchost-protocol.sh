#!/usr/bin/env bash
# Demo: The protocol store: a protocol created, filled and dumped with calchost
# expect: DataFile=XavData|shaft.cbf
# expect: 1="  a value with blanks and a tab\tkept whole  "
# expect-file: tmp/DEMO1.cal
set -euo pipefail
calchost protocol erase DEMO1 2>/dev/null || true
echo "\$ calchost protocol new DEMO1"
calchost protocol new DEMO1
calchost protocol set DEMO1 Main DataFile "XavData|shaft.cbf"
calchost protocol set DEMO1 Globals Standard ISO
calchost protocol set DEMO1 Globals Unit mm
calchost protocol set DEMO1 Data E 210000
calchost protocol set DEMO1 DataUnits E MPa
calchost protocol set DEMO1 Acad ReCalc 0
calchost protocol set DEMO1 LOGS 1 "  a value with blanks and a tab	kept whole  "
echo "\$ calchost protocol get DEMO1 globals unit"
calchost protocol get DEMO1 globals unit
echo "\$ calchost protocol dump DEMO1"
calchost protocol dump DEMO1
calchost protocol export DEMO1 "$TORQVANE_ROOT/tmp/DEMO1.cal"
echo "(exported as $TORQVANE_ROOT/tmp/DEMO1.cal)"
