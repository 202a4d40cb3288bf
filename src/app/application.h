// Program entry: module start-up, the single-instance guard, the windows, the message loop.
#pragma once

int runApplication(int argc, char* argv[]);
