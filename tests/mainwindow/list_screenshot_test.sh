#!/usr/bin/env bash
# Starts the application host under Xvfb as a new user would (empty home),
# lets it load a folder of photos and write a screenshot of the filled list.
set -uo pipefail
HOST="$1"
OUT="$2"
mkdir -p "$(dirname "$OUT")"
if [ "${3:-}" != "--inside" ]; then
  exec xvfb-run -a -s "-screen 0 1400x900x24" "$0" "$HOST" "$OUT" --inside
fi
unset QT_QPA_PLATFORM
HOME=$(mktemp -d)
export HOME
export XDG_RUNTIME_DIR=$(mktemp -d)
export XDG_CONFIG_HOME="$HOME/.config" XDG_CACHE_HOME="$HOME/.cache" XDG_DATA_HOME="$HOME/.local/share"
timeout 90 "$HOST" "$OUT"
status=$?
rm -rf "$HOME" "$XDG_RUNTIME_DIR"
[ "$status" -eq 0 ] && [ -s "$OUT" ] || { echo "host failed with status $status"; exit 1; }
