#pragma once
// What a paste put into a story, for the post-processes: the length of each piece pasted,
// in order (a paste of one scrap has one piece).

#include "base/BaseTypes.h"

#include <vector>

class PasteData {
public:
    PasteData() = default;
    explicit PasteData(std::vector<int32> lengths) : fLengths(std::move(lengths)) {}

    int32 GetPieceCount() const { return static_cast<int32>(fLengths.size()); }
    // The length of piece `index`; 0 outside the list.
    int32 GetPastedLength(int32 index) const
    {
        return index >= 0 && index < GetPieceCount() ? fLengths[static_cast<size_t>(index)] : 0;
    }

private:
    std::vector<int32> fLengths;
};
