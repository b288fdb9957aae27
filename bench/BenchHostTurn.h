#pragma once
// One host runs at a time in a benchmark program, whose benchmarks may come from several
// sources: the end of the host a source keeps in a slot of its own (and of what its benchmarks
// keep of it) is set as that host is made, and runs as the next host starts or main ends.

#include <functional>
#include <utility>

inline std::function<void()>& KeptHostEnd()
{
    static std::function<void()> end;
    return end;
}

inline void EndKeptHost()
{
    const std::function<void()> end = std::exchange(KeptHostEnd(), {});
    if (end) end();
}
