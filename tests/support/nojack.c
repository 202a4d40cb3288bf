/* Preloaded into programs that a test may kill while they start. The sound library's JACK
 * support opens JACK's shared metadata database (/dev/shm/jack_db-<uid>) on every start;
 * a process killed while it holds that database's lock makes every later start on the
 * machine wait for ever. With this stand-in the JACK client never opens, so nothing of
 * JACK's is held. */
#include <stddef.h>

void* jack_client_open(const char* name, int options, int* status, ...)
{
    (void)name;
    (void)options;
    if (status)
        *status = 0x01; /* JackFailure */
    return NULL;
}
