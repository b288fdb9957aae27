#include "TBRecordSlabs.h"

#include <sys/mman.h>

#include <new>

namespace {

struct FreeBlock {
    FreeBlock* fNext;
};

// The slab's own fields take the start of its first cache line; its blocks follow.
constexpr std::size_t kHeaderBytes = 64;

// A pool's first slabs (a small catalogue's records) stay in small pages: its last slab, only
// partly carved, would hold its whole 2 MB as a huge page.
constexpr std::size_t kSmallPageSlabs = 4;

void* MapAligned(std::size_t bytes, bool huge)
{
    // Twice the size is mapped so that an aligned stretch lies inside; the rest is unmapped.
    void* mapped = mmap(nullptr, 2 * bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED) return nullptr;
    const auto start = reinterpret_cast<std::uintptr_t>(mapped);
    const std::uintptr_t aligned = (start + bytes - 1) & ~(static_cast<std::uintptr_t>(bytes) - 1);
    if (aligned > start) munmap(mapped, aligned - start);
    if (const std::uintptr_t end = start + 2 * bytes; end > aligned + bytes)
        munmap(reinterpret_cast<void*>(aligned + bytes), end - (aligned + bytes));
    // A slab is a huge page where the system has them: a million records fault in 24 pages
    // rather than 12,000. Only a hint: elsewhere it stays in small pages.
    if (huge) madvise(reinterpret_cast<void*>(aligned), bytes, MADV_HUGEPAGE);
    return reinterpret_cast<void*>(aligned);
}

}  // namespace

struct TBRecordSlabs::Slab {
    // Blocks given back, handed out before the fresh ones.
    FreeBlock* fFree;
    // The first block never handed out; those after it are fresh too.
    char* fFresh;
    Slab* fPrevRoom;
    Slab* fNextRoom;
    std::uint32_t fOut;
    std::uint32_t fCapacity;

    char* FirstBlock() { return reinterpret_cast<char*>(this) + kHeaderBytes; }
};

static_assert(sizeof(void*) * 4 + 8 <= kHeaderBytes);

TBRecordSlabs::~TBRecordSlabs()
{
    if (fSpare) {
        UnlinkRoom(fSpare);
        GiveBack(fSpare);
    }
}

std::size_t TBRecordSlabs::BlocksPerSlab() const
{
    return (kSlabBytes - kHeaderBytes) / fBlockBytes;
}

void* TBRecordSlabs::Allocate()
{
    if constexpr (kPassesThrough) return ::operator new(fBlockBytes);
    Slab* slab = fRoom ? fRoom : NewSlab();
    void* block;
    if (FreeBlock* freed = slab->fFree) {
        slab->fFree = freed->fNext;
        // Blocks given back lie scattered after a run of frees: the next is fetched while
        // this one is built.
        if (freed->fNext) __builtin_prefetch(freed->fNext, 1);
        block = freed;
    } else {
        block = slab->fFresh;
        slab->fFresh += fBlockBytes;
    }
    if (slab == fSpare) fSpare = nullptr;
    if (++slab->fOut == slab->fCapacity) UnlinkRoom(slab);
    return block;
}

void TBRecordSlabs::Free(void* block) noexcept
{
    if (!block) return;
    if constexpr (kPassesThrough) return ::operator delete(block);
    auto* slab = reinterpret_cast<Slab*>(reinterpret_cast<std::uintptr_t>(block) &
                                         ~(static_cast<std::uintptr_t>(kSlabBytes) - 1));
    auto* freed = static_cast<FreeBlock*>(block);
    freed->fNext = slab->fFree;
    slab->fFree = freed;
    if (slab->fOut-- == slab->fCapacity) LinkRoom(slab);
    if (slab->fOut == 0) Emptied(slab);
}

TBRecordSlabs::Slab* TBRecordSlabs::NewSlab()
{
    void* memory = MapAligned(kSlabBytes, fSlabs >= kSmallPageSlabs);
    if (!memory) throw std::bad_alloc();
    auto* slab = static_cast<Slab*>(memory);
    slab->fFree = nullptr;
    slab->fFresh = slab->FirstBlock();
    slab->fOut = 0;
    slab->fCapacity = static_cast<std::uint32_t>(BlocksPerSlab());
    LinkRoom(slab);
    ++fSlabs;
    return slab;
}

void TBRecordSlabs::LinkRoom(Slab* slab) noexcept
{
    slab->fPrevRoom = nullptr;
    slab->fNextRoom = fRoom;
    if (fRoom) fRoom->fPrevRoom = slab;
    fRoom = slab;
}

void TBRecordSlabs::UnlinkRoom(Slab* slab) noexcept
{
    if (slab->fPrevRoom)
        slab->fPrevRoom->fNextRoom = slab->fNextRoom;
    else
        fRoom = slab->fNextRoom;
    if (slab->fNextRoom) slab->fNextRoom->fPrevRoom = slab->fPrevRoom;
}

void TBRecordSlabs::Emptied(Slab* slab) noexcept
{
    if (fSpare) {
        UnlinkRoom(slab);
        GiveBack(slab);
        return;
    }
    // Kept, it is carved in order again, as a new slab would be.
    slab->fFree = nullptr;
    slab->fFresh = slab->FirstBlock();
    fSpare = slab;
}

void TBRecordSlabs::GiveBack(Slab* slab) noexcept
{
    munmap(slab, kSlabBytes);
    --fSlabs;
}
