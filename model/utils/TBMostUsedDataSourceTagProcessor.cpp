/*
 * Tallies tagged fields by data source name during a walk and picks the highest tally on request.
 * The callbacks all feed one map through Count and return kTrue whatever they were given.
 */
#include "TBMostUsedDataSourceTagProcessor.h"

#include "ITBPageItemData.h"
#include "ITBTagBoundsAttrData.h"

void TBMostUsedDataSourceTagProcessor::Count(const PMString& dataSourceName)
{
    // A field without a data source name is left out, so the empty name can never win.
    if (dataSourceName.IsEmpty()) return;
    ++fCounts[dataSourceName.GetUTF8String()];
}

bool16 TBMostUsedDataSourceTagProcessor::ProcessTag(ITextModel*, int32, int32, ITBTagBoundsAttrData* startMarker,
                                                    ITBTagBoundsAttrData*, bool16)
{
    // The end marker is ignored, so a marked range counts once.
    if (startMarker) Count(startMarker->GetProjectName());
    return kTrue;
}

bool16 TBMostUsedDataSourceTagProcessor::ProcessAdornedStory(ITextModel*, int32, ITBPageItemData* data)
{
    if (data && data->GetType() != ITBPageItemData::kUntagged) Count(data->GetProjectName());
    return kTrue;
}

bool16 TBMostUsedDataSourceTagProcessor::ProcessAdornedFrame(const UIDRef&, ITBPageItemData* data)
{
    if (data && data->GetType() != ITBPageItemData::kUntagged) Count(data->GetProjectName());
    return kTrue;
}

PMString TBMostUsedDataSourceTagProcessor::GetMostUsedDataSource() const
{
    const std::pair<const std::string, int32>* best = nullptr;
    // With counts A=2, B=3 and C=3 the strict comparison keeps B.
    for (const auto& entry : fCounts)
        if (!best || entry.second > best->second) best = &entry;
    if (!best) return PMString();
    PMString name(best->first.c_str());
    name.SetTranslatable(kFalse);
    return name;
}
