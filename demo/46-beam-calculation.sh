#!/usr/bin/env bash
# Demo: The beam program: a two-element beam on three supports
# The beam program: a two-element beam on three supports (one clamped) calculated by the calculation
# host without a user, then its benchmark calchost starts beam on the protocol BEAMDEMO and sends
# 1010 (load, calculate, text report, results into the protocol) and 1003 (exit). Shear compliance
# is dropped on every element as soon as one support is clamped, as here.
# expect:     1033.7,     220.9,      0.00,      0.00,    400.0
# expect:      622.2,     -65.4,    -76.07,     17.44,      0.0
# expect: Largest deflection = 52.402378 µm
# expect: Mass = 41.9 kg
# expect: Torsion stress unavailable: an element carrying torque has no torsion section modulus (Wk).
# expect: BM_
# allow: ^beam: Torsion stress unavailable: an element carrying torque has no torsion section modulus \(Wk\)\.$
set -euo pipefail
tmp="$TORQVANE_ROOT/tmp"
mkdir -p "$tmp"
calchost protocol erase BEAMDEMO 2>/dev/null || true
calchost protocol new BEAMDEMO >/dev/null
# Element 1: IPE 200 (data/data/ipe.cbf; Wk = Jk / tf), 1200 mm; element 2: the default
# 60 x 40 bar, 800 mm.
# Supports at 0 (axial), 1200 and clamped at 2000; loads: 2 kN down and 0.5 kN sideways with a
# torque at 600, a line load of 1.5 N/mm over element 2 with the balancing torque and an axial
# force at its end.
cp "$(dirname "$0")/beamdemo.txt" "$tmp/beamdemo.txt"
calchost protocol import --replace BEAMDEMO "$tmp/beamdemo.txt"
for key in "#xavCount 2" "#xavAct 1" "#xavnSupports 3" "#xavnForces 3"; do
  calchost protocol set BEAMDEMO Data $key
done

echo "\$ calchost run beam BEAMDEMO --send 1010 --send 1003"
calchost run beam BEAMDEMO --send 1010 --send 1003 | sed -n '1,6p'
echo "(text report of message 1010: $tmp/CalcProt.txt)"
cat "$tmp/CalcProt.txt"
echo
echo "Results in the protocol:"
for key in PF0_0 PF0_1 PF0_2 PM0_2 PF1_2 PM1_2 PF2_0 YF0_0 SigmaMax TkMax Twist MaxDeflection mass Ready; do
  printf '  %-14s %s\n' "$key" "$(calchost protocol get BEAMDEMO Data "$key")"
done
echo "  OutputVars     $(calchost protocol get BEAMDEMO Globals OutputVars | cut -c1-90)..."
echo
echo "Start-up log (appended at every start, in the user's temporary folder):"
tail -n 2 "$tmp/BeamStart.log"

# Element 2 as a measured cross-section: no torsion modulus. The torque acts on it, so the
# torsion stress is reported unavailable instead of a value.
calchost protocol erase BEAMMEASURED 2>/dev/null || true
calchost protocol new BEAMMEASURED >/dev/null
calchost protocol import --replace BEAMMEASURED "$tmp/beamdemo.txt"
for key in "#xavCount 2" "#xavAct 1" "#xavnSupports 3" "#xavnForces 3" "Wk_2 0"; do
  calchost protocol set BEAMMEASURED Data $key
done
echo
echo "\$ calchost run beam BEAMMEASURED --send 1010 --send 1003   (element 2 without Wk)"
calchost run beam BEAMMEASURED --send 1010 --send 1003 >/dev/null
grep -ai "torsion stress" "$tmp/CalcProt.txt"

# The standard sections the beam offers (the shared database's section-type menu, data files of data/).
echo
echo "Section types offered ($TORQVANE_ROOT/bin/CBF/MENU.EN.ISO):"
sed -n '/^\[PROFIL\]/,$p' "$TORQVANE_ROOT/bin/CBF/MENU.EN.ISO" | tail -n +2 | sed 's/^/  /'
echo "IPE 200 in data/ipe.cbf (published values; Wk, Beta and the mass by formula):"
grep -E '^(Name  |"IPE 200")' "$TORQVANE_ROOT/data/ipe.cbf" | sed 's/^/  /'
grep -E '^(Wk|Avz|Beta) ' "$TORQVANE_ROOT/data/ipe.cbf" | grep ' = [A-Z]' | sed 's/^/  /'

bench="$(dirname "$TORQVANE_ROOT")/bench-bin/beam_bench"
echo
echo "\$ beam_bench"
"$bench" --benchmark_min_time=0.05 2>/dev/null | grep -E '^(Benchmark|BM_)'
