#pragma once
// Memory for the large blocks of a value store (its columns, its texts' largest chunks): a
// block of 2 MB or more is mapped from the system on its own, aligned to a huge page and asked
// to be backed by huge pages, and unmapped when freed. Measured on reopening a million records,
// the first touch of fresh memory took a tenth of the time, one fault per 4 KB; in huge pages
// it is one per 2 MB. The blocks stay out of the heap: huge pages freed into it would back the
// small blocks allocated there later, each a whole 2 MB resident. A block of one huge page
// comes faulted in ahead (TBFreshPages.h).
// Smaller blocks come from the heap as usual.

#include "TBFreshPages.h"

#include <cstddef>
#include <cstdint>
#include <new>

class TBLargeBlocks {
public:
    static constexpr size_t kHugePage = TBFreshPages::kHugePage;

    static bool IsLarge(size_t bytes) { return bytes >= kHugePage; }

    static void* Allocate(size_t bytes)
    {
        if (!IsLarge(bytes)) return ::operator new(bytes);
        void* block = TBFreshPages::Map(bytes);
        if (!block) throw std::bad_alloc();
        return block;
    }

    static void Free(void* block, size_t bytes)
    {
        if (!block) return;
        if (!IsLarge(bytes)) return ::operator delete(block);
        TBFreshPages::Unmap(block, bytes);
    }
};

// The same for the cells of a column.
template <typename T>
class TBLargeBlockAllocator {
public:
    using value_type = T;

    TBLargeBlockAllocator() = default;
    template <typename U>
    TBLargeBlockAllocator(const TBLargeBlockAllocator<U>&) noexcept
    {
    }

    T* allocate(size_t count)
    {
        if (count > SIZE_MAX / sizeof(T)) throw std::bad_array_new_length();
        return static_cast<T*>(TBLargeBlocks::Allocate(count * sizeof(T)));
    }
    void deallocate(T* cells, size_t count) noexcept { TBLargeBlocks::Free(cells, count * sizeof(T)); }

    template <typename U>
    bool operator==(const TBLargeBlockAllocator<U>&) const noexcept
    {
        return true;
    }
};
