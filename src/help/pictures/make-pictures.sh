#!/usr/bin/env bash
# Draws the two about-box pictures (333 x 333, 24-bit PNG) with ImageMagick, and each at
# twice the size (name@2x.png, 666 x 666) for screens at 2x.
# The text of the about box is laid over the right-hand side (x >= 171) near the top and
# over the lower right corner, so those areas stay dark and quiet.
# Usage: make-pictures.sh [output folder]   (default: this script's folder)
set -euo pipefail
out=${1:-$(cd "$(dirname "$0")" && pwd)}
font=DejaVu-Sans-Bold

# bars X0 Y0 COLOUR S: a row of sound-level bars whose heights follow a sine envelope, at scale S.
bars() {
  local x0=$1 base=$2 colour=$3 s=$4 i h x
  for i in $(seq 0 17); do
    h=$(awk -v i="$i" 'BEGIN { printf "%d", 12 + 70 * (0.5 + 0.5 * sin(i * 0.62)) * (0.55 + 0.45 * cos(i * 0.21)) }')
    x=$((x0 + i * 9))
    printf -- "-fill %s -draw \"rectangle %d,%d %d,%d\" " "$colour" "$((x * s))" "$(((base - h) * s))" \
      "$(((x + 5) * s + s - 1))" "$((base * s + s - 1))"
  done
}

# curve S: the wave over the bars. At scale 1 one path; larger, short round-capped lines along
# the same two Bezier segments (ImageMagick closes a wider stroke's path back to its start).
curve() {
  local s=$1
  if [[ $s == 1 ]]; then
    echo 'path "M 12,236 C 40,196 60,276 88,236 S 136,196 164,236"'
    return
  fi
  awk -v s="$s" 'function b(p0, p1, p2, p3, t) { return (1-t)^3*p0 + 3*(1-t)^2*t*p1 + 3*(1-t)*t^2*p2 + t^3*p3 }
    BEGIN {
      n = 0
      for (i = 0; i <= 40; i++) { t = i / 40; x[n] = s * b(12, 40, 60, 88, t); y[n] = s * b(236, 196, 276, 236, t); n++ }
      for (i = 1; i <= 40; i++) { t = i / 40; x[n] = s * b(88, 116, 136, 164, t); y[n] = s * b(236, 196, 196, 236, t); n++ }
      printf "stroke-linecap round"
      for (i = 1; i < n; i++) printf " line %.1f,%.1f %.1f,%.1f", x[i-1], y[i-1], x[i], y[i]
    }'
}

picture() {
  local file=$1 top=$2 bottom=$3 ring=$4 glyph=$5 letter=$6 wave=$7 s=${8:-1}
  eval convert -size $((333 * s))x$((333 * s)) "radial-gradient:${top}-${bottom}" \
    -fill none -stroke "'${ring}'" -strokewidth $((6 * s)) \
    -draw "'circle $((88 * s)),$((150 * s)) $((88 * s)),$((72 * s))'" \
    -stroke "'${ring}'" -strokewidth $((2 * s)) -draw "'circle $((88 * s)),$((150 * s)) $((88 * s)),$((60 * s))'" \
    -stroke none -fill "'${glyph}'" -font "$font" -pointsize $((96 * s)) -gravity NorthWest \
    -annotate +$((58 * s))+$((92 * s)) "'${letter}'" -gravity None \
    $(bars 12 320 "'${wave}'" "$s") \
    -fill none -stroke "'${wave}'" -strokewidth $((2 * s)) \
    -draw "'$(curve "$s")'" \
    -type TrueColor "PNG24:${file}"
}

picture "$out/norvale.png" '#1c3f78' '#000000' '#4f8fe0' '#d8e6ff' 'N' '#2f6fc0'
picture "$out/zephra.png" '#5a1470' '#000000' '#f0a020' '#fff2c8' 'Z' '#c05cd8'
picture "$out/norvale@2x.png" '#1c3f78' '#000000' '#4f8fe0' '#d8e6ff' 'N' '#2f6fc0' 2
picture "$out/zephra@2x.png" '#5a1470' '#000000' '#f0a020' '#fff2c8' 'Z' '#c05cd8' 2
