#include "tests/allocation_counter.h"

#include <atomic>
#include <cstdlib>

// The benchmark's own malloc, calloc and realloc take the place of the C library's for every
// library in the process (SDL too), count the call, note its size and hand it on to glibc's own
// functions.
extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* pointer, std::size_t size);
}

namespace {
std::atomic<std::uint64_t> allocations{0};
std::atomic<std::size_t> largest{0};

void noteAllocation(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    std::size_t seen = largest.load(std::memory_order_relaxed);
    while (size > seen && !largest.compare_exchange_weak(seen, size, std::memory_order_relaxed)) {
    }
}
}  // namespace

std::uint64_t allocationCount() {
    return allocations.load(std::memory_order_relaxed);
}

std::size_t largestAllocation() {
    return largest.load(std::memory_order_relaxed);
}

void resetLargestAllocation() {
    largest.store(0, std::memory_order_relaxed);
}

extern "C" {
void* malloc(std::size_t size) noexcept {
    noteAllocation(size);
    return __libc_malloc(size);
}

void* calloc(std::size_t items, std::size_t size) noexcept {
    noteAllocation(items * size);
    return __libc_calloc(items, size);
}

void* realloc(void* pointer, std::size_t size) noexcept {
    noteAllocation(size);
    return __libc_realloc(pointer, size);
}
}
