#pragma once
// Memory for bosses, their slot lists, their implementations and the small lists commands
// keep. Such objects are made and dropped by the hundred thousand (an undo step keeps every
// command it processed until the step is dropped), and the general heap serves such a run
// from the scattered pieces the last one left: each size here keeps its own list of freed
// pieces and takes new ones from large blocks, so a size that has pieces freed finds one at
// once. Pieces are
// kept for reuse, never handed back to the heap; each thread keeps its own lists, so any
// thread may free what another made. Under AddressSanitizer every request goes to the
// heap, so that a use after free is still caught.

#include <cstddef>

class SmallObjectPool {
public:
    // Larger requests go to the heap.
    static constexpr size_t kLargest = 512;

    static void* Allocate(size_t size);
    // `size` is what was asked of Allocate.
    static void Free(void* memory, size_t size) noexcept;
};
