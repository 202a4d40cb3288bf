// Audio fixtures for tests and benchmarks: generated tones and music-like signals,
// encoding into every supported source format, and an independent decoder (FFmpeg's
// libraries, not our engine) with a few measurements on the decoded samples.
#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <complex>
#include <cstdint>
#include <vector>

namespace fixtures {

struct Tone {
    double frequency = 440.0;   // Hz; 0 = silence
    double seconds = 2.0;       // length of the tone
    int rate = 44100;
    int channels = 2;
    double amplitude = 0.5;     // 0..1
    double silenceBefore = 0.0; // seconds of silence before the tone starts
};

// Writes a 16-bit PCM WAV file of the tone: silenceBefore seconds of zeros, then the
// sine (every channel the same), round(rate * (silenceBefore + seconds)) frames in all.
bool writeToneWav(const QString& path, const Tone& tone);

// Writes interleaved samples (full scale +-1, clipped) as a 16-bit PCM WAV file with the
// plain 44-byte header.
bool writeSamplesWav(const QString& path, int rate, int channels, const std::vector<float>& samples);

// Writes the tone in the format of path's extension (wav mp3 ogg wma aac m4a mp4 mp2 flac
// opus aif aiff wv,
// case-insensitive), encoding a WAV with the ffmpeg command-line tool (lame / oggenc
// when ffmpeg cannot); false on failure. Lossy formats add the encoder's delay and
// padding, so decoded lengths are only roughly the tone's length.
bool makeToneFile(const QString& path, const Tone& tone);

// A "music-like" signal (bass line, chords, melody and noise bursts whose notes change
// over time) for benchmarks; 16-bit WAV, written block by block so any length is cheap
// in memory. Deterministic: the same arguments give the same file.
bool writeMusicWav(const QString& path, double seconds, int rate = 44100, int channels = 2);

// Runs a program found on PATH with its input and output on /dev/null; true when it exits
// with 0 within half an hour.
bool runProgram(const QString& program, const QStringList& args);

// Encodes an existing WAV file into the format of dst's extension (as makeToneFile).
bool encodeWav(const QString& wavPath, const QString& dst);

// The benchmarks' long source: "music-<minutes>min.mp3" in cacheDir (created if missing),
// a music-like signal of that many minutes encoded as MP3. Made once, and reused by later
// runs and by other benchmarks that share the folder; says so on stderr while making it.
// An empty string when it cannot be made.
QString cachedMusicMp3(const QString& cacheDir, double minutes);
// The same signal in the format of ext ("music-<minutes>min.<ext>").
QString cachedMusic(const QString& cacheDir, double minutes, const QString& ext);

struct Decoded {
    int rate = 0;
    int channels = 0;
    std::vector<float> samples;  // interleaved

    qint64 frames() const;
    double seconds() const;
    bool ok() const;  // rate and channels known (a decoded file may still be empty)
};

// Decodes any audio file back with FFmpeg's libraries (independent of our engine), at
// the file's own rate and channel count, as float samples. Encoder delay and padding
// that the container declares are trimmed by FFmpeg. ok() is false on failure.
Decoded decodeFile(const QString& path);

// In-place radix-2 FFT (forward, unscaled); x.size() must be a power of two.
void fft(std::vector<std::complex<double>>& x);

// Frequency (Hz) with the most energy in [fromSec, toSec) of channel 0: a coarse FFT
// peak refined on the windowed spectrum of the whole range; within 0.1% for a steady
// tone of a few hundred periods. 0 for silence or an empty range.
double dominantFrequency(const Decoded& d, double fromSec, double toSec);

// First time (s) the absolute level of channel 0 exceeds threshold (linear, 0..1);
// -1 if never.
double onsetSeconds(const Decoded& d, double threshold = 0.05);

// RMS of channel 0 over [fromSec, toSec), in dBFS (a full-scale sine is -3 dB).
// -200 for digital silence or an empty range.
double rmsDb(const Decoded& d, double fromSec, double toSec);

// Raw float samples (interleaved) of a stream pulled through the engine with
// BASS_ChannelGetData until it delivers nothing more (16-bit streams are converted to
// float). blockBytes is the size of each pull. ok() is false when the handle is not
// valid or a pull failed. Defined in enginefixtures.cpp so that tests which do not use
// the engine need not link it.
Decoded pullStream(std::uint32_t handle, int blockBytes = 10000);

}  // namespace fixtures
