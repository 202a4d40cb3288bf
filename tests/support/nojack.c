/* Preloaded into programs that a test may kill while they start. The sound library's JACK
 * support opens JACK's shared metadata database (/dev/shm/jack_db-<uid>) on every start;
 * a process killed while it holds that database's lock makes every later start on the
 * machine wait for ever. With this stand-in the JACK client never opens, so nothing of
 * JACK's is held.
 *
 * With ZEPHRA_JACK_HANGS set, opening the client instead waits a minute before it fails:
 * what a start looks like when that lock is held by a killed process. */
#include <stddef.h>
#include <stdlib.h>
#include <unistd.h>

void* jack_client_open(const char* name, int options, int* status, ...)
{
    (void)name;
    (void)options;
    if (getenv("ZEPHRA_JACK_HANGS"))
        sleep(60);
    if (status)
        *status = 0x01; /* JackFailure */
    return NULL;
}
