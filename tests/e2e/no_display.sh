#!/usr/bin/env bash
# The real binary with no display and no video driver asked for: it must say there is no
# display and exit with a failure at once, not run unseen.
set -euo pipefail
BIN="$1"
LOG="$(mktemp)"
trap 'rm -f "$LOG"' EXIT

status=0
(cd / && exec env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy \
    timeout 20 "$BIN/spirewalk") >"$LOG" 2>&1 || status=$?
cat "$LOG"
[ "$status" -ne 124 ] || { echo "still running after 20 s"; exit 1; }
[ "$status" -ne 0 ] || { echo "exited with success"; exit 1; }
grep -q "no display available: " "$LOG" || { echo "no 'no display available' error"; exit 1; }
echo "exit status $status"
