#include "shared/core/cores.h"

#include <QThread>

#include <algorithm>

#include <cmath>
#include <cstdlib>

#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

int usableCores()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0)
        return std::max(1, CPU_COUNT(&set));
    return std::max(1, QThread::idealThreadCount());
}

int idleCores()
{
    const int usable = usableCores();
    double load[1] = {0};
    if (getloadavg(load, 1) != 1)
        return usable;
    return std::clamp(usable - int(std::lround(load[0])), 1, usable);
}

void lowerThreadPriority()
{
    // On Linux the nice value belongs to the thread, and the thread's id names it here.
    // Not SCHED_IDLE: a thread that may hold an engine lock must still get some time.
    setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), 19);
}
