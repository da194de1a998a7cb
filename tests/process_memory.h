#pragma once

#include <cstddef>

// What the process holds in memory, asked of the operating system the tests run on
// (process_memory.cpp on Linux, windows/ and web/process_memory.cpp elsewhere).

// The largest resident set the process has had so far, in KiB.
long peakMemoryKib();

// Bytes of heap the program has allocated and not yet freed.
std::size_t heapInUse();
