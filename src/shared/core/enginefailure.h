// The engine's failure on the calling thread, read right after the failing call, and the
// one sentence the program shows for it.
#pragma once

#include <QString>

struct EngineFailure {
    int code = 0;
    QString detail;

    // The calling thread's last engine error code and its detail.
    static EngineFailure last();
    // The engine's sentence for the code without its closing full stop, with the detail in
    // brackets when there is one; one line. "engine error N" when the engine has no words.
    QString text() const;
};
