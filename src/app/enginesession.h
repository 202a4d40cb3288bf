// The engine as the commands without a window use it: the no-sound device and the format
// plug-ins, for as long as a command runs.
#pragma once

#include "engine/engine.h"

// Loads the plug-ins that decode WMA, AAC, MP4 and M4A for the rest of the process; every
// place that opens the engine calls it (a missing plug-in is not reported: its formats then
// fail with the engine's own sentence).
void loadEnginePlugins();

// The engine on its no-sound device, with the plug-ins loaded; closed on destruction.
class EngineSession {
public:
    EngineSession();
    ~EngineSession();
    EngineSession(const EngineSession&) = delete;
    EngineSession& operator=(const EngineSession&) = delete;
    bool ok() const { return opened_.ok(); }
    const engine::Error& error() const { return opened_.error(); }

private:
    engine::Status opened_;
};
