// With KAVELO_ONE_CPU set, a test runs as on a machine with one processor: before main, while
// the process has no other thread, it is bound to the first processor it may use. Every thread
// started later inherits that, and Qt sizes its global pool to one thread.
#include <cstdlib>
#include <sched.h>

namespace {

bool BindToOneProcessor()
{
    cpu_set_t Allowed;
    CPU_ZERO(&Allowed);
    if (sched_getaffinity(0, sizeof Allowed, &Allowed) != 0)
        return false;
    for (int Cpu = 0; Cpu < CPU_SETSIZE; ++Cpu)
        if (CPU_ISSET(Cpu, &Allowed)) {
            cpu_set_t One;
            CPU_ZERO(&One);
            CPU_SET(Cpu, &One);
            return sched_setaffinity(0, sizeof One, &One) == 0;
        }
    return false;
}

[[maybe_unused]] const bool BoundToOneProcessor
    = std::getenv("KAVELO_ONE_CPU") != nullptr && BindToOneProcessor();

}
