#pragma once
// Memory for the rows a record shows under it: expanded record rows, their component rows,
// cells and cell components. Opening or closing a field under every record makes or lets go
// of tens of thousands of these small objects at once. Taken from the general heap they lie
// among everything else, and letting them go has the allocator merge each with its
// neighbours, a cache miss apiece once the rows outgrow the caches, so the time per record
// grew with the table. Here each size has blocks of its own, carved in order from large
// slabs; a block let go waits on its size's list for the next object of that size, and
// making or letting go of one costs the same at any table size.
//
// Record and group rows stay on the heap: a table's are made in bulk and walked in their
// order, and a list hands blocks back in the order they were let go, which would scatter a
// rebuilt table over memory.
//
// Slabs are never given back: the model and the user-interface plug-in each compile this
// code and an object made in one may be let go in the other, so a block can end up on the
// other copy's list. What is kept is the most ever shown at once. Rows are made and let go
// on the main thread only, as every panel object is. Under AddressSanitizer every block
// comes from the heap, so that an object used after it was let go is still caught.

#include "base/K2Vector.h"

#include <cstddef>

#if defined(__SANITIZE_ADDRESS__)
#define TB_ROW_POOL_PASS_THROUGH 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TB_ROW_POOL_PASS_THROUGH 1
#endif
#endif

class TBRowPool {
public:
#ifdef TB_ROW_POOL_PASS_THROUGH
    static constexpr bool kPassesThrough = true;
#else
    static constexpr bool kPassesThrough = false;
#endif
    static void* Allocate(std::size_t size);
    static void Deallocate(void* block, std::size_t size) noexcept;
};

// Gives a class (and every class derived from it) its memory from the pool.
#define TB_ROW_POOL_ALLOCATED                                           \
    static void* operator new(std::size_t size)                         \
    {                                                                   \
        return TBRowPool::Allocate(size);                               \
    }                                                                   \
    static void operator delete(void* block, std::size_t size) noexcept \
    {                                                                   \
        TBRowPool::Deallocate(block, size);                             \
    }

// The same for the buffers of the rows' own lists.
template <class T>
class TBRowPoolAllocator {
public:
    using value_type = T;

    TBRowPoolAllocator() = default;
    template <class U>
    TBRowPoolAllocator(const TBRowPoolAllocator<U>&) noexcept
    {
    }
    T* allocate(std::size_t count) { return static_cast<T*>(TBRowPool::Allocate(count * sizeof(T))); }
    void deallocate(T* block, std::size_t count) noexcept { TBRowPool::Deallocate(block, count * sizeof(T)); }
    template <class U>
    bool operator==(const TBRowPoolAllocator<U>&) const noexcept
    {
        return true;
    }
};

template <class T>
using TBRowPoolVector = K2Vector<T, TBRowPoolAllocator<T>>;
