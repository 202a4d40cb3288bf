#!/usr/bin/env bash
# Makes the seed corpus of the engine's fuzzing target: small valid files of all twelve
# input formats (ffmpeg, lame, oggenc, flac, opusenc, wavpack), each behind the target's
# five control bytes (byte 0: extension in bits 0..2 and 7, sample format, pre-scan and
# which stages run; bytes 1..3: seek target, tempo and key; byte 4: the stretcher).
# Usage: fuzz/make-seeds.sh OUTPUT_DIR
set -euo pipefail
out=${1:?usage: make-seeds.sh OUTPUT_DIR}
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

ff() { ffmpeg -nostdin -hide_banner -loglevel error -y "$@"; }
# Short tones: a fraction of a second keeps every seed a few kilobytes.
ff -f lavfi -i "sine=frequency=440:sample_rate=44100:duration=0.12" -ac 2 "$work/s44.wav"
ff -f lavfi -i "sine=frequency=660:sample_rate=22050:duration=0.12" -ac 1 "$work/m22.wav"
ff -f lavfi -i "sine=frequency=300:sample_rate=8000:duration=0.12" -ac 1 "$work/m8.wav"

i=0
for src in s44 m22 m8; do
  ff -i "$work/$src.wav" -c:a pcm_s16le "$work/$src.0.wav"
  lame --quiet -b 32 "$work/$src.wav" "$work/$src.1.mp3"
  oggenc -Q -q 0 -o "$work/$src.2.ogg" "$work/$src.wav" 2>/dev/null
  ff -i "$work/$src.wav" -c:a wmav2 -b:a 32k "$work/$src.3.wma"
  ff -i "$work/$src.wav" -c:a aac -b:a 32k -f adts "$work/$src.4.aac"
  ff -i "$work/$src.wav" -c:a aac -b:a 32k "$work/$src.5.mp4"
  ff -i "$work/$src.wav" -c:a aac -b:a 32k "$work/$src.6.m4a"
  ff -i "$work/$src.wav" -c:a mp2 -b:a 64k "$work/$src.7.mp2"
  flac -s -f -o "$work/$src.8.flac" "$work/$src.wav" 2>/dev/null
  opusenc --quiet --bitrate 32 "$work/$src.wav" "$work/$src.9.opus"
  ff -i "$work/$src.wav" -c:a pcm_s16be "$work/$src.10.aiff"
  wavpack -q -y "$work/$src.wav" -o "$work/$src.11.wv" 2>/dev/null
done
# A 24-bit FLAC too (the deeper source the FLAC output keeps at 24 bits).
ff -i "$work/s44.wav" -c:a flac -sample_fmt s32 "$work/s24.8.flac"
# A float WAV and a 24-bit WAV as well (other WAV codecs).
ff -i "$work/m22.wav" -c:a pcm_f32le "$work/f32.0.wav"
ff -i "$work/s44.wav" -c:a pcm_s24le "$work/s24.0.wav"

for f in "$work"/*.*.*; do
  n=${f%.*}; ext=${n##*.}
  # Every stage once per file: 0 decode and seek, 1 tempo, 2 mixer and tempo, 3 tempo and seek;
  # 16-bit or float, pre-scan, and the stretcher (High quality or Fast) alternate.
  for stage in 0 1 2 3; do
    flags=$(( (i % 2) * 8 + ((i / 2) % 2) * 16 ))
    b0=$(( (ext & 7) + (ext >> 3) * 128 + flags + stage * 32 ))
    printf "$(printf '\\%03o\\%03o\\%03o\\%03o\\%03o' "$b0" $(( (i * 37) % 256 )) $(( (i * 11) % 151 )) $(( (i * 7) % 25 )) $(( (i / 4) % 2 )))" \
      >"$out/seed-$(basename "$f" | tr . -)-$stage"
    cat "$f" >>"$out/seed-$(basename "$f" | tr . -)-$stage"
    i=$((i + 1))
  done
done
echo "fuzz seeds: $(ls "$out" | wc -l) files in $out"
