#!/usr/bin/env bash
# Starts the real executable under Xvfb, waits for its window, writes a
# screenshot and closes the window: the process must end with status 0.
set -uo pipefail
APP="$1"
OUT="$2"
mkdir -p "$(dirname "$OUT")"

run() {
  unset QT_QPA_PLATFORM
  export XDG_RUNTIME_DIR=$(mktemp -d)
  "$APP" &
  local pid=$!
  local win=""
  # A loaded machine can take a while to start a sanitizer build.
  for _ in $(seq 1 300); do
    win=$(xdotool search --name '^Tavrel Viewer$' 2>/dev/null | head -1)
    [ -n "$win" ] && break
    sleep 0.1
  done
  if [ -z "$win" ]; then
    echo "no window titled 'Tavrel Viewer' appeared"
    kill "$pid" 2>/dev/null
    return 1
  fi
  sleep 1
  import -window root "$OUT" || { echo "screenshot failed"; kill "$pid"; return 1; }
  /usr/bin/python3 "$(dirname "$0")/../support/x11_close_window.py" "$win"
  local status=0
  for _ in $(seq 1 100); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 "$pid" 2>/dev/null; then
    echo "the process did not end after its window closed"
    kill -9 "$pid"
    return 1
  fi
  wait "$pid"
  status=$?
  echo "exit status $status, screenshot $OUT"
  return "$status"
}

if [ "${3:-}" = "--inside" ]; then
  run
  exit $?
fi
exec xvfb-run -a -s "-screen 0 1400x900x24" "$0" "$APP" "$OUT" --inside
