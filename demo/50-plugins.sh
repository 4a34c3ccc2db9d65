#!/usr/bin/env bash
# Demo: The CAD host loads the core plug-in torqvane.arx
# The CAD host loads the core plug-in torqvane.arx; AutoLISP reads numbered messages through its
# message service
# expect: Torqvane 3.1 (Jan 23 2004)
# expect: Menu group Solidlink loaded.
# expect: "Texts live in \"message files\", one per module."
# expect: "Msg no. 3 not found"
# allow: ^"Msg no\. 3 not found"$
# allow: ^cadhost: the changes to [^ ]+ were not saved \(--save FILE\.dxf saves the drawing\)\.$
set -euo pipefail
out="$TORQVANE_ROOT/tmp/plugins"
mkdir -p "$out"
cat > "$out/greetings.msg" <<'EOF2'
# Messages of a small AutoLISP program (number: "text").
greetings
1: "Good morning"
2: "Texts live in \"message files\", one per module."
EOF2
cat > "$out/plugins.scr" <<EOF2
; The core's own message file (handle 0), then a message file of an AutoLISP program.
(TQmsg 91 0)
(setq h (TQmsgload "$out/greetings.msg"))
(princ (TQmsg 1 h))
(princ (TQmsg 2 h))
(TQmsg 3 h)
EOF2
echo "\$ cadhost --load torqvane.arx --script plugins.scr   (message 3 is missing from the file on purpose)"
cadhost --load torqvane.arx --script "$out/plugins.scr" --transcript "$out/plugins.txt"
