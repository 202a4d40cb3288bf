#!/usr/bin/env bash
# Draws the two about-box pictures (333 x 333, 24-bit PNG) with ImageMagick.
# The text of the about box is laid over the right-hand side (x >= 171) near the top and
# over the lower right corner, so those areas stay dark and quiet.
# Usage: make-pictures.sh [output folder]   (default: this script's folder)
set -euo pipefail
out=${1:-$(cd "$(dirname "$0")" && pwd)}
font=DejaVu-Sans-Bold

# bars X0 Y0 COLOUR: a row of sound-level bars whose heights follow a sine envelope.
bars() {
  local x0=$1 base=$2 colour=$3 i h x
  for i in $(seq 0 17); do
    h=$(awk -v i="$i" 'BEGIN { printf "%d", 12 + 70 * (0.5 + 0.5 * sin(i * 0.62)) * (0.55 + 0.45 * cos(i * 0.21)) }')
    x=$((x0 + i * 9))
    printf -- "-fill %s -draw \"rectangle %d,%d %d,%d\" " "$colour" "$x" "$((base - h))" "$((x + 5))" "$base"
  done
}

picture() {
  local file=$1 top=$2 bottom=$3 ring=$4 glyph=$5 letter=$6 wave=$7
  eval convert -size 333x333 "radial-gradient:${top}-${bottom}" \
    -fill none -stroke "'${ring}'" -strokewidth 6 -draw "'circle 88,150 88,72'" \
    -stroke "'${ring}'" -strokewidth 2 -draw "'circle 88,150 88,60'" \
    -stroke none -fill "'${glyph}'" -font "$font" -pointsize 96 -gravity NorthWest \
    -annotate +58+92 "'${letter}'" -gravity None \
    $(bars 12 320 "'${wave}'") \
    -fill none -stroke "'${wave}'" -strokewidth 2 \
    -draw "'path \"M 12,236 C 40,196 60,276 88,236 S 136,196 164,236\"'" \
    -type TrueColor "PNG24:${file}"
}

picture "$out/norvale.png" '#1c3f78' '#000000' '#4f8fe0' '#d8e6ff' 'N' '#2f6fc0'
picture "$out/zephra.png" '#5a1470' '#000000' '#f0a020' '#fff2c8' 'Z' '#c05cd8'
