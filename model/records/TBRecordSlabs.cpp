#include "TBRecordSlabs.h"

#include <sys/mman.h>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>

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

// The pages of fresh memory made now, on this thread, rather than at the first write of each.
void FaultIn(void* memory, std::size_t bytes) noexcept
{
#ifdef MADV_POPULATE_WRITE
    if (madvise(memory, bytes, MADV_POPULATE_WRITE) == 0) return;
#endif
    // An older system: a write to each small page (a huge page takes the first).
    auto* bytesAt = static_cast<volatile char*>(memory);
    for (std::size_t at = 0; at < bytes; at += 4096) bytesAt[at] = 0;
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

// A thread that maps the slabs asked for and faults their pages in, one after the other. Only
// its own members are shared with the caller, under its lock: the slabs' lists stay the
// caller's alone.
struct TBRecordSlabs::Preparer {
    std::mutex fMutex;
    std::condition_variable fChanged;
    std::deque<void*> fReady;
    std::size_t fWanted = 0;   // asked for and not yet mapped
    bool fFailed = false;      // a mapping failed: the caller maps its own
    bool fStopping = false;
    std::thread fThread;

    Preparer() : fThread([this] { Work(); }) {}
    ~Preparer()
    {
        {
            std::lock_guard<std::mutex> lock(fMutex);
            fStopping = true;
        }
        fChanged.notify_all();
        fThread.join();
        for (void* memory : fReady) munmap(memory, kSlabBytes);
    }
    Preparer(const Preparer&) = delete;
    Preparer& operator=(const Preparer&) = delete;

    // Ready or on its way.
    std::size_t Coming()
    {
        std::lock_guard<std::mutex> lock(fMutex);
        return fReady.size() + fWanted;
    }
    void Want()
    {
        {
            std::lock_guard<std::mutex> lock(fMutex);
            ++fWanted;
        }
        fChanged.notify_all();
    }
    // A slab ready, waited for while one is on its way; nil where none is.
    void* Take()
    {
        std::unique_lock<std::mutex> lock(fMutex);
        fChanged.wait(lock, [this] { return !fReady.empty() || fWanted == 0 || fFailed; });
        if (fReady.empty()) return nullptr;
        void* memory = fReady.front();
        fReady.pop_front();
        return memory;
    }

private:
    void Work()
    {
        std::unique_lock<std::mutex> lock(fMutex);
        while (true) {
            fChanged.wait(lock, [this] { return fStopping || (fWanted > 0 && !fFailed); });
            if (fStopping) return;
            lock.unlock();
            void* memory = MapAligned(kSlabBytes, true);
            if (memory) FaultIn(memory, kSlabBytes);
            lock.lock();
            --fWanted;
            if (memory)
                fReady.push_back(memory);
            else
                fFailed = true;
            fChanged.notify_all();
        }
    }
};

TBRecordSlabs::~TBRecordSlabs()
{
    DropPrepared();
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

void TBRecordSlabs::PrepareAhead(std::size_t blocks)
{
    if constexpr (kPassesThrough) return;
    if (fSlabs < kSmallPageSlabs) return;
    std::size_t room = 0;
    for (const Slab* slab = fRoom; slab && room < blocks + BlocksPerSlab() / 2; slab = slab->fNextRoom) room += slab->fCapacity - slab->fOut;
    const std::size_t perSlab = BlocksPerSlab();
    if (room >= blocks + perSlab / 2) return;
    if (fPreparer && fPreparer->Coming() > 0) return;
    if (!fPreparer) {
        try {
            fPreparer = new Preparer;
        } catch (const std::system_error&) {
            // No thread to be had: the slabs are made as they are wanted.
            return;
        }
    }
    fPreparer->Want();
}

void TBRecordSlabs::DropPrepared() noexcept
{
    delete fPreparer;
    fPreparer = nullptr;
}

std::size_t TBRecordSlabs::CountPrepared() const
{
    return fPreparer ? fPreparer->Coming() : 0;
}

TBRecordSlabs::Slab* TBRecordSlabs::NewSlab()
{
    void* memory = fPreparer ? fPreparer->Take() : nullptr;
    if (!memory) memory = MapAligned(kSlabBytes, fSlabs >= kSmallPageSlabs);
    if (!memory) throw std::bad_alloc();
    return StartSlab(memory);
}

TBRecordSlabs::Slab* TBRecordSlabs::StartSlab(void* memory) noexcept
{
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
