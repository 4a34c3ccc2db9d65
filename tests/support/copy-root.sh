# Sourced by the scripts that run the product's examples and demonstration on a copy of the
# installation root. copy_root SRC ROOT DEST makes DEST the installation as built: the data files
# as the sources ship them (whatever an earlier run or program left in ROOT), the built programs
# and libraries (the executable ELF files the data does not hold) linked, and the build's test
# modules and benchmarks (ROOT/../tests-bin, ROOT/../bench-bin) linked beside it.
copy_root() {
  local src=$1 root=$2 dest=$3 f
  mkdir -p "$dest"
  cp -a "$src/data/." "$dest/"
  while IFS= read -r -d '' f; do
    [ -e "$src/data/$f" ] && continue
    [ "$(head -c 4 "$root/$f" | od -An -tx1 | tr -d ' \n')" = 7f454c46 ] || continue
    mkdir -p "$dest/$(dirname "$f")"
    ln -s "$root/$f" "$dest/$f"
  done < <(cd "$root" && find . -type f -perm -u+x -print0)
  for f in tests-bin bench-bin; do
    if [ -d "$root/../$f" ] && [ ! -e "$dest/../$f" ]; then
      ln -s "$(cd "$root/../$f" && pwd)" "$dest/../$f"
    fi
  done
}

# root_sums ROOT: a checksum per file of ROOT that is no program, to tell that a run on a copy left
# the real root as it was.
root_sums() {
  (cd "$1" && find . -type f ! -perm -u+x -print0 | sort -z | xargs -0 md5sum)
}
