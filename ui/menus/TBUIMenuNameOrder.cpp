#include "TBUIMenuNameOrder.h"

#include "ITBFieldDefinition.h"
#include "ITBFieldDefinitionList.h"

#include <algorithm>

std::vector<PMString> TBUIMenuNameOrder::DefinitionNames(const ITBFieldDefinitionList* definitions)
{
    std::vector<PMString> names;
    const int32 count = definitions ? definitions->Length() : 0;
    for (int32 i = 0; i < count; ++i) {
        const ITBFieldDefinition* definition = definitions->GetByIndex(static_cast<uint32>(i));
        names.push_back(definition ? definition->GetName() : PMString());
    }
    return names;
}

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
