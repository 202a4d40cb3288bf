// How many threads this process can run at once.
#pragma once

// The cores this process may run on: its CPU affinity (taskset, a container's cpuset),
// else what the machine reports; at least 1.
int usableCores();
