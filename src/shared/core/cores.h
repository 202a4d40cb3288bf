// How many threads this process can run at once.
#pragma once

// The cores this process may run on: its CPU affinity (taskset, a container's cpuset),
// else what the machine reports; at least 1.
int usableCores();

// The usable cores not already taken by the machine's recent load (the one-minute load
// average), at least 1: how many threads work nobody waits on should start with.
int idleCores();

// Lowers the calling thread to the least priority (nice 19) so that it takes only time no
// other thread wants; threads it starts afterwards inherit it. For background work that
// must never hold up the user-interface thread or anyone's audio.
void lowerThreadPriority();
