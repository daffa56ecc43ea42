#!/usr/bin/env bash
# A whole session as a player has it, through the real binary in a real X window: the title
# screen's buttons, the first floor, walking, pausing, leaving for the title and quitting.
BIN="$1"
source "$(dirname "$0")/lib.sh"
trap stop_display EXIT

start_display
start_game
# Keep the pointer off the buttons until the test clicks.
xdotool mousemove --window "$WINDOW_ID" 10 10

# The title screen: "Play" (centre 640, 360) in its resting colour once loading is done.
wait_for_pixel 640 345 "244 237 232" 20
capture "$ARTIFACTS/play-title.png"

click 640 360
sleep 1.5
capture "$ARTIFACTS/play-floor.png"
# The first floor: glowing white tiles, the end tile in its rose, the capsule in its blue.
white=$(count_colour "$ARTIFACTS/play-floor.png" "#ffffff")
end_tile=$(count_colour "$ARTIFACTS/play-floor.png" "#c27d8f")
player=$(count_colour "$ARTIFACTS/play-floor.png" "#48b0da")
echo "first floor: $white tile pixels, $end_tile end-tile pixels, $player player pixels"
[ "$white" -gt 20000 ] || { echo "too few white tile pixels"; exit 1; }
[ "$end_tile" -gt 100 ] || { echo "the end tile is not to be seen"; exit 1; }
[ "$player" -gt 100 ] || { echo "the player is not to be seen"; exit 1; }

# Walking: some direction out of the start tile is open; the capsule moves through the maze.
maze="480x320+400+200"
moved=0
for keys in "w" "s" "w d" "w a" "s d" "s a"; do
    capture "$ARTIFACTS/play-before.png"
    hold_keys "$keys" 0.3
    sleep 0.5
    capture "$ARTIFACTS/play-after.png"
    diff=$(changed_pixels "$ARTIFACTS/play-before.png" "$ARTIFACTS/play-after.png" "$maze")
    echo "keys '$keys': $diff pixels changed"
    if [ "${diff%%.*}" -gt 50 ]; then
        moved=1
        cp "$ARTIFACTS/play-after.png" "$ARTIFACTS/play-walked.png"
        break
    fi
done
[ "$moved" = 1 ] || { echo "the capsule never moved"; exit 1; }

# Escape pauses: a half-transparent veil over the scene, "Continue" and "Exit".
xdotool key --window "$WINDOW_ID" Escape
wait_for_pixel 5 400 "201 196 201" 5
capture "$ARTIFACTS/play-pause.png"

# "Exit" (centre 640, 457) goes back to the title screen; "Quit" there ends the program.
click 640 457
wait_for_pixel 5 400 "250 244 237" 5
sleep 0.5
click 640 457
wait_exit
[ "$EXIT_STATUS" = "0" ] || { echo "exit status $EXIT_STATUS after Quit"; cat "$ARTIFACTS/game.log"; exit 1; }
echo "play test passed"
