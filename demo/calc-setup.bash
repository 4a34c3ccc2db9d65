# Sourced by the demonstration steps of the calculation programs (run.sh runs only *.sh):
# the temporary and report folders of the installation root, and the set-up those steps share.
# The programs need no set-up of their own: the root as built names its databases
# (bin/RUNDHOLM.INI).
tmp="$TORQVANE_ROOT/tmp"
reports="$TORQVANE_ROOT/reports"
mkdir -p "$tmp" "$reports"

# The programs store the user's settings (wizard level and place ...) in the registry; the step
# puts them back as it found them when it ends. $1 names the step's copy.
keep_user_registry() {
  local saved="$tmp/HKCU.reg.$1"
  cp "$TORQVANE_ROOT/registry/HKCU.reg" "$saved"
  trap "cp '$saved' '$TORQVANE_ROOT/registry/HKCU.reg'" EXIT
}

