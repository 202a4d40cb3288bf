// The single-instance guard: a lock file that the first copy of the program holds for as
// long as it runs; later copies find it taken.
#pragma once

#include <QString>

// The single-instance guard's lock file: $XDG_RUNTIME_DIR/<name>, or /tmp/<uid>-<name>
// when XDG_RUNTIME_DIR is not set.
QString singleInstanceLockPath();

enum class InstanceGuard { First, AlreadyRunning, Unguarded };
// Takes the single-instance lock and holds it until the process ends (never released by
// hand; the kernel drops it when the process dies). A lock file that cannot be created
// or locked gives Unguarded: the program starts as a first copy, without the guard.
InstanceGuard acquireSingleInstance();
