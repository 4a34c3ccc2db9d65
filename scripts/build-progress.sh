#!/usr/bin/env bash
# Shortens a build's output: of Ninja's "[N/M] ..." lines one for every tenth of the way, one at
# least every minute while the build runs, and the last; everything else (compiler messages) as
# it comes.
exec awk '
  BEGIN { last = systime() }
  /^\[[0-9]+\/[0-9]+\] / {
    split(substr($1, 2, length($1) - 2), n, "/")
    percent = int(100 * n[1] / n[2])
    now = systime()
    if (percent >= shown + 10 || n[1] == n[2] || now - last >= 60) {
      if (percent >= shown + 10) shown = percent - percent % 10
      printf "  build: %d of %d steps (%d%%)\n", n[1], n[2], percent
      fflush()
      last = now
    }
    next
  }
  { print; fflush() }'
