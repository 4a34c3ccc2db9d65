#!/usr/bin/env bash
# Demo: The plug-ins' commands say what they refuse
# The plug-ins' commands say what they refuse: a circle marker of size nothing is asked again
# (under --strict too), TQEXPLODE counts what it cannot explode as the host's EXPLODE does, an
# anonymous block is not opened for editing, and TQABOUT's report into a missing folder fails the run
# expect: Value must be positive and nonzero.
# expect: The block *U1 is anonymous (as dynamic blocks are stored): it cannot be defined again under its name, so it is not edited in place.
# expect: 8 objects could not be exploded.
# expect: Cannot save "missing/about.txt": No such file or directory.
# allow: ^cadhost: saved the drawing as ".*/plugins-refusals/zero\.dxf"\.$
# allow: ^The block \*U1 is anonymous
# allow: ^8 objects could not be exploded\.$
# allow: ^Cannot save "missing/about\.txt": No such file or directory\.$
# allow: ^exit status 1$
# allow: ^\$ cadhost .*# Save into a folder that does not exist$
set -euo pipefail
out="$TORQVANE_ROOT/drawings/plugins-refusals"
here="$(cd "$(dirname "$0")/.." && pwd)"
mkdir -p "$out"

printf 'TQCAXIS\n15,10\n15,10\n15,13\n' > "$out/zero.scr"
echo "\$ cadhost --strict --load torqvane.arx --new Z --script zero.scr --save zero.dxf"
cadhost --strict --load torqvane.arx --new Z --script "$out/zero.scr" --save "$out/zero.dxf" |
  grep -E '^Size|positive|saved the drawing'

cat > "$out/anonymous.scr" <<'EOF2'
(entmake '((0 . "BLOCK") (2 . "*U") (70 . 1) (10 0.0 0.0 0.0)))
(entmake '((0 . "LINE") (10 0.0 0.0 0.0) (11 10.0 0.0 0.0)))
(entmake '((0 . "ENDBLK")))
(entmake '((0 . "INSERT") (2 . "*U1") (10 0.0 0.0 0.0)))
TQBLKEDIT
5,0
EOF2
echo "\$ cadhost --load torqvane.arx --new A --script anonymous.scr --save anonymous.dxf"
cadhost --load torqvane.arx --new A --script "$out/anonymous.scr" --save "$out/anonymous.dxf" | grep -E 'is anonymous'

if /usr/bin/python3 -c 'import ezdxf' 2>/dev/null; then
  /usr/bin/python3 "$here/common/tests/unknown_kinds_dxf.py" "$out/kinds.dxf" >/dev/null
  printf 'TQEXPLODE\nALL\n\n\n' > "$out/explode.scr"
  echo "\$ cadhost --load torqvane.arx --open kinds.dxf --script explode.scr --save exploded.dxf   # MULTILEADER, MESH, IMAGE, ... by ezdxf"
  cadhost --load torqvane.arx --open "$out/kinds.dxf" --script "$out/explode.scr" --save "$out/exploded.dxf" |
    grep -E 'could not be exploded'
fi

printf 'TQABOUT\n%%answer %s\n%%click 4\n%%click 2\n' "$out/missing/about.txt" > "$out/about.scr"
echo "\$ cadhost --load torqvane.arx --new B --script about.scr   # Save into a folder that does not exist"
status=0
cadhost --load torqvane.arx --new B --script "$out/about.scr" >/dev/null 2>"$out/about.err" || status=$?
sed "s|$out/||" "$out/about.err" | grep -E 'Cannot save'
echo "exit status $status"
