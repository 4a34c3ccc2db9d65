# Sourced by the demonstration steps of the calculation programs (run.sh runs only *.sh):
# the temporary and report folders of the installation root, and two set-ups those steps share.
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

# RUNDHOLM.INI names the installation's bin folder as the data library XAVData.
name_data_library() {
  printf '[DataBases]\r\nXAVData=%s\r\n' "$(printf '%s' "$TORQVANE_ROOT/bin" | sed 's|/|\\|g')" \
    > "$TORQVANE_ROOT/bin/RUNDHOLM.INI"
}
