#pragma once
// The search of the key finder, without the host: record keys looked for in a story's
// text pass after pass, each query finding the first occurrence that no earlier find has
// taken (found text is blanked with spaces), until a pass finds nothing. One pass over the
// text with all keys at once gives every occurrence; the passes are then replayed from
// those lists, so the finds are exactly those of searching key by key.

#include "base/BaseTypes.h"

#include <string>
#include <vector>

class TBKeyFinderSearch {
public:
    struct Find {
        int32 fPosition = 0;
        int32 fQuery = 0;  // index into the queries
        bool operator==(const Find&) const = default;
    };
    // `queries`: the keys in the order one pass asks them. Empty keys and keys made of
    // spaces only never match (blanking would find them again forever). The finds in the
    // order made.
    static std::vector<Find> Run(const std::u16string& text, const std::vector<std::u16string>& queries);
};
