#!/usr/bin/env bash
# Demo: Protocols the shaft and beam programs refuse in a host's run
# Protocols the shaft and beam programs refuse in a host's run: the stored values stay, DDErrCode 0,
# the reason on standard error, exit code 1 A host hands rotacalc a shaft whose modulus overflows
# (1e999) and beam a beam whose load stands beyond its element. Neither is loaded nor saved; then
# the same shaft with thirds of a metre, saved and calculated again.
# expect: [Data] E = 1e999 (not a finite number)
# expect: status 3; stored SigmaMax still 77
# expect:   SigmaMax  19.5
# expect: [Data] ZXrel_0 = 1500 (expected 0 - 1000)
# expect: status 3; stored ZXrel_0 still 1500
# allow: ^(rotacalc|beam): the report .*/tmp/CalcProt\.txt was not written: the calculation of (REFUSED|REFUSEDBEAM) was refused
# allow: ^rotacalc: REFUSED: The calculation cannot be loaded from the protocol: \[Data\] E = 1e999 \(not a finite number\)$
# allow: ^beam: REFUSEDBEAM: The calculation cannot be loaded from the protocol: \[Data\] ZXrel_0 = 1500 \(expected 0 - 1000\)$
# allow: ^exit code: 1$
# allow: ^calchost: (rotacalc|beam) failed: exit code 1$
# allow: ^status 3; stored (SigmaMax still 77|ZXrel_0 still 1500)$
set -euo pipefail
tmp="$TORQVANE_ROOT/tmp"
mkdir -p "$tmp"
cat > "$tmp/refused-shaft.txt" <<'EOF2'
[Globals]
Unit=mm
Standard=ISO

[Main]
DataFile=ROTACALC|shaft.cbf

[Data]
"#xavCount"=2
"#xavType_1"=1
"#xavType_2"=1
d_1=50
l_1=500
d_2=50
l_2=500
E=1e999
"#xavnSupports"=2
PShaftID_0=1
PXrel_0=0
PShaftID_1=2
PXrel_1=500
"#xavnForces"=1
ZShaftID_0=2
ZXrel_0=0
ZF0_0=1000
SigmaMax=77
EOF2
calchost protocol erase REFUSED 2>/dev/null || true
calchost protocol import REFUSED "$tmp/refused-shaft.txt"
echo "\$ calchost run rotacalc REFUSED --quiet --send 1010 --send 1003   (E = 1e999)"
set +e
calchost run rotacalc REFUSED --quiet --send 1010 --send 1003 2>&1 | grep -E '^(rotacalc|calchost: rotacalc|exit code|DDErrCode)'
echo "status ${PIPESTATUS[0]}; stored SigmaMax still $(calchost protocol get REFUSED Data SigmaMax)"
set -e

calchost protocol set REFUSED Data E 210000
calchost protocol set REFUSED Data l_1 333.3333333333333
calchost protocol set REFUSED Data l_2 666.6666666666667
calchost protocol set REFUSED Data PXrel_1 666.6666666666667
echo
echo "\$ calchost run rotacalc REFUSED --quiet --send 1010 --send 1010 --send 1003   (a third and two thirds)"
calchost run rotacalc REFUSED --quiet --send 1010 --send 1010 --send 1003 | grep -E '^(exit code|DDErrCode):'
for key in l_1 PXrel_1 PF0_0 SigmaMax; do
  printf '  %-9s %s\n' "$key" "$(calchost protocol get REFUSED Data "$key")"
done
echo "  DataFile  $(calchost protocol get REFUSED Main DataFile)"
echo "(saved twice; the saved thirds calculate again:)"
calchost run rotacalc REFUSED --quiet --send 1010 --send 1003 | grep -E '^(exit code|DDErrCode):'
echo "  SigmaMax  $(calchost protocol get REFUSED Data SigmaMax)"

cat > "$tmp/refused-beam.txt" <<'EOF2'
[Globals]
Unit=mm

[Main]
DataFile=RUDO

[Data]
"#xavCount"=1
L_1=1000
E_1=210000
G_1=81000
S_1=2400
Wx_1=24000
Wy_1=16000
Jx_1=720000
Jy_1=320000
"#xavnSupports"=2
PShaftID_0=1
PXrel_0=0
axial_0=1
PShaftID_1=1
PXrel_1=1000
"#xavnForces"=1
ZShaftID_0=1
ZXrel_0=1500
ZF0_0=1000
EOF2
calchost protocol erase REFUSEDBEAM 2>/dev/null || true
calchost protocol import REFUSEDBEAM "$tmp/refused-beam.txt"
echo
echo "\$ calchost run beam REFUSEDBEAM --quiet --send 1010 --send 1003   (load at 1500 on 1000 mm)"
set +e
calchost run beam REFUSEDBEAM --quiet --send 1010 --send 1003 2>&1 | grep -E '^(beam|calchost: beam|exit code|DDErrCode)'
echo "status ${PIPESTATUS[0]}; stored ZXrel_0 still $(calchost protocol get REFUSEDBEAM Data ZXrel_0)"
set -e
