#include "TBFreshPages.h"

#include <sys/mman.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

#ifndef MADV_POPULATE_WRITE
#define MADV_POPULATE_WRITE 23
#endif

namespace {

size_t Rounded(size_t bytes)
{
    return (bytes + TBFreshPages::kHugePage - 1) & ~(TBFreshPages::kHugePage - 1);
}

void* MapAligned(size_t bytes)
{
    const size_t size = Rounded(bytes);
    // Mapped one huge page longer than asked, so that an aligned start lies within; the ends
    // around it go back at once.
    void* mapped = mmap(nullptr, size + TBFreshPages::kHugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS,
                        -1, 0);
    if (mapped == MAP_FAILED) return nullptr;
    const auto begin = reinterpret_cast<uintptr_t>(mapped);
    const uintptr_t aligned = (begin + TBFreshPages::kHugePage - 1) & ~(TBFreshPages::kHugePage - 1);
    if (aligned > begin) munmap(mapped, aligned - begin);
    if (const size_t tail = begin + TBFreshPages::kHugePage - aligned)
        munmap(reinterpret_cast<void*>(aligned + size), tail);
    madvise(reinterpret_cast<void*>(aligned), size, MADV_HUGEPAGE);
    return reinterpret_cast<void*>(aligned);
}

// Faults the page in, zeroed, without changing what it reads.
void Populate(void* page, size_t bytes)
{
    if (madvise(page, bytes, MADV_POPULATE_WRITE) == 0) return;
    // A system before 5.14: a write to every small page does the same.
    const auto small = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    auto* at = static_cast<volatile char*>(page);
    for (size_t offset = 0; offset < bytes; offset += small) at[offset] = 0;
}

class Stock {
public:
    ~Stock()
    {
        {
            std::lock_guard<std::mutex> lock(fMutex);
            fStopping = true;
        }
        fWake.notify_all();
        if (fFiller.joinable()) fFiller.join();
        for (void* page : fReady) munmap(page, TBFreshPages::kHugePage);
    }

    // A page faulted in ahead, or nil when none is ready; either way the stock is asked to be
    // full again.
    void* Take()
    {
        void* page = nullptr;
        {
            std::lock_guard<std::mutex> lock(fMutex);
            if (!fFiller.joinable()) fFiller = std::thread([this] { Fill(); });
            if (!fReady.empty()) {
                page = fReady.back();
                fReady.pop_back();
            }
            fWanted = true;
            ++fTakes;
        }
        fWake.notify_one();
        return page;
    }

    size_t Count()
    {
        std::lock_guard<std::mutex> lock(fMutex);
        return fReady.size();
    }

private:
    void Fill()
    {
        std::unique_lock<std::mutex> lock(fMutex);
        while (!fStopping) {
            if (fWanted && fReady.size() < TBFreshPages::kStockPages) {
                lock.unlock();
                void* page = MapAligned(TBFreshPages::kHugePage);
                if (page) Populate(page, TBFreshPages::kHugePage);
                lock.lock();
                if (!page) {
                    // No room: what is asked for is mapped by the asker, as without a stock.
                    fWanted = false;
                    continue;
                }
                fReady.push_back(page);
                continue;
            }
            if (fReady.empty()) {
                fWake.wait(lock);
                continue;
            }
            const uint64_t takes = fTakes;
            if (fWake.wait_for(lock, std::chrono::milliseconds(250)) == std::cv_status::timeout && takes == fTakes &&
                !fStopping) {
                std::vector<void*> idle;
                idle.swap(fReady);
                fWanted = false;
                lock.unlock();
                for (void* page : idle) munmap(page, TBFreshPages::kHugePage);
                lock.lock();
            }
        }
    }

    std::mutex fMutex;
    std::condition_variable fWake;
    std::vector<void*> fReady;
    std::thread fFiller;
    bool fWanted = false;
    bool fStopping = false;
    uint64_t fTakes = 0;
};

Stock& TheStock()
{
    static Stock stock;
    return stock;
}

}  // namespace

void* TBFreshPages::Map(size_t bytes)
{
    if (Rounded(bytes) == kHugePage)
        if (void* page = TheStock().Take()) return page;
    return MapAligned(bytes);
}

void TBFreshPages::Unmap(void* pages, size_t bytes) noexcept
{
    if (pages) munmap(pages, Rounded(bytes));
}

size_t TBFreshPages::CountStocked()
{
    return TheStock().Count();
}
