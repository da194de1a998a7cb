#pragma once

#include <cstdint>

// Calls to malloc, calloc and realloc in the whole process so far, SDL's included.
std::uint64_t allocationCount();
