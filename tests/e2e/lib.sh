# Shared steps of the end-to-end tests: a private X server, the game binary, its window.
# Usage: source this with BIN set to the build's bin folder.
set -euo pipefail

ARTIFACTS="${BIN}/../e2e-artifacts"
mkdir -p "$ARTIFACTS"
TITLE="Spirewalk: Quenmere"

start_display() {
    # A free display number: the first without a lock file.
    local n=90
    while [ -e "/tmp/.X${n}-lock" ]; do n=$((n + 1)); done
    export DISPLAY=":${n}"
    Xvfb "$DISPLAY" -screen 0 1600x1000x24 -nolisten tcp >"$ARTIFACTS/xvfb.log" 2>&1 &
    XVFB_PID=$!
    for _ in $(seq 50); do
        xdpyinfo >/dev/null 2>&1 && break
        sleep 0.1
    done
    # The real X11 driver, not the offscreen one the unit tests use.
    unset SDL_VIDEODRIVER
    export SDL_AUDIODRIVER=dummy
}

stop_display() {
    if [ -n "${GAME_PID:-}" ] && kill -0 "$GAME_PID" 2>/dev/null; then
        kill "$GAME_PID" 2>/dev/null || true
    fi
    kill "$XVFB_PID" 2>/dev/null || true
}

start_game() {
    (cd / && exec "$BIN/spirewalk") >"$ARTIFACTS/game.log" 2>&1 &
    GAME_PID=$!
    WINDOW_ID=""
    for _ in $(seq 100); do
        WINDOW_ID=$(xdotool search --name "^${TITLE}\$" 2>/dev/null | head -n 1 || true)
        [ -n "$WINDOW_ID" ] && break
        kill -0 "$GAME_PID" 2>/dev/null || { echo "the game ended before its window opened"; cat "$ARTIFACTS/game.log"; return 1; }
        sleep 0.1
    done
    [ -n "$WINDOW_ID" ] || { echo "no window titled '$TITLE'"; return 1; }
}

# Prints "R G B" of one pixel of a captured PNG.
pixel() {
    convert "$1" -format "%[fx:int(255*p{$2,$3}.r+0.5)] %[fx:int(255*p{$2,$3}.g+0.5)] %[fx:int(255*p{$2,$3}.b+0.5)]" info:
}

# Waits (up to 10 s) for the game to end and sets EXIT_STATUS; "timeout" if it did not end.
wait_exit() {
    EXIT_STATUS=timeout
    for _ in $(seq 100); do
        if ! kill -0 "$GAME_PID" 2>/dev/null; then
            EXIT_STATUS=0
            wait "$GAME_PID" || EXIT_STATUS=$?
            GAME_PID=""
            return
        fi
        sleep 0.1
    done
}

# Captures the window into a PNG.
capture() {
    import -window "$WINDOW_ID" "$1"
}

# True when two "R G B" texts differ by at most `tolerance` per channel.
close_to() {
    local tolerance=$3
    read -r r1 g1 b1 <<<"$1"
    read -r r2 g2 b2 <<<"$2"
    for d in $((r1 - r2)) $((g1 - g2)) $((b1 - b2)); do
        [ "${d#-}" -le "$tolerance" ] || return 1
    done
}

# Waits (up to `seconds`) until the pixel at (x, y) is close to "R G B".
wait_for_pixel() {
    local x=$1 y=$2 want=$3 seconds=$4
    local shot="$ARTIFACTS/wait.png"
    for _ in $(seq $((seconds * 4))); do
        capture "$shot"
        if close_to "$(pixel "$shot" "$x" "$y")" "$want" 6; then
            return 0
        fi
        sleep 0.25
    done
    echo "pixel ($x, $y) never became $want; last $(pixel "$shot" "$x" "$y")"
    return 1
}

click() {
    xdotool mousemove --window "$WINDOW_ID" "$1" "$2"
    sleep 0.2
    xdotool click --window "$WINDOW_ID" 1
}

# Holds keys (xdotool names, e.g. "w" or "w d") for a while, then lets them go.
hold_keys() {
    local keys=$1 seconds=$2
    for key in $keys; do xdotool keydown --window "$WINDOW_ID" "$key"; done
    sleep "$seconds"
    for key in $keys; do xdotool keyup --window "$WINDOW_ID" "$key"; done
}

# Number of pixels that differ between two PNGs inside a region (WxH+X+Y).
changed_pixels() {
    compare -metric AE -fuzz 5% "$1[$3]" "$2[$3]" null: 2>&1 || true
}

# Number of pixels of a PNG within a few percent of a colour ("#rrggbb").
count_colour() {
    convert "$1" -fuzz 2% -fill black +opaque "$2" -fill white -opaque "$2" \
        -colorspace gray -format "%[fx:int(mean*w*h+0.5)]" info:
}
