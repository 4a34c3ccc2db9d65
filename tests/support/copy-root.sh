# Sourced by the scripts that run the product's examples and demonstration on a copy of the
# installation root. copy_root SRC ROOT DEST makes DEST the installation as built: the data files
# as the sources ship them (whatever an earlier run or program left in ROOT), the built programs
# and libraries (the executable ELF files the data does not hold) linked, and the build's test
# modules and benchmarks (ROOT/../tests-bin, ROOT/../bench-bin) linked beside it.
# Every test of a page or a demonstration step makes a copy, so the files are told apart by bash
# alone (a process or three per file cost seconds of processor time a copy), and the links are
# made with one ln per folder.
copy_root() {
  local src=$1 root=$2 dest=$3 f magic dir files
  local -A programs=()
  mkdir -p "$dest"
  cp -a "$src/data/." "$dest/"
  while IFS= read -r -d '' f; do
    f=${f#./}
    [ -e "$src/data/$f" ] && continue
    LC_ALL=C IFS= read -r -N 4 magic <"$root/$f" 2>/dev/null || continue
    [ "$magic" = $'\177ELF' ] || continue
    dir=.
    [[ $f == */* ]] && dir=${f%/*}
    programs[$dir]+="$root/$f"$'\n'
  done < <(cd "$root" && find . -type f -perm -u+x -print0)
  for dir in "${!programs[@]}"; do
    mkdir -p "$dest/$dir"
    mapfile -t files <<<"${programs[$dir]%$'\n'}"
    ln -s -t "$dest/$dir" -- "${files[@]}"
  done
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
