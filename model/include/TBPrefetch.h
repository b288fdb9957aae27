#pragma once
// Asks for the cache line at `address` without waiting for it. GCC drops a plain prefetch hint
// whose address is loaded for the hint alone (a record's list of fields, a row found through
// a row), which leaves every element of a long pass a cache miss; the instruction is written
// out.

inline void TBPrefetch(const void* address)
{
#if defined(__x86_64__) && defined(__GNUC__)
    asm volatile("prefetcht0 (%0)" : : "r"(address));
#else
    __builtin_prefetch(address);
#endif
}

// Asks for every cache line of the `bytes` from `address`: an object read at both ends (a
// field's flags behind its texts) spans two or three lines, and the first alone leaves the
// rest a miss.
inline void TBPrefetchBytes(const void* address, unsigned bytes)
{
    constexpr unsigned long kLine = 64;
    const auto first = reinterpret_cast<unsigned long>(address) & ~(kLine - 1);
    const auto last = (reinterpret_cast<unsigned long>(address) + bytes - 1) & ~(kLine - 1);
    for (unsigned long line = first; line <= last; line += kLine) TBPrefetch(reinterpret_cast<const void*>(line));
}

// Keeps a value read only so that the memory behind it arrives before it is needed (the cells
// of a record some rows ahead): with no use of the value the compiler drops the read.
template <typename T>
inline void TBKeepRead(const T& value)
{
    asm volatile("" : : "r"(value));
}
