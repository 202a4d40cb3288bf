#!/usr/bin/env python3
"""The analysis benchmark's real recordings: the short annotated clips that mirdata (the
music-information-retrieval dataset loaders) ships in its test data, with the tempo or key
their datasets publish. Nothing is downloaded here and nothing is checked in: the clips are
read from a local clone (the search tool's fetch of github:mir-dataset-loaders/mirdata, or
`git clone --depth 1`), converted to WAV into the cache folder.

  real.py MIRDATA_GIT_DIR CACHE_DIR

Writes CACHE_DIR/<name>.wav and CACHE_DIR/truth.tsv (name, bpm or "?" where none is
published, key or "?"). Clips shorter than the detector's 8 s tempo minimum are scored for
key only."""

import os
import subprocess
import sys

ROOT = "tests/resources/mir_datasets/"
# name, clip, tempo annotation (first number of the file) or None, key annotation or key text.
CLIPS = [
    ("ballroom-waltz", "ballroom/B_1.0/audio/Waltz/Media-105901.wav",
     "ballroom/B_1.0/annotations/tempo/Media-105901.bpm", None),
    ("cuidado-flamenco", "cuidado/C_1.0/audio/cuidado_FallaCancion.flac",
     "cuidado/C_1.0/annotations/tempo/cuidado_FallaCancion.bpm", None),
    ("gtzan-country", "gtzan_genre/gtzan_genre/genres/country/country.00000.wav",
     "gtzan_genre/gtzan_tempo_beat-main/tempo/gtzan_country_00000.bpm", None),
    ("hainsworth-001", "hainsworth/H_1.0/audio/hains001.flac",
     "hainsworth/H_1.0/annotations/tempo/hains001.bpm", None),
    ("simac-greek", "simac/S_1.0/audio/simac_01_H_mikri_Rallou.flac",
     "simac/S_1.0/annotations/tempo/simac_01_H_mikri_Rallou.bpm", None),
    ("giantsteps-key", "giantsteps_key/audio/10089 Jason Sparks - Close My Eyes feat. J. Little (Original Mix).mp3",
     None, "file:giantsteps_key/keys_gs+/10089 Jason Sparks - Close My Eyes feat. J. Little (Original Mix).txt"),
    ("beatport-key", "beatport_key/audio/100066 Lindstrom - Monsteer (Original Mix).mp3",
     None, "file:beatport_key/keys/100066 Lindstrom - Monsteer (Original Mix).txt"),
    ("tonality-classical", "tonality_classicaldb/audio/01-Allegro__Gloria_in_excelsis_Deo_in_D_Major - D.wav",
     None, "file:tonality_classicaldb/keys/01-Allegro__Gloria_in_excelsis_Deo_in_D_Major - D.txt"),
    # The Beatles keylab: "Key E" over the whole song; fma_keys' metadata: "F# Major".
    ("beatles-secret", "beatles/audio/01_-_Please_Please_Me/11_-_Do_You_Want_To_Know_A_Secret.wav", None, "E major"),
    ("fma-000010", "fma_keys/000/000010.mp3", None, "F# major"),
]


def show(git_dir, path):
    return subprocess.run(["git", "--git-dir", git_dir, "show", "HEAD:" + ROOT + path],
                          check=True, stdout=subprocess.PIPE).stdout


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    git_dir, cache = sys.argv[1], sys.argv[2]
    os.makedirs(cache, exist_ok=True)
    rows = []
    for name, clip, tempo, key in CLIPS:
        wav = os.path.join(cache, name + ".wav")
        if not os.path.exists(wav):
            src = wav + ".src" + os.path.splitext(clip)[1]
            with open(src, "wb") as f:
                f.write(show(git_dir, clip))
            subprocess.run(["ffmpeg", "-v", "error", "-y", "-i", src, "-c:a", "pcm_s16le", wav + ".part.wav"], check=True)
            os.replace(wav + ".part.wav", wav)
            os.remove(src)
        bpm = "?"
        if tempo:
            bpm = "%.2f" % float(show(git_dir, tempo).decode().split()[0])
        if key and key.startswith("file:"):
            key = " ".join(show(git_dir, key[5:]).decode().split()[:2])
        if key:
            tonic, mode = key.split()
            key = f"{tonic} {mode.lower()}"
        rows.append(f"{name}\t{bpm}\t{key or '?'}")
    truth = os.path.join(cache, "truth.tsv")
    text = "\n".join(rows) + "\n"
    if not os.path.exists(truth) or open(truth).read() != text:
        with open(truth, "w") as f:
            f.write(text)


if __name__ == "__main__":
    main()
