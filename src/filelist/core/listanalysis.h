// The source list's analysis of a file: its tempo, key and loudness as detected, with the
// file's own BPM and key tags beside them, remembered between runs by file identity in the
// analysis cache, so that listing the same files again is instant. No widgets; everything
// here runs on the measurer's workers.
#pragma once

#include "filelist/core/analysiscache.h"

#include <QString>

#include <atomic>
#include <functional>
#include <optional>

// Analyses one file for the list: the cache first, else the file's tags and analyze (the
// detectors; analysis::analyzeFile in the program, a stand-in in tests), remembered in the
// cache when it succeeds. cancel ends a running analysis early.
using AnalyzeFunction = std::function<analysis::FileAnalysis(const QString& path, const std::atomic<bool>* cancel)>;
FileFigures analyseForList(const QString& path, AnalysisCache* cache, const AnalyzeFunction& analyze,
                           const std::atomic<bool>* cancel);

// The cells: "128.0" (one decimal), "A minor", "−14.2 LUFS" (one decimal, a real minus
// sign); empty when nothing was detected.
QString BpmText(const FileFigures& figures);
QString KeyText(const FileFigures& figures);
QString LoudnessText(const FileFigures& figures);
// "437.8 Hz": the frequency of A4 the recording is played at, one decimal; its tooltip
// "A = 437.8 Hz, 8.7 cents flat of A440".
QString TuningText(const FileFigures& figures);
QString TuningToolTip(const FileFigures& figures);
// The tooltip of the BPM and Key cells: what the file's own tags say beside the detection.
QString TempoKeyToolTip(const FileFigures& figures);

// The sort orders of the analysis columns: files without a figure first, then by tempo,
// by key (C major, C minor, Db major, C# minor, ... as analysis::allKeyNames lists them),
// or by loudness. Negative, 0 or positive.
int CompareBpm(const FileFigures& a, const FileFigures& b);
int CompareKey(const FileFigures& a, const FileFigures& b);
int CompareLoudness(const FileFigures& a, const FileFigures& b);
int CompareTuning(const FileFigures& a, const FileFigures& b);
