// The engine's failure as the program shows it: one sentence, from an engine::Error (a
// Status or Result that failed) or from the calling thread's last failure.
#pragma once

#include "engine/engine.h"

#include <QString>

struct EngineFailure {
    int code = 0;  // an engine::ErrorCode's number; 0 when nothing failed
    QString detail;

    EngineFailure() = default;
    EngineFailure(int code, QString detail) : code(code), detail(std::move(detail)) {}
    // A failure handed back by the engine layer.
    EngineFailure(const engine::Error& error);

    bool is(engine::ErrorCode c) const { return code == int(c); }
    // The calling thread's last engine error code and its detail.
    static EngineFailure last();
    // The engine's sentence for the code without its closing full stop, with the detail in
    // brackets when there is one; one line. "engine error N" when the engine has no words.
    QString text() const;
};
