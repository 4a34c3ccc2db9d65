#!/usr/bin/env bash
# Demo: The beam program's main window driven by a UI script
# The beam program's main window driven by a UI script: the Result tab's summary, the deflection
# graph as a picture and its points as a .dat file The beam of the calculation demonstration (46),
# stored at the Advanced level, opens the main window. Reaching the Result tab from the Beam tab
# calculates; the deflection tab draws the graph over the beam's reference lines with the cursor on
# the largest deflection; Save writes the graph's points, one line per result point (ndx + 1 lines).
# expect:   Largest deflection = 52.402378 µm
# expect:   Largest torsion stress = 18.3 MPa
# expect:   Mass = 41.9 kg
# expect-file: tmp/beam_deflection.png
# expect-file: tmp/beam_picture.png
# expect-file: tmp/beam_deflection.dat
set -euo pipefail
tmp="$TORQVANE_ROOT/tmp"
mkdir -p "$tmp"
calchost protocol erase BEAMWIN 2>/dev/null || true
calchost protocol new BEAMWIN >/dev/null
calchost protocol import --replace BEAMWIN "$(dirname "$0")/beamdemo.txt"
for key in "Data #xavCount 2" "Data #xavAct 1" "Data #xavnSupports 3" "Data #xavnForces 3" "Data Ready 0" \
           "Calc WizardMode 2"; do
  calchost protocol set BEAMWIN $key
done
rm -f "$tmp/beam_deflection.png" "$tmp/beam_picture.png" "$tmp/beam_deflection.dat" "$tmp/BeamRecord.txt"
cat > "$tmp/beamwindow.ui" <<EOS
tab frmMain.TabStrip1 3
click frmMain.miRecord
tab frmMain.TabStrip1 7
save-picture frmMain.PictureGraf $tmp/beam_deflection.png
tab frmMain.TabStrip1 2
save-picture frmMain.PictureBeam $tmp/beam_picture.png
tab frmMain.TabStrip1 7
file $tmp/beam_deflection.dat
click frmMain.cmdSaveGraf
click frmMain.miExit
EOS
echo "UI script ($tmp/beamwindow.ui):"
sed 's/^/  /' "$tmp/beamwindow.ui"
echo "\$ calchost run beam BEAMWIN   (TORQVANE_UI_SCRIPT=$tmp/beamwindow.ui)"
TORQVANE_UI_SCRIPT="$tmp/beamwindow.ui" calchost run beam BEAMWIN > "$tmp/beamwindow.out"
grep -E '^(calchost: (started|login)|exit code)' "$tmp/beamwindow.out"
echo "The Result tab's summary (recorded to $tmp/BeamRecord.txt):"
tr -d '\r' < "$tmp/BeamRecord.txt" | sed 's/^/  /'
echo
echo "Deflection graph: $tmp/beam_deflection.png; the beam on the Input tab: $tmp/beam_picture.png"
echo "Graph points ($tmp/beam_deflection.dat): $(grep -c '' "$tmp/beam_deflection.dat") lines for ndx = 600, from"
head -n 3 "$tmp/beam_deflection.dat" | tr -d '\r' | sed 's/^/  /'
