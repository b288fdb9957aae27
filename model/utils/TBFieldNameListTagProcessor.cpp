/*
 * The three walk callbacks pass field names to Add, which alone decides what enters the list. They
 * return kTrue even when nothing was added.
 */
#include "TBFieldNameListTagProcessor.h"

#include "ITBPageItemData.h"
#include "ITBTagBoundsAttrData.h"

// The flag is kept apart from the list, so an empty wanted list gathers nothing instead of
// everything.
TBFieldNameListTagProcessor::TBFieldNameListTagProcessor(const K2Vector<PMString>& wanted)
    : fLimited(true), fWanted(wanted)
{
}

void TBFieldNameListTagProcessor::Add(const PMString& name)
{
    // A negative Location means not found. With A and B wanted, meeting B, C, B, A leaves B, A.
    if (name.IsEmpty() || fNames.Location(name) >= 0) return;
    if (fLimited && fWanted.Location(name) < 0) return;
    fNames.Append(name);
}

bool16 TBFieldNameListTagProcessor::ProcessTag(ITextModel*, int32, int32, ITBTagBoundsAttrData* startMarker,
                                               ITBTagBoundsAttrData*, bool16)
{
    if (startMarker) Add(startMarker->GetFieldName());
    return kTrue;
}

bool16 TBFieldNameListTagProcessor::ProcessAdornedStory(ITextModel*, int32, ITBPageItemData* data)
{
    // Every story carries the data; only a tagged one shows a field.
    if (data && data->GetType() != ITBPageItemData::kUntagged) Add(data->GetFieldName());
    return kTrue;
}

bool16 TBFieldNameListTagProcessor::ProcessAdornedFrame(const UIDRef&, ITBPageItemData* data)
{
    if (data && data->GetType() != ITBPageItemData::kUntagged) Add(data->GetFieldName());
    return kTrue;
}
