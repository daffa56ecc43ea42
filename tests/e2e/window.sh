#!/usr/bin/env bash
# The real game in a real X window, seen from outside: title, size, background colour, and a
# clean exit when the window is closed.
BIN="$1"
source "$(dirname "$0")/lib.sh"
trap stop_display EXIT

start_display
start_game

size=$(xwininfo -id "$WINDOW_ID" | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w "x" h}')
[ "$size" = "1280x720" ] || { echo "window is $size, expected 1280x720"; exit 1; }

# Past the splash (1.8 s) and the loading screen, the title screen shows the background.
sleep 4
import -window "$WINDOW_ID" "$ARTIFACTS/title.png"
corner=$(pixel "$ARTIFACTS/title.png" 5 5)
[ "$corner" = "250 244 237" ] || { echo "background is $corner, expected 250 244 237"; exit 1; }

"$BIN/x11_close" "$WINDOW_ID"
wait_exit
[ "$EXIT_STATUS" = "0" ] || { echo "exit status $EXIT_STATUS after closing the window"; cat "$ARTIFACTS/game.log"; exit 1; }
echo "window test passed"
