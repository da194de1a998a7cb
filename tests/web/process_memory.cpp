#include "tests/process_memory.h"

#include <malloc.h>
#include <sys/resource.h>

// The browser build's C library reports what it can: its own heap, and rusage as it keeps it.
long peakMemoryKib() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

std::size_t heapInUse() {
    return static_cast<std::size_t>(mallinfo().uordblks);
}
