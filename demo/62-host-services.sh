#!/usr/bin/env bash
# Demo: An outside program finds the core's services by name (svcadapt)
# An outside program finds the core's services by name in the host's service dictionary
# (svcadapt.arx), reads the configuration and message files through them, maps a twisted viewport
# and types LINE into the command line
# expect: TQUTService: registered 1 found 1 class null accepted 1
# expect: kernel 7 getStandardName: host [ISO] core [ISO]
# expect:   67 scale 4.000000
# expect: Application "svcadapt.arx" cannot be unloaded.
# expect: sent LINE
# allow: ^kernel 43 findFile missing: host \[0 \] core \[0 \]$
# allow: ^msg load missing: -1$
# allow: ^msg misses: \[Msg no\. 71 not found\] \[Msg no\. 71 not found\] same buffer 1$
# allow: ^Application "svcadapt\.arx" cannot be unloaded\.$
# allow: ^; error: ARXUNLOAD failed: "svcadapt\.arx"$
set -euo pipefail
out="$TORQVANE_ROOT/drawings/hostservices"
modules="$TORQVANE_ROOT/../tests-bin"
mkdir -p "$out" "$TORQVANE_ROOT/drive_c/adapt" "$TORQVANE_ROOT/drive_c/Messages"
# The test program adaptclient.arx; message files for the message service; a drawing with two
# viewports written by ezdxf.
cp "$modules/adaptclient.arx" "$out/"
printf '# demo\nA messages\n1: "first"\n2: "second"\n' > "$TORQVANE_ROOT/drive_c/Messages/a.msg"
printf '# demo\nB messages\n1: "b first"\n' > "$TORQVANE_ROOT/drive_c/Messages/b.msg"
/usr/bin/python3 plugins/adapter/tests/viewports.py "$out/viewports.dxf"
cat > "$out/hostservices.scr" <<'EOF2'
; The services as the outside program finds them, the kernel's answers beside the core's, the
; message handles, the two viewports, an unload request (refused) and LINE typed by the program.
ACLOOKUP
ACKERNEL
ACMSG
ACVPORT
(arxunload "svcadapt.arx")
ACLINE
0,0
30,20

EOF2
echo "\$ cadhost --load adaptclient.arx --load torqvane.arx --open viewports.dxf --script hostservices.scr"
echo "  (the core loads svcadapt.arx from its module list)"
cadhost --load "$out/adaptclient.arx" --load "$TORQVANE_ROOT/bin/torqvane.arx" --open "$out/viewports.dxf" \
  --script "$out/hostservices.scr" --save "$out/hostservices.dxf" --transcript "$out/hostservices.txt" \
  | grep -v '^\[' | sed -n '/^Command: ACLOOKUP/,$p'
