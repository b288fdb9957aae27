#pragma once
// Memory for records of one size. A data source makes a record for each of its rows and lets
// go of them all when it closes, a million at a time: the blocks here are carved in order from
// slabs of some forty thousand, each slab counting its blocks out, so a closed source gives its
// memory back to the system as the last record of each slab goes, instead of leaving it on a
// free list for sizes that may never be asked for again. One emptied slab is kept for the next
// records, so that a record made and dropped over and over does not map and unmap a slab each
// time.
//
// Making and letting go of a block costs the same at any count: a slab lies at an address
// that is a multiple of its size, so a block finds its slab by masking its address; a slab
// keeps its own list of blocks given back and stands on the list of slabs with room while it
// has one.
//
// No lock: records are made and let go on the main thread only (the model's one other thread,
// the link status worker, touches no record), and a lock taken a million times would cost
// more than the rest of a block's life here (the thread that makes slabs ready ahead shares
// only its own queue of them, under its own lock). Under AddressSanitizer every block comes from the
// heap, so that a record used after it was let go is still caught.

#include <cstddef>
#include <cstdint>

#if defined(__SANITIZE_ADDRESS__)
#define TB_RECORD_SLABS_PASS_THROUGH 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TB_RECORD_SLABS_PASS_THROUGH 1
#endif
#endif

class TBRecordSlabs {
public:
#ifdef TB_RECORD_SLABS_PASS_THROUGH
    static constexpr bool kPassesThrough = true;
#else
    static constexpr bool kPassesThrough = false;
#endif
    // A huge page: a reopen of a million records took about 8% longer with slabs of 256 KB,
    // even with their pages made in one call each.
    static constexpr std::size_t kSlabBytes = 2 * 1024 * 1024;

    // Blocks of `blockBytes`, a multiple of the alignment of what they hold (8 at least) well below kSlabBytes.
    explicit constexpr TBRecordSlabs(std::size_t blockBytes) : fBlockBytes(blockBytes) {}
    TBRecordSlabs(const TBRecordSlabs&) = delete;
    TBRecordSlabs& operator=(const TBRecordSlabs&) = delete;
    // The kept empty slab goes back; a slab with a block still out stays where it is.
    ~TBRecordSlabs();

    // Throws std::bad_alloc when the system has no memory for a new slab.
    void* Allocate();
    // About `blocks` more are to be handed out soon: where the room held falls short of them by
    // more than half a slab, the next slab is mapped and its pages made on a thread of its own,
    // so that the system's zeroing of them (a large load's records fault in 32 MB) is done
    // while the caller does other work; a slab wanted before it is ready is waited for. Only
    // for the slabs in huge pages (a large load): a small catalogue's stay as they were.
    void PrepareAhead(std::size_t blocks);
    // The slabs made ready and not taken go back, and the thread that made them ends.
    void DropPrepared() noexcept;
    // `block` came from Allocate of this pool.
    void Free(void* block) noexcept;

    // The slabs held, each kSlabBytes of memory (none while blocks pass through to the heap).
    std::size_t CountSlabs() const { return fSlabs; }
    // The slabs made ready ahead and not yet taken, each kSlabBytes of memory beside those.
    std::size_t CountPrepared() const;
    std::size_t BlocksPerSlab() const;

private:
    struct Slab;
    struct Preparer;
    Slab* NewSlab();
    Slab* StartSlab(void* memory) noexcept;
    void LinkRoom(Slab* slab) noexcept;
    void UnlinkRoom(Slab* slab) noexcept;
    void Emptied(Slab* slab) noexcept;
    void GiveBack(Slab* slab) noexcept;

    std::size_t fBlockBytes;
    // The slabs with a block to hand out, the one that last gained room first.
    Slab* fRoom = nullptr;
    // The emptied slab kept for the next records; it stands on the room list.
    Slab* fSpare = nullptr;
    std::size_t fSlabs = 0;
    // Made by the first PrepareAhead that needs a slab, gone with DropPrepared.
    Preparer* fPreparer = nullptr;
};
