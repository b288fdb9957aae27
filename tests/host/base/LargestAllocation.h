#pragma once
// The largest single block asked of the global allocation functions while a watch lasts;
// linking LargestAllocation.cpp replaces those functions in the test program.

#include <cstddef>

class LargestAllocation {
public:
    LargestAllocation();
    ~LargestAllocation();
    LargestAllocation(const LargestAllocation&) = delete;
    LargestAllocation& operator=(const LargestAllocation&) = delete;

    std::size_t Bytes() const;
};
