// The preview's engine: player::PreviewEngine over the audio engine. A stream is the file's
// decoder (its stated length at once, the exact seek index built in the background) under
// the tempo and key stage, in float.
#pragma once

#include "player/core/preview.h"

class EnginePreview : public player::PreviewEngine {
public:
    Opened open(const QString& path, std::function<void()> onEnd) override;
};
