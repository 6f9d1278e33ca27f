// The yardstick of the idle-link benchmark: a process that wakes every 20 ms (the lamp stream's period)
// and does nothing else, run under the same Wine server as the pendant.
#include <windows.h>

int wmain() {
    for (;;) Sleep(20);
}
