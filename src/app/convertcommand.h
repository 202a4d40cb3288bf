// Converting from a terminal or a script: "--convert [options] FILE..." runs the window's
// batch (convert/core/batch.h) with no window and no display. The options and the saved
// settings they start from are read by convert/core/convertoptions.h; this runs the batch
// with a core application object, the engine on its no-sound device, progress on standard
// error and Ctrl-C (SIGINT, SIGTERM) as Cancel.
#pragma once

// The whole command: returns the exit status (0 done, 1 a file failed or an existing output
// was skipped without --skip-existing, 2 a usage error, 130 interrupted).
int runConvertCommand(int argc, char* argv[]);
