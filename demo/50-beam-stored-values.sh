#!/usr/bin/env bash
# Demo: A stored beam is calculated from its own values
# A stored beam is calculated from the section values it holds (a 1000 mm bar of 40 x 60 mm, 1 kN
# in the middle: by hand 0.137787 mm and 10.42 N/mm²) and the protocol keeps them; the same beam
# without Jx_1, or with a load written "1,000", is refused naming the key.
# expect:   MaxDeflection  137.786591 µm   (by hand F·L³/(48·E·J) = 137.787 µm)
# expect:   SigmaMax       10.4 N/mm²   (by hand F·L/(4·Wx) = 10.42 N/mm²)
# expect: [Data] Jx_1 = (missing) (expected the stored element's value)
# expect: [Data] ZF0_0 = 1,000 ("," may group thousands here
# allow: ^beam: the report .*/tmp/CalcProt\.txt was not written: the calculation of REFUSEDBEAM was refused
# allow: ^beam: REFUSEDBEAM: The calculation cannot be loaded from the protocol: \[Data\] (Jx_1|ZF0_0) = 
# allow: ^status 3$
set -euo pipefail
tmp="$TORQVANE_ROOT/tmp"
mkdir -p "$tmp"
cat > "$tmp/stored-beam.txt" <<'EOF2'
[Globals]
Unit=mm
[Object]
Object=RUDO
[Data]
"#xavCount"=1
"#xavAct"=1
L_1=1000
mat_1=User defined
E_1=210000
G_1=81000
ro_1=7850
Beta_1=1.2
S_1=2400
Wx_1=24000
Wy_1=16000
Jx_1=720000
Jy_1=320000
Wk_1=19968
Jk_1=541440
ChkRo=0
ChkBeta=0
"#xavnSupports"=2
PShaftID_0=1
PXrel_0=0
axial_0=1
PShaftID_1=1
PXrel_1=1000
"#xavnForces"=1
ZShaftID_0=1
ZXrel_0=500
ZF0_0=1000
EOF2
calchost protocol erase STORED 2>/dev/null || true
calchost protocol import STORED "$tmp/stored-beam.txt"
echo "\$ calchost run beam STORED --quiet --send 1010 --send 1003"
calchost run beam STORED --quiet --send 1010 --send 1003 >/dev/null
echo "  MaxDeflection  $(calchost protocol get STORED Data MaxDeflection) µm   (by hand F·L³/(48·E·J) = 137.787 µm)"
echo "  SigmaMax       $(calchost protocol get STORED Data SigmaMax) N/mm²   (by hand F·L/(4·Wx) = 10.42 N/mm²)"
echo "  kept: Wx_1 $(calchost protocol get STORED Data Wx_1), Jx_1 $(calchost protocol get STORED Data Jx_1)"

for change in "Jx_1 delete" "ZF0_0 1,000"; do
  set -- $change
  calchost protocol erase REFUSEDBEAM 2>/dev/null || true
  calchost protocol import REFUSEDBEAM "$tmp/stored-beam.txt"
  if [ "$2" = delete ]; then
    calchost protocol erase REFUSEDBEAM Data "$1"
  else
    calchost protocol set REFUSEDBEAM Data "$1" "$2"
  fi
  echo
  echo "\$ calchost run beam REFUSEDBEAM --quiet --send 1010 --send 1003   ($1 ${2/delete/missing})"
  set +e
  calchost run beam REFUSEDBEAM --quiet --send 1010 --send 1003 2>&1 | grep -E '^beam:' | head -n 2
  echo "status ${PIPESTATUS[0]}"
  set -e
done
