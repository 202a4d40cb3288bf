// The source list's figures of a file (FileFigures, the list's analysis and its cache) as
// a batch's set-up takes them.
#pragma once

#include "convert/core/batchsetup.h"
#include "filelist/core/listanalysis.h"

// The loudness counts only with its true peak (the ceiling needs both).
inline KnownFigures knownFigures(const FileFigures& f)
{
    KnownFigures k{f.bpm, f.key, std::nullopt, f.tuningHz};
    if (f.loudnessLufs && f.truePeakDbtp)
        k.loudness = analysis::Loudness{*f.loudnessLufs, 0, *f.truePeakDbtp};
    return k;
}
