#!/usr/bin/env bash
# Demo: cadhost's signals and files
# A signal while a drawing is awaited from a FIFO ends the host at once; a closed output costs no
# drawing; a dialog line no dialog took is named and dropped; a new drawing has one name; a DXF
# file that starts with a byte order mark opens.
# expect: cadhost: ended by SIGTERM.
# expect: exit status 143
# expect: exit status 1, kept.dxf saved
# expect: is dropped.
# expect-file: drawings/signals/plain.dxf
# allow: ^exit status 143$
# allow: ^cadhost: the output could not be written: Broken pipe\.$
# allow: ^exit status 1, kept\.dxf saved$
set -euo pipefail
out="$TORQVANE_ROOT/drawings/signals"
rm -rf "$out"
mkdir -p "$out"
cd "$out"
printf 'LINE 0,0 10,5 \n' > line.scr
drawing=$'0\nSECTION\n2\nENTITIES\n0\nLINE\n8\n0\n10\n0\n20\n0\n11\n10\n21\n5\n0\nENDSEC\n0\nEOF\n'

echo "\$ cadhost --open piped.dxf --script line.scr    # SIGTERM while the drawing comes down a FIFO"
mkfifo piped.dxf
status=0
cadhost --open piped.dxf --script line.scr > read.out 2> read.err & host=$!
exec 3> piped.dxf
printf '%s' "${drawing:0:40}" >&3
kill -TERM "$host"
wait "$host" || status=$?   # the rest of the drawing is not waited for
exec 3>&-
rm piped.dxf  # a FIFO: no file a copy of the root could take
cat read.err
echo "exit status $status"
echo

echo "\$ cadhost --script line.scr --save kept.dxf     # standard output into a pipe nobody reads"
/usr/bin/python3 - <<'EOF2'
import os, subprocess
r, w = os.pipe()
os.close(r)  # the reader has gone
run = subprocess.run(["cadhost", "--script", "line.scr", "--save", "kept.dxf"], stdout=w,
                     stderr=subprocess.PIPE, text=True, restore_signals=True)
print(run.stderr.strip())
print("exit status %d, kept.dxf %s" % (run.returncode, "saved" if os.path.exists("kept.dxf") else "missing"))
EOF2
echo

echo "\$ cadhost --load torqvane.arx --new Start --script scale.scr   # a %select its dialog left"
cat > scale.scr <<'EOF2'
TQSETSCALE
%press OK
%select 1000 1:5
NEW B
TQSETSCALE
%press OK
(TQGetScale)
(getvar "DWGNAME")
EOF2
cadhost --load torqvane.arx --new Start --script scale.scr 2>&1 | grep -E 'dialog line|^[0-9]+[.][0-9]+$|^"'
echo

echo "\$ cadhost --open marked.dxf --save plain.dxf    # a DXF file that starts with a byte order mark"
printf '\xEF\xBB\xBF%s' "$drawing" > marked.dxf
cadhost --open marked.dxf --save plain.dxf | grep saved
