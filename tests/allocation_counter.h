#pragma once

#include <cstddef>
#include <cstdint>

// Calls to malloc, calloc and realloc in the whole process so far, SDL's included.
std::uint64_t allocationCount();

// The largest single request to malloc, calloc or realloc since resetLargestAllocation().
std::size_t largestAllocation();
void resetLargestAllocation();
