#pragma once
// A working array of a pass over many records, lent empty from the thread's own pool of
// arrays of its kind and given back with its room when the lease ends. A pass over 100,000
// records takes megabytes of them; fresh from the system on every run, each page is faulted
// in anew, which costs as much as a good part of the pass. Every lease has an array of its
// own (a nested pass leases another); one grown past kKeptBytes gives its memory back.

#include <cstddef>
#include <utility>
#include <vector>

template <class T>
class TBScratchVector {
public:
    static constexpr size_t kKeptBytes = size_t{32} << 20;

    TBScratchVector()
    {
        std::vector<std::vector<T>>& pool = Pool();
        if (pool.empty()) return;
        fVector = std::move(pool.back());
        pool.pop_back();
    }
    ~TBScratchVector()
    {
        if (fVector.capacity() * sizeof(T) > kKeptBytes) return;
        fVector.clear();
        Pool().push_back(std::move(fVector));
    }
    TBScratchVector(const TBScratchVector&) = delete;
    TBScratchVector& operator=(const TBScratchVector&) = delete;

    std::vector<T>& operator*() { return fVector; }
    std::vector<T>* operator->() { return &fVector; }

private:
    static std::vector<std::vector<T>>& Pool()
    {
        thread_local std::vector<std::vector<T>> pool;
        return pool;
    }
    std::vector<T> fVector;
};
