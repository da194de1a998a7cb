#include "tests/process_memory.h"

#include <windows.h>
#include <psapi.h>

constexpr long BYTES_PER_KIB = 1024;

long peakMemoryKib() {
    PROCESS_MEMORY_COUNTERS counters{};
    if (!GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters)) return 0;
    return static_cast<long>(counters.PeakWorkingSetSize / BYTES_PER_KIB);
}

// The C runtime's malloc takes its blocks from the process heap: the busy entries are what the
// program holds.
std::size_t heapInUse() {
    const HANDLE heap = GetProcessHeap();
    std::size_t busy = 0;
    if (!HeapLock(heap)) return 0;
    PROCESS_HEAP_ENTRY entry{};
    while (HeapWalk(heap, &entry)) {
        if (entry.wFlags & PROCESS_HEAP_ENTRY_BUSY) busy += entry.cbData;
    }
    HeapUnlock(heap);
    return busy;
}
