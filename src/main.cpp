#include "app/application.h"
#include "app/stopsignals.h"

namespace {

// Runs before the shared libraries' initialisers (Qt's, FFmpeg's), which take a good part
// of a second on a slow machine: a stop signal in that time ends a command as an
// interruption, not by the signal's default action.
void catchStopSignalsFirst(int argc, char** argv, char**)
{
    StopSignals::catchEarlyForCommands(argc, argv);
}

[[gnu::section(".preinit_array"), gnu::used]] void (*const preinitStopSignals)(int, char**, char**) =
    catchStopSignalsFirst;

}  // namespace

int main(int argc, char* argv[])
{
    return runApplication(argc, argv);
}
