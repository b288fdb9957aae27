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
