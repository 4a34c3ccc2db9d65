#!/usr/bin/env bash
# Demo: sysprobe, the installation diagnostics program, in a terminal
# Its window is the headless dialog model: each line below is what a user does (see
# platform/mfc/include/mfc/uiscript.h); "show" prints the window with its report tree, lines
# starting with "*" are what the program showed or started (message boxes, the shell).
# Typed at a terminal (no input redirected) the same commands run interactively.
set -euo pipefail
sysprobe <<'SCRIPT'
show
expand 1000 Torqvane
select 1000 Torqvane>Veldaris
tip 32781
click 32781
key Ctrl+F
set 1004 local_machine
click 1
show
key F1
click 32780
exit
SCRIPT
