#!/usr/bin/env bash
# Demo: sysprobe's reports: written whole, refusals with their reason, damaged archives named
# sysprobe's reports are written as every file of the installation is: a link stays and the file
# it names takes the report, a write-protected report is kept and the Export fails with the
# system's reason (exit status 1), nobody answering the overwrite question keeps the file, and a
# saved archive that cannot be read says why.
# expect: link.zip -> real.zip
# expect: keep.zip holds: kept
# expect: exist.zip holds: x
# expect: Sysprobe.txt is compressed with bzip2 (method 12), a method this program does not support.
# expect: The archive is damaged: it is cut short (its central directory is missing).
# allow: ^\[Diagnostics\] Cannot (write file:|read diagnostics file!)$
# allow: ^Permission denied\.$
# allow: ^status 1$
# allow: ^The archive is damaged: it is cut short \(its central directory is missing\)\.$
set -euo pipefail
dir=$(mktemp -d)
trap 'chmod -R u+w "$dir"; rm -rf "$dir"' EXIT
# One Export to $1, answering Yes to the overwrite question; what the user reads, and the status.
export_to() {
  local status=0
  printf 'answer %s\nanswer Yes\nclick 3\nexit\n' "$1" | sysprobe >"$dir/said" 2>&1 || status=$?
  grep -v '^\[filedialog' "$dir/said" | sed "s|$dir/||"
  echo "status $status"
}

echo "--- An Export through a link: the link stays, the file it names is the report"
echo old > "$dir/real.zip" && ln -s real.zip "$dir/link.zip"
export_to "$dir/link.zip"
ls -l "$dir/link.zip" | sed 's/.*\(link.zip\)/\1/'
unzip -l "$dir/real.zip" | grep Sysprobe.txt

echo
echo "--- An Export over a write-protected report"
echo kept > "$dir/keep.zip" && chmod 444 "$dir/keep.zip"
export_to "$dir/keep.zip"
echo "keep.zip holds: $(cat "$dir/keep.zip")"

echo
echo "--- Nobody answers the overwrite question"
echo x > "$dir/exist.zip"
printf 'answer %s\nclick 3\nexit\n' "$dir/exist.zip" | sysprobe | grep -v '^\[filedialog' | sed "s|$dir/||"
echo "exist.zip holds: $(cat "$dir/exist.zip")"

echo
echo "--- A saved report compressed with bzip2, and one cut short"
/usr/bin/python3 - "$dir" <<'EOF'
import sys, zipfile
d = sys.argv[1]
zipfile.ZipFile(d + '/bzip2.zip', 'w', zipfile.ZIP_BZIP2).writestr('Sysprobe.txt', 'Diagnostics\r\n' * 40)
b = open(d + '/real.zip', 'rb').read()
open(d + '/cut.zip', 'wb').write(b[:len(b) // 2])
EOF
for saved in bzip2.zip cut.zip; do
  sysprobe "$dir/$saved" </dev/null 2>&1 | sed "s|$dir/||" || true
done
