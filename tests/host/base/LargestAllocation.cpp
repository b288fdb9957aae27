/*
 * Replaces the program's operator new and delete with ones over malloc and free, and records the
 * largest request made while a LargestAllocation lives; the flag and the maximum are shared by the
 * whole program, so watches must not overlap.
 */
#include "LargestAllocation.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<bool> gWatching{false};
std::atomic<std::size_t> gLargest{0};
}  // namespace

LargestAllocation::LargestAllocation()
{
    gLargest = 0;
    gWatching = true;
}

LargestAllocation::~LargestAllocation()
{
    gWatching = false;
}

std::size_t LargestAllocation::Bytes() const
{
    return gLargest.load();
}

void* operator new(std::size_t size)
{
    if (gWatching.load(std::memory_order_relaxed)) {
        std::size_t largest = gLargest.load(std::memory_order_relaxed);
        // A failed exchange reloads `largest`, so the loop ends once another thread has stored a
        // bigger size.
        while (size > largest && !gLargest.compare_exchange_weak(largest, size)) {
        }
    }
    // malloc(0) may return null, which would look like running out of memory.
    if (void* block = std::malloc(size ? size : 1)) return block;
    throw std::bad_alloc();
}

void operator delete(void* block) noexcept
{
    std::free(block);
}

void operator delete(void* block, std::size_t) noexcept
{
    std::free(block);
}
