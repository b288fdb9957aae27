#include "TBRowPool.h"

#include <new>

// Under the sanitizers every block comes from the heap, so that they see each one: the pool
// itself is left out.
#ifndef TB_ROW_POOL_PASS_THROUGH
namespace {

constexpr std::size_t kGrain = 16;
constexpr std::size_t kLargestPooled = 256;
constexpr std::size_t kSlabBytes = 64 * 1024;

struct FreeBlock {
    FreeBlock* fNext;
};

struct SizeClass {
    FreeBlock* fFree = nullptr;
    // The current slab's blocks not handed out yet.
    char* fNext = nullptr;
    char* fEnd = nullptr;
};

struct Pool {
    SizeClass fClasses[kLargestPooled / kGrain];
    // Every slab, linked through its first block, so that they stay reachable.
    void* fSlabs = nullptr;
};

// Never destroyed: rows still alive when the plug-in is unloaded keep their blocks.
Pool& ThePool()
{
    static Pool* pool = new Pool;
    return *pool;
}

std::size_t ClassOf(std::size_t size)
{
    return (size - 1) / kGrain;
}

void* Carve(SizeClass& sizeClass, Pool& pool, std::size_t blockBytes)
{
    if (static_cast<std::size_t>(sizeClass.fEnd - sizeClass.fNext) < blockBytes) {
        auto* slab = static_cast<char*>(::operator new(kSlabBytes));
        *reinterpret_cast<void**>(slab) = pool.fSlabs;
        pool.fSlabs = slab;
        sizeClass.fNext = slab + kGrain;
        sizeClass.fEnd = slab + kSlabBytes;
    }
    void* block = sizeClass.fNext;
    sizeClass.fNext += blockBytes;
    return block;
}

}  // namespace
#endif

void* TBRowPool::Allocate(std::size_t size)
{
#ifdef TB_ROW_POOL_PASS_THROUGH
    return ::operator new(size);
#else
    if (size == 0 || size > kLargestPooled) return ::operator new(size);
    Pool& pool = ThePool();
    SizeClass& sizeClass = pool.fClasses[ClassOf(size)];
    if (FreeBlock* block = sizeClass.fFree) {
        sizeClass.fFree = block->fNext;
        return block;
    }
    return Carve(sizeClass, pool, (ClassOf(size) + 1) * kGrain);
#endif
}

void TBRowPool::Deallocate(void* block, std::size_t size) noexcept
{
    if (!block) return;
#ifdef TB_ROW_POOL_PASS_THROUGH
    (void)size;
    ::operator delete(block);
#else
    if (size == 0 || size > kLargestPooled) return ::operator delete(block);
    SizeClass& sizeClass = ThePool().fClasses[ClassOf(size)];
    auto* freed = static_cast<FreeBlock*>(block);
    freed->fNext = sizeClass.fFree;
    sizeClass.fFree = freed;
#endif
}
