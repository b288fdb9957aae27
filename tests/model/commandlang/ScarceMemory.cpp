/*
 * Replaces the program's global new and delete so that a test can make large allocations fail. The
 * forms of new defined here go through Allocate, which checks the request against a process-wide
 * limit, and the deletes give blocks back with free, to match malloc. A ScarceMemory object sets
 * that limit and lifts it when destroyed.
 */
#include "ScarceMemory.h"

#include <atomic>
#include <cstdlib>
#include <limits>
#include <new>

namespace {
// Constant-initialised, so the limit is in place even when other static constructors allocate.
std::atomic<std::size_t> gLargestBlock{std::numeric_limits<std::size_t>::max()};
std::atomic<std::size_t> gRefused{0};
}  // namespace

ScarceMemory::ScarceMemory(std::size_t largestBlock)
{
    gRefused = 0;
    gLargestBlock = largestBlock;
}

ScarceMemory::~ScarceMemory()
{
    gLargestBlock = std::numeric_limits<std::size_t>::max();
}

std::size_t ScarceMemory::Refused() const
{
    return gRefused.load();
}

namespace {

void* Allocate(std::size_t size) noexcept
{
    // A request equal to the limit passes: with 1000, 1000 bytes are served and 1001 refused.
    if (size > gLargestBlock.load(std::memory_order_relaxed)) {
        ++gRefused;
        return nullptr;
    }
    // malloc(0) may return null, which operator new would report as bad_alloc.
    return std::malloc(size ? size : 1);
}

}  // namespace

// Every form that a plain delete may be asked to give back is replaced, so that each block
// goes back to the allocator it came from.
void* operator new(std::size_t size)
{
    if (void* block = Allocate(size)) return block;
    throw std::bad_alloc();
}

void* operator new[](std::size_t size)
{
    return operator new(size);
}

void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    return Allocate(size);
}

void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    return Allocate(size);
}

void operator delete(void* block) noexcept
{
    std::free(block);
}

void operator delete[](void* block) noexcept
{
    std::free(block);
}

void operator delete(void* block, std::size_t) noexcept
{
    std::free(block);
}

void operator delete[](void* block, std::size_t) noexcept
{
    std::free(block);
}

void operator delete(void* block, const std::nothrow_t&) noexcept
{
    std::free(block);
}

void operator delete[](void* block, const std::nothrow_t&) noexcept
{
    std::free(block);
}
