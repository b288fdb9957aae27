#include "TBCellFormattingOptions.h"

#include <algorithm>

bool16 TBCellFormattingOptions::AddRegExReplacement(const PMString& pattern, const PMString& replacement)
{
    const bool present = std::any_of(fReplacements.begin(), fReplacements.end(),
                                     [&pattern](const auto& pair) { return pair.first == pattern; });
    if (present) return kFalse;
    fReplacements.emplace_back(pattern, replacement);
    return kTrue;
}

bool16 TBCellFormattingOptions::GetRegExReplacement(int32 index, PMString& pattern, PMString& replacement) const
{
    if (index < 0 || index >= GetRegExReplacementCount()) return kFalse;
    pattern = fReplacements[static_cast<size_t>(index)].first;
    replacement = fReplacements[static_cast<size_t>(index)].second;
    return kTrue;
}
