#include "base/SmallObjectPool.h"

#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define TZ_POOL_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TZ_POOL_ADDRESS_SANITIZER 1
#endif
#endif

namespace {

constexpr size_t kGrain = alignof(std::max_align_t);
constexpr size_t kSizes = SmallObjectPool::kLargest / kGrain;
constexpr size_t kBlockSize = 64 * 1024;

#ifdef TZ_POOL_ADDRESS_SANITIZER
constexpr bool kPooled = false;
#else
constexpr bool kPooled = true;
#endif

struct FreePiece {
    FreePiece* fNext;
};

// One thread's lists. Blocks are never given back: their pieces may be in use anywhere,
// and a freed piece goes to the lists of the thread that frees it.
struct ThreadPool {
    FreePiece* fFree[kSizes];
    char* fNext;
    char* fEnd;
};

ThreadPool& Lists()
{
    // Zero-initialised, with nothing to destroy at thread exit.
    static thread_local constinit ThreadPool lists{};
    return lists;
}

size_t SizeIndex(size_t size)
{
    return size == 0 ? 0 : (size - 1) / kGrain;
}

}  // namespace

void* SmallObjectPool::Allocate(size_t size)
{
    if (!kPooled || size > kLargest) return ::operator new(size);
    ThreadPool& lists = Lists();
    const size_t index = SizeIndex(size);
    if (FreePiece* piece = lists.fFree[index]) {
        lists.fFree[index] = piece->fNext;
        // Freed pieces lie scattered after a long run of frees: the next one is fetched
        // while this one is built, so the next request of the size does not wait for it.
        if (piece->fNext) __builtin_prefetch(piece->fNext, 1);
        return piece;
    }
    const size_t rounded = (index + 1) * kGrain;
    if (static_cast<size_t>(lists.fEnd - lists.fNext) < rounded) {
        // The old block's tail is too short for this size: it goes to the list of the
        // sizes it fits, in one piece, rather than being lost.
        if (const size_t left = static_cast<size_t>(lists.fEnd - lists.fNext); left >= kGrain) {
            auto* piece = reinterpret_cast<FreePiece*>(lists.fNext);
            piece->fNext = lists.fFree[left / kGrain - 1];
            lists.fFree[left / kGrain - 1] = piece;
        }
        lists.fNext = static_cast<char*>(::operator new(kBlockSize));
        lists.fEnd = lists.fNext + kBlockSize;
    }
    void* memory = lists.fNext;
    lists.fNext += rounded;
    return memory;
}

void SmallObjectPool::Free(void* memory, size_t size) noexcept
{
    if (!memory) return;
    if (!kPooled || size > kLargest) return ::operator delete(memory);
    ThreadPool& lists = Lists();
    const size_t index = SizeIndex(size);
    auto* piece = static_cast<FreePiece*>(memory);
    piece->fNext = lists.fFree[index];
    lists.fFree[index] = piece;
}
