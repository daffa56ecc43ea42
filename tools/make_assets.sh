#!/usr/bin/env bash
# Makes every file under assets/ from scratch: synthesised sounds and drawn images, all the
# project's own. Run by hand after changing a recipe, then commit the results.
#
# Needs (Debian packages): sox, vorbis-tools (oggenc), imagemagick, fonts-dejavu-core.
set -euo pipefail
cd "$(dirname "$0")/.."

font_bold=/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf
for tool in sox oggenc convert; do
  command -v "$tool" >/dev/null || { echo "make_assets: $tool is missing" >&2; exit 1; }
done
[ -f "$font_bold" ] || { echo "make_assets: $font_bold is missing (fonts-dejavu-core)" >&2; exit 1; }

sounds=assets/audio/sound_effects
images=assets/images
mkdir -p "$sounds" "$images/hints"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Every sound: mono, 44.1 kHz, Ogg Vorbis. sox -R fixes the noise and the dither, and a fixed
# stream serial the encoding, so that a file changes only when its recipe does.
synth() { sox -R -n -r 44100 -c 1 -b 16 "$@"; }
encode() { oggenc --quiet --quality 3 --serial 1 --output "$2" "$1"; }

# ---- sounds ---------------------------------------------------------------------------------

# A soft footstep: a muffled heel thud, a lighter toe scuff a moment later and a low body thump.
# Arguments: name, lowpass cutoff (Hz), thump pitch (Hz), noise offset (s), toe delay (s).
footstep() {
  local name=$1 cutoff=$2 thump=$3 offset=$4 toe=$5
  # Two linear fades make a quadratic decay: most of the energy in the first 60 ms.
  synth "$work/heel.wav" synth 2 brownnoise trim "$offset" 0.15 \
    highpass 90 lowpass "$cutoff" lowpass "$cutoff" fade t 0.004 0.15 0.146 fade t 0 0.15 0.15 \
    gain -n -3
  synth "$work/toe.wav" synth 2 pinknoise trim "$offset" 0.08 \
    highpass 300 lowpass "$((cutoff * 2))" fade t 0.002 0.08 0.078 fade t 0 0.08 0.08 \
    gain -n -13 pad "$toe"
  synth "$work/thump.wav" synth 0.09 sine "$thump" fade t 0.002 0.09 0.088 gain -n -12
  sox -R -m "$work/heel.wav" "$work/toe.wav" "$work/thump.wav" "$work/step.wav" \
    gain -n -4 fade 0 0 0.01
  encode "$work/step.wav" "$sounds/$name.ogg"
}
footstep step1 700 88 0.31 0.045
footstep step2 820 96 0.77 0.050
footstep step3 620 82 1.13 0.040
footstep step4 900 102 1.52 0.055

# Hover: a tiny, soft tick of two high partials.
synth "$work/hover.wav" synth 0.035 sine 1750 synth 0.035 sine mix 2630 \
  fade l 0.001 0.035 0.033 gain -n -9
encode "$work/hover.wav" "$sounds/button_hover.ogg"

# Press: a short rising blip, a fifth over a soft click.
synth "$work/blip.wav" synth 0.13 sine 620:700 synth 0.13 sine mix 930:1050 \
  fade l 0.003 0.13 0.12
synth "$work/click.wav" synth 0.012 pinknoise highpass 1500 fade l 0 0.012 0.011 gain -10
sox -R -m "$work/blip.wav" "$work/click.wav" "$work/press.wav" gain -n -5
encode "$work/press.wav" "$sounds/button_press.ogg"

# ---- images ---------------------------------------------------------------------------------

# Points of a flattened, flat-topped hexagon: centre, radius, vertical squash.
hexagon() {
  awk -v cx="$1" -v cy="$2" -v r="$3" -v k="$4" 'BEGIN {
    for (i = 0; i < 6; i++) {
      a = i * 3.14159265358979 / 3
      printf "%.1f,%.1f ", cx + r * cos(a), cy + r * k * sin(a)
    }
  }'
}

# The side band of a hexagonal slab of thickness t under the face at cy.
slab_side() {
  awk -v cx="$1" -v cy="$2" -v r="$3" -v k="$4" -v t="$5" 'BEGIN {
    h = r * k * 0.8660254
    printf "%.1f,%.1f %.1f,%.1f %.1f,%.1f %.1f,%.1f %.1f,%.1f %.1f,%.1f",
      cx + r, cy, cx + r, cy + t, cx + r / 2, cy + h + t,
      cx - r / 2, cy + h + t, cx - r, cy + t, cx - r, cy
  }'
}

# Splash: a spire of hexagonal floors beside the name, on transparency.
splash_draw=()
floor_faces=("#286983" "#56949f" "#907aa9" "#ea9d34")
floor_sides=("#1c4a5c" "#3d6a72" "#665678" "#a86f24")
for i in 0 1 2 3; do
  radius=$((132 - i * 24))
  y=$((288 - i * 66))
  splash_draw+=(-fill "${floor_sides[$i]}" -draw "polygon $(slab_side 212 "$y" "$radius" 0.42 24)")
  splash_draw+=(-fill "${floor_faces[$i]}" -draw "polygon $(hexagon 212 "$y" "$radius" 0.42)")
done
# The walker stands on the top floor.
convert -size 1200x400 xc:none "${splash_draw[@]}" \
  -fill "#faf4ed" -draw "roundrectangle 201,48 223,96 11,11" \
  -font "$font_bold" -pointsize 130 -gravity West -annotate +394+6 "Spirewalk" \
  -depth 8 -strip "$images/splash.png"

# A key cap: a raised face with its letter over a darker lip, in the interface's button colours.
keycap() {
  convert -size 66x72 xc:none -strokewidth 3 -stroke "#575279" \
    -fill "#cecacd" -draw "roundrectangle 2,8 63,69 10,10" \
    -fill "#f4ede8" -draw "roundrectangle 2,2 63,61 10,10" \
    -stroke none -fill "#575279" -font "$font_bold" -pointsize 30 \
    -gravity center -annotate +0-4 "$1" "$2"
}
for key in W A S D E; do
  keycap "$key" "$work/key_$key.png"
done
convert -size 212x148 xc:none \
  "$work/key_W.png" -geometry +73+0 -composite \
  "$work/key_A.png" -geometry +0+76 -composite \
  "$work/key_S.png" -geometry +73+76 -composite \
  "$work/key_D.png" -geometry +146+76 -composite \
  -depth 8 -strip "$images/hints/arrows.png"
convert "$work/key_E.png" -depth 8 -strip "$images/hints/interaction.png"

echo "make_assets: wrote $(find assets -type f | wc -l) files"
