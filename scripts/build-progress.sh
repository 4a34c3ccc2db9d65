#!/usr/bin/env bash
# Shortens a build's output: of Ninja's "[N/M] ..." lines only one for every tenth of the way
# (and the last); everything else (compiler messages) as it comes.
exec awk '
  /^\[[0-9]+\/[0-9]+\] / {
    split(substr($1, 2, length($1) - 2), n, "/")
    percent = int(100 * n[1] / n[2])
    if (percent >= shown + 10 || n[1] == n[2]) {
      shown = percent - percent % 10
      printf "  build: %d of %d steps (%d%%)\n", n[1], n[2], percent
      fflush()
    }
    next
  }
  { print; fflush() }'
