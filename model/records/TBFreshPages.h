#pragma once
// Memory mapped from the system in huge pages, for the large blocks of the value stores and the
// record slabs (TBLargeBlockAllocator.h, TBRecordSlabs.h).
//
// Where the time goes: the first write to fresh memory faults it in, and the system zeroes
// the page then, on the thread that wrote. Measured on a first load of a million products
// (sampled with call stacks, a virtual machine whose free memory goes back to its host), that
// zeroing took over a quarter of the load, most of it in the 2 MB chunks of the texts and the
// record slabs, each written whole soon after it is mapped. So a block of one huge page is
// taken from a few pages faulted in ahead on a thread of their own, while the load goes on;
// the pages are zero as fresh ones are. The stock is made when such a block is first asked for
// and kept while they are asked for: once none was taken for a quarter of a second, its pages
// go back to the system, so that an idle process holds none. It holds at most kStockPages.
// Other sizes are mapped fresh and fault in where they are written, as before.

#include <cstddef>

class TBFreshPages {
public:
    static constexpr size_t kHugePage = size_t{2} << 20;
    static constexpr size_t kStockPages = 4;

    // `bytes` of zeroed read-write memory aligned to a huge page (asked to be backed by huge
    // pages: only a hint, where the system has none it stays in small pages); nil when the
    // system has no room.
    static void* Map(size_t bytes);
    // The memory of Map(bytes) goes back to the system.
    static void Unmap(void* pages, size_t bytes) noexcept;

    // How many pages the stock holds now, for tests.
    static size_t CountStocked();
};
