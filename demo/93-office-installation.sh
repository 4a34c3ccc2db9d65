#!/usr/bin/env bash
# Demo: One installation for an office: closed outputs, message boxes, shared folders
# One installation for an office. A run started with its standard output closed (as a service
# manager may start it) says why it cannot run instead of writing into a file it opened; a user at
# the beam program's material window sees its question and the answer on standard error; and a
# folder the programs make in the root takes its group's bits from the umask (002 here); protocols/ is
# sticky, so that no user renames or removes another's protocol
# expect: status 1
# expect: material of element 1 now: S275JR
# expect: protocols/ made with mode 1775
# allow: ^calchost: cannot write the standard output: Bad file descriptor$
# allow: ^status 1$
set -euo pipefail
source "$(dirname "$0")/calc-setup.bash"
keep_user_registry office
calchost protocol erase OFFICE 2>/dev/null || true
echo "\$ calchost run rotacalc OFFICE --create --send 1010 --send 1003 >&-"
set +e
calchost run rotacalc OFFICE --create --send 1010 --send 1003 >&-
echo "status $?"
set -e

cat > "$tmp/office.ui" <<'EOF2'
click frmWizard.OptionWiz(2)
click frmWizard.cmdNav(3)
tab frmMain.TabStrip1 1
select frmMain.cboSections 0
click frmMain.cmdSelMat
cell frmMatSelect.grdTable 2 1
answer Yes
close frmMatSelect
click frmMain.cmdDatabase
EOF2
calchost protocol erase OFFICEBEAM 2>/dev/null || true
calchost protocol new OFFICEBEAM >/dev/null
calchost protocol set OFFICEBEAM Main DataFile RUDO
calchost protocol set OFFICEBEAM Globals Unit mm
calchost protocol set OFFICEBEAM Globals Standard ISO
calchost protocol set OFFICEBEAM Globals Language EN
echo
echo "\$ TORQVANE_UI_SCRIPT=office.ui calchost run beam OFFICEBEAM   (standard error shown)"
TORQVANE_UI_SCRIPT="$tmp/office.ui" calchost run beam OFFICEBEAM 2>&1 >/dev/null | grep -A1 '^beam:'
echo "material of element 1 now: $(calchost protocol get OFFICEBEAM Data mat_1)"

echo
echo "\$ (umask 002; calchost protocol new) on a root without protocols/ (a copy of bin/ and registry/)"
office="$tmp/office-root"
rm -rf "$office"
mkdir -p "$office"
cp -al "$TORQVANE_ROOT/bin" "$office/" && cp -r "$TORQVANE_ROOT/registry" "$office/"
(umask 002; TORQVANE_ROOT="$office" calchost protocol new >/dev/null)
echo "protocols/ made with mode $(stat -c %a "$office/protocols")"
rm -rf "$office"
