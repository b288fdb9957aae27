#pragma once
// A standard allocator over the small-object pool, for the containers such objects keep.

#include "base/SmallObjectPool.h"

#include <cstddef>

template <class T>
struct SmallObjectAllocator {
    using value_type = T;

    SmallObjectAllocator() = default;
    template <class U>
    SmallObjectAllocator(const SmallObjectAllocator<U>&)
    {
    }

    T* allocate(size_t count) { return static_cast<T*>(SmallObjectPool::Allocate(count * sizeof(T))); }
    void deallocate(T* memory, size_t count) noexcept { SmallObjectPool::Free(memory, count * sizeof(T)); }

    template <class U>
    bool operator==(const SmallObjectAllocator<U>&) const
    {
        return true;
    }
};
