#include "analysis/analysis.h"

namespace analysis {

// Placeholder until the detectors land: every file reports that it cannot be analysed.
FileAnalysis analyzeFile(const QString&, unsigned, const std::atomic<bool>*)
{
    FileAnalysis result;
    result.error = QStringLiteral("analysis is not available");
    return result;
}

}  // namespace analysis
