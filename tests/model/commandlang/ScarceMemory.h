#pragma once
// Memory running out, on demand: while a ScarceMemory lives, the global allocation functions
// refuse any single block larger than the given size with std::bad_alloc. Linking
// ScarceMemory.cpp replaces those functions in the test program.

#include <cstddef>

class ScarceMemory {
public:
    explicit ScarceMemory(std::size_t largestBlock);
    ~ScarceMemory();
    ScarceMemory(const ScarceMemory&) = delete;
    ScarceMemory& operator=(const ScarceMemory&) = delete;

    // How many blocks were refused while this one lived.
    std::size_t Refused() const;
};
