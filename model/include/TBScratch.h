#pragma once
// A working array of a pass over many records, lent empty from the thread's own pool of its
// kind and given back with its room when the lease ends. A pass over 100,000 records takes
// megabytes of them; fresh from the system on every run, each page is faulted in anew, which
// costs as much as a good part of the pass. Every lease has an array of its own (a nested pass
// leases another); one grown past kKeptBytes gives its memory back.

#include <cstddef>
#include <utility>
#include <vector>

template <class Container>
class TBScratch {
public:
    static constexpr size_t kKeptBytes = size_t{32} << 20;

    TBScratch()
    {
        std::vector<Container>& pool = Pool();
        if (pool.empty()) return;
        fContainer = std::move(pool.back());
        pool.pop_back();
    }
    ~TBScratch()
    {
        if (fContainer.capacity() * sizeof(fContainer[0]) > kKeptBytes) return;
        fContainer.clear();
        Pool().push_back(std::move(fContainer));
    }
    TBScratch(const TBScratch&) = delete;
    TBScratch& operator=(const TBScratch&) = delete;

    Container& operator*() { return fContainer; }
    const Container& operator*() const { return fContainer; }
    Container* operator->() { return &fContainer; }
    const Container* operator->() const { return &fContainer; }

private:
    static std::vector<Container>& Pool()
    {
        thread_local std::vector<Container> pool;
        return pool;
    }
    Container fContainer;
};

template <class T>
using TBScratchVector = TBScratch<std::vector<T>>;
