#!/usr/bin/env bash
# A new user's first run under Xvfb: Load Folders from the toolbar, a click
# on the first photo, ">" to the next; screenshots of each step.
set -uo pipefail
HOST="$1"
OUT="$2" # folder for the screenshots
if [ "${3:-}" != "--inside" ]; then
  exec xvfb-run -a -s "-screen 0 1400x900x24" "$0" "$HOST" "$OUT" --inside
fi
mkdir -p "$OUT"
unset QT_QPA_PLATFORM
HOME=$(mktemp -d)
export HOME
export XDG_RUNTIME_DIR=$(mktemp -d)
export XDG_CONFIG_HOME="$HOME/.config" XDG_CACHE_HOME="$HOME/.cache" XDG_DATA_HOME="$HOME/.local/share"
STATE="$HOME/state"
"$HOST" "$STATE" &
pid=$!

fail() {
  echo "FAILED: $*"
  [ -f "$STATE" ] && sed 's/^/  /' "$STATE"
  import -window root "$OUT/failure.png" 2>/dev/null
  kill "$pid" 2>/dev/null
  exit 1
}
value() { sed -n "s/^$1 //p" "$STATE" 2>/dev/null | head -1; }
# Waits until the state line KEY reads VALUE (a grep pattern).
await() {
  for _ in $(seq 1 300); do
    value "$1" | grep -qx -- "$2" && return 0
    sleep 0.1
  done
  fail "$1 is not $2"
}
click() {
  local at
  at=$(value "$1")
  [ -n "$at" ] && [ "$at" != none ] || fail "no position for $1"
  # shellcheck disable=SC2086
  set -- $at
  xdotool mousemove "$1" "$2" sleep 0.2 click 1
}

await loadfolders '[0-9]* [0-9]*'
win=$(xdotool search --name '^Tavrel Viewer$' | head -1)
[ -n "$win" ] || fail "no window"
sleep 0.5
click loadfolders
await rows 3
click row0
await file "$(value row0 | cut -d' ' -f3-)"
await pins 1
await place 'Tour Eiffel'
await geocoding 0
await country France
sleep 1
import -window root "$OUT/1-clicked.png" || fail "screenshot"
click next
await file "$(value row1 | cut -d' ' -f3-)"
# Its own location fields: shown as stored, no place request.
await place 'Bennelong Point, Sydney'
await country Australia
await pins 1
sleep 1
import -window root "$OUT/2-stepped.png" || fail "screenshot"
[ "$(value placerequests)" = 1 ] || fail "one place request expected"
[ "$(value tiles)" -gt 0 ] || fail "no map tiles were asked for"

/usr/bin/python3 "$(dirname "$0")/../support/x11_close_window.py" "$win"
for _ in $(seq 1 100); do
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
kill -0 "$pid" 2>/dev/null && fail "the application did not end after its window closed"
wait "$pid"
status=$?
rm -rf "$HOME" "$XDG_RUNTIME_DIR"
echo "exit status $status, screenshots in $OUT"
exit "$status"
