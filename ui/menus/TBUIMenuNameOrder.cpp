#include "TBUIMenuNameOrder.h"

#include <algorithm>

std::vector<int32> TBUIMenuNameOrder::Places(const std::vector<PMString>& names)
{
    std::vector<int32> sorted(names.size());
    for (size_t i = 0; i < sorted.size(); ++i) sorted[i] = static_cast<int32>(i);
    std::stable_sort(sorted.begin(), sorted.end(), [&names](int32 a, int32 b) {
        return names[static_cast<size_t>(a)].Compare(kFalse, names[static_cast<size_t>(b)]) < 0;
    });
    std::vector<int32> places(sorted.size());
    for (size_t k = 0; k < sorted.size(); ++k) places[static_cast<size_t>(sorted[k])] = static_cast<int32>(k);
    return places;
}
