#include "TBPlacedFieldNames.h"

#include "ITBTagBoundsAttrData.h"
#include "TBTextUtils.h"
#include "TBUntranslatable.h"

#include <algorithm>
#include <string>

K2Vector<PMString> TBPlacedFieldNames::Of(ITextModel* story, int32 start, int32 end)
{
    TBPlacedFieldNames fields;
    if (story && end >= start) TBTextUtils::ProcessTextModelRange(story, start, end, &fields, 0);
    return fields.Names();
}

bool16 TBPlacedFieldNames::ProcessTag(ITextModel*, int32 start, int32, ITBTagBoundsAttrData* startMarker,
                                      ITBTagBoundsAttrData*, bool16)
{
    if (!startMarker) return kTrue;
    const std::string name = startMarker->GetProjectName().GetUTF8String() + " " +
                             startMarker->GetUniqueIdentifier().GetUTF8String() + " " +
                             startMarker->GetFieldName().GetUTF8String();
    fFound.emplace_back(start, Untranslatable(PMString(name)));
    return kTrue;
}

K2Vector<PMString> TBPlacedFieldNames::Names()
{
    std::stable_sort(fFound.begin(), fFound.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    K2Vector<PMString> names;
    for (const auto& found : fFound)
        if (std::find(names.begin(), names.end(), found.second) == names.end()) names.push_back(found.second);
    return names;
}
