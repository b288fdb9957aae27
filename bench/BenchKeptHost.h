#pragma once
// The one host fixture a benchmark program keeps for the data set `Key` names: made at the
// first use of that key (the one kept before goes first), so that benchmarks of one size share
// what it built. It ends as the next host starts (BenchHostTurn.h) or main ends, while the
// host's own singletons still live.

#include "BenchHostTurn.h"

#include <benchmark/benchmark.h>

#include <memory>

template <class Host, class Key>
class BenchKeptHost {
public:
    static std::unique_ptr<Host>& Slot()
    {
        static std::unique_ptr<Host> current;
        return current;
    }
    // The host for `key`, `make` building it when it is not the one kept; nil, with the
    // benchmark skipped, when it could not be set up (its fError says why).
    template <class Make>
    static Host* For(const Key& key, benchmark::State& state, Make make)
    {
        std::unique_ptr<Host>& current = Slot();
        if (!current || !(KeptKey() == key)) {
            current.reset();
            EndKeptHost();
            current = make();
            KeptKey() = key;
            KeptHostEnd() = [] { Slot().reset(); };
        }
        if (!current->fError.empty()) {
            state.SkipWithError(current->fError.c_str());
            return nullptr;
        }
        return current.get();
    }

private:
    static Key& KeptKey()
    {
        static Key key{};
        return key;
    }
};
