/*
 * Collects field names during a walk: both callbacks pass what they meet to Add, which applies the
 * project filter, and GetFieldNameList copies out the result.
 */
#include "TBGetFieldNameListTagProcessor.h"

#include "ITBPageItemData.h"
#include "ITBTagBoundsAttrData.h"

TBGetFieldNameListTagProcessor::TBGetFieldNameListTagProcessor(const K2Vector<PMString>& projectNames)
    : TBFilteredUpdateTagProcessor(projectNames)
{
}

void TBGetFieldNameListTagProcessor::Add(bool16 specifier, const PMString& projectName, const PMString& fieldName)
{
    // The specifier test comes first, so a specifier's project name is never compared with the
    // filter.
    if (!specifier && FilteringByProject() && !IsUpdateProject(projectName)) return;
    // The set drops repeated names and keeps the rest sorted, which gives GetFieldNameList its
    // order.
    fNames.insert(fieldName);
}

bool16 TBGetFieldNameListTagProcessor::ProcessTag(ITextModel*, int32, int32, ITBTagBoundsAttrData* startMarker,
                                                  ITBTagBoundsAttrData*, bool16)
{
    if (startMarker)
        Add(startMarker->IsFieldSpecifier(), startMarker->GetProjectName(), startMarker->GetFieldName());
    return kTrue;
}

bool16 TBGetFieldNameListTagProcessor::ProcessAdornedFrame(const UIDRef&, ITBPageItemData* data)
{
    if (data && data->GetType() != ITBPageItemData::kUntagged)
        Add(data->GetType() == ITBPageItemData::kFieldSpecifierFrame, data->GetProjectName(), data->GetFieldName());
    return kTrue;
}

K2Vector<PMString> TBGetFieldNameListTagProcessor::GetFieldNameList() const
{
    return K2Vector<PMString>(fNames.begin(), fNames.end());
}
