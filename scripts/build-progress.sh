#!/usr/bin/env bash
# Shortens a build's output as it arrives: of Ninja's "[N/M] ..." lines one for every tenth of the
# way and the last, and a line at least once a minute while the build runs, also while a long step
# prints nothing; each of these lines starts with the time of day. Everything else (compiler
# messages) passes as it comes. Read by bash line by line, so that nothing waits in a buffer.
# BUILD_PROGRESS_EVERY: the seconds between two lines of a quiet build (default 60).
every=${BUILD_PROGRESS_EVERY:-60}
done_steps=0 total=0 shown=0 last=$SECONDS pending=

report() {   # report [what follows the count]
  local percent=0
  [ "$total" -gt 0 ] && percent=$((100 * done_steps / total))
  if [ "$total" -eq 0 ]; then
    printf '  %(%H:%M:%S)T build: started, no step done yet\n' -1
  else
    printf '  %(%H:%M:%S)T build: %d of %d steps (%d%%)%s\n' -1 "$done_steps" "$total" "$percent" "$1"
  fi
  last=$SECONDS
}

take() {   # take LINE
  local line=$1
  if [[ $line =~ ^\[([0-9]+)/([0-9]+)\]\  ]]; then
    local n=${BASH_REMATCH[1]} m=${BASH_REMATCH[2]}
    # "[0/2] Re-checking globbed directories..." comes before the build's own count.
    [ "$n" -eq 0 ] && return
    done_steps=$n total=$m
    local percent=$((100 * n / m))
    if [ "$percent" -ge $((shown + 10)) ] || [ "$n" -eq "$m" ] || [ $((SECONDS - last)) -ge "$every" ]; then
      [ "$percent" -ge $((shown + 10)) ] && shown=$((percent - percent % 10))
      report ""
    fi
    return
  fi
  printf '%s\n' "$line"
}

while :; do
  wait=$((last + every - SECONDS))
  [ "$wait" -lt 1 ] && wait=1
  if IFS= read -r -t "$wait" line; then
    take "$pending$line"
    pending=
  else
    status=$?
    if [ "$status" -gt 128 ]; then
      # Nothing whole arrived in time: what did arrive waits for the rest of its line.
      pending+=$line
      report ", still building"
      continue
    fi
    [ -n "$pending$line" ] && take "$pending$line"
    break
  fi
done
