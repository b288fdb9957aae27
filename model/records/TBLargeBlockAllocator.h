#pragma once
// Memory for the large blocks of a value store (its columns, its texts' largest chunks): a
// block of 2 MB or more is mapped from the system on its own, aligned to a huge page and asked
// to be backed by huge pages, and unmapped when freed. Measured on reopening a million records,
// the first touch of fresh memory took a tenth of the time, one fault per 4 KB; in huge pages
// it is one per 2 MB. The blocks stay out of the heap: huge pages freed into it would back the
// small blocks allocated there later, each a whole 2 MB resident.
// A block of 256 KB or more but below 2 MB is mapped on its own in small pages: such blocks (a
// column's flags or states of a million rows, a text chunk) are often let go within the load
// that made them, and from the heap their pages stayed with the process (the states a cache
// gives that the column no longer needs held 5-10 MB after a reopen). Smaller blocks come
// from the heap as usual. Huge pages pay where many are faulted in, and a block only partly
// filled (a column's last chunk of texts) holds its whole 2 MB in one: the first
// kSmallPagesBytes the process holds in large blocks (a small catalogue's) stay in small
// pages, of which only those written are resident. A block of kTellsLargeBytes or more is no
// small catalogue's (a column's references reserved for a million rows, a reopened column's
// texts): while one is held, every large block takes huge pages from the first, where the
// first 16 MB of a large load were faulted in 4 KB at a time.

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <new>
#include <vector>

#include <sys/mman.h>
#include <unistd.h>

class TBLargeBlocks {
public:
    static constexpr size_t kHugePage = size_t{2} << 20;
    static constexpr size_t kSmallPagesBytes = size_t{16} << 20;
    static constexpr size_t kTellsLargeBytes = size_t{4} << 20;

    static constexpr size_t kMappedApart = size_t{256} << 10;

    static bool IsLarge(size_t bytes) { return bytes >= kHugePage; }

    static void* Allocate(size_t bytes)
    {
        if (bytes < kMappedApart) return ::operator new(bytes);
        if (!IsLarge(bytes)) {
            void* mapped = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
            if (mapped == MAP_FAILED) throw std::bad_alloc();
            return mapped;
        }
        const size_t size = Rounded(bytes);
        // Mapped one huge page longer than asked, so that an aligned start lies within; the
        // ends around it go back at once.
        void* mapped = mmap(nullptr, size + kHugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (mapped == MAP_FAILED) throw std::bad_alloc();
        const auto begin = reinterpret_cast<uintptr_t>(mapped);
        const uintptr_t aligned = (begin + kHugePage - 1) & ~(kHugePage - 1);
        if (aligned > begin) munmap(mapped, aligned - begin);
        if (const size_t tail = begin + kHugePage - aligned) munmap(reinterpret_cast<void*>(aligned + size), tail);
        // Only a hint: where the system has no huge pages the memory stays in small ones.
        const bool tells = size >= kTellsLargeBytes;
        const size_t tellers = tells ? sTellersHeld.fetch_add(1, std::memory_order_relaxed) + 1
                                     : sTellersHeld.load(std::memory_order_relaxed);
        if (sHeld.fetch_add(size, std::memory_order_relaxed) >= kSmallPagesBytes || tellers > 0)
            madvise(reinterpret_cast<void*>(aligned), size, MADV_HUGEPAGE);
        return reinterpret_cast<void*>(aligned);
    }

    static void Free(void* block, size_t bytes)
    {
        if (!block) return;
        if (bytes < kMappedApart) return ::operator delete(block);
        if (TookShrunkTeller(block)) sTellersHeld.fetch_sub(1, std::memory_order_relaxed);
        if (!IsLarge(bytes)) return static_cast<void>(munmap(block, bytes));
        munmap(block, Rounded(bytes));
        if (Rounded(bytes) >= kTellsLargeBytes) sTellersHeld.fetch_sub(1, std::memory_order_relaxed);
        sHeld.fetch_sub(Rounded(bytes), std::memory_order_relaxed);
    }

    // The large block of `bytes` grown to `grown` bytes, its pages moved rather than copied,
    // wherever it now lies: the pages past the old ones are fresh. Nil, nothing done, for a block
    // that is not large or a move the system refuses: it is then copied. A copy of a block of
    // 2 MB or more faulted in every page of the new one, a huge page at a time, to write what
    // the old held.
    static void* Grow(void* block, size_t bytes, size_t grown)
    {
        if (!block || !IsLarge(bytes) || grown <= bytes) return nullptr;
        const size_t size = Rounded(bytes);
        const size_t newSize = Rounded(grown);
        if (newSize == size) return block;
        // The place it moves to is taken aligned first, as Allocate takes it, so that the huge
        // pages it holds stay whole.
        void* mapped = mmap(nullptr, newSize + kHugePage, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (mapped == MAP_FAILED) return nullptr;
        const auto begin = reinterpret_cast<uintptr_t>(mapped);
        const uintptr_t aligned = (begin + kHugePage - 1) & ~(kHugePage - 1);
        void* moved = mremap(block, size, newSize, MREMAP_MAYMOVE | MREMAP_FIXED, reinterpret_cast<void*>(aligned));
        if (moved == MAP_FAILED) {
            munmap(mapped, newSize + kHugePage);
            return nullptr;
        }
        if (aligned > begin) munmap(mapped, aligned - begin);
        if (const size_t tail = begin + kHugePage - aligned) munmap(reinterpret_cast<void*>(aligned + newSize), tail);
        // A block shrunk below telling still tells: once, wherever it now lies.
        const bool toldShrunk = TookShrunkTeller(block);
        if (toldShrunk && newSize < kTellsLargeBytes) NoteShrunkTeller(moved);
        const bool tells = !toldShrunk && size < kTellsLargeBytes && newSize >= kTellsLargeBytes;
        const size_t tellers = tells ? sTellersHeld.fetch_add(1, std::memory_order_relaxed) + 1
                                     : sTellersHeld.load(std::memory_order_relaxed);
        // As Allocate asks: the pages moved keep what was asked for them.
        if (sHeld.fetch_add(newSize - size, std::memory_order_relaxed) >= kSmallPagesBytes || tellers > 0)
            madvise(moved, newSize, MADV_HUGEPAGE);
        return moved;
    }
    // The block of `bytes` keeps its first `kept` bytes where they lie and gives the rest back
    // to the system; Free then takes `kept`. False, nothing done, for a block of the heap or one
    // that would come to fewer bytes than are mapped apart: it is copied instead.
    static bool Shrink(void* block, size_t bytes, size_t kept)
    {
        if (!block || bytes < kMappedApart || kept < kMappedApart || kept > bytes) return false;
        const size_t end = IsLarge(bytes) ? Rounded(bytes) : PageRounded(bytes);
        const size_t keptEnd = IsLarge(kept) ? Rounded(kept) : PageRounded(kept);
        if (keptEnd < end) munmap(static_cast<char*>(block) + keptEnd, end - keptEnd);
        if (IsLarge(bytes)) sHeld.fetch_sub(Rounded(bytes), std::memory_order_relaxed);
        if (IsLarge(kept)) sHeld.fetch_add(Rounded(kept), std::memory_order_relaxed);
        // Held, it still tells, as the large block it was; Free, told only the size kept, learns
        // it from the note.
        if (Tells(bytes) && !Tells(kept)) NoteShrunkTeller(block);
        return true;
    }

private:
    static bool Tells(size_t bytes) { return IsLarge(bytes) && Rounded(bytes) >= kTellsLargeBytes; }
    // The blocks that told and were shrunk below telling, held still: a few at most.
    static void NoteShrunkTeller(void* block)
    {
        std::lock_guard<std::mutex> lock(sShrunkTellersMutex);
        sShrunkTellers.push_back(block);
        sShrunkTellersCount.fetch_add(1, std::memory_order_relaxed);
    }
    static bool TookShrunkTeller(void* block)
    {
        if (sShrunkTellersCount.load(std::memory_order_relaxed) == 0) return false;
        std::lock_guard<std::mutex> lock(sShrunkTellersMutex);
        const auto found = std::find(sShrunkTellers.begin(), sShrunkTellers.end(), block);
        if (found == sShrunkTellers.end()) return false;
        sShrunkTellers.erase(found);
        sShrunkTellersCount.fetch_sub(1, std::memory_order_relaxed);
        return true;
    }
    static size_t PageRounded(size_t bytes)
    {
        static const auto page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
        return (bytes + page - 1) / page * page;
    }
    static size_t Rounded(size_t bytes) { return (bytes + kHugePage - 1) & ~(kHugePage - 1); }

    // The bytes held in large blocks, by every store of the process.
    static inline std::atomic<size_t> sHeld{0};
    // The blocks of kTellsLargeBytes or more held.
    static inline std::atomic<size_t> sTellersHeld{0};
    static inline std::mutex sShrunkTellersMutex;
    static inline std::vector<void*> sShrunkTellers;
    static inline std::atomic<size_t> sShrunkTellersCount{0};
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
