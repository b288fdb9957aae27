#include "TBFieldSourceCollector.h"

#include "ITBPageItemData.h"
#include "ITBTagBoundsAttrData.h"

bool16 TBFieldSourceCollector::ProcessTag(ITextModel*, int32, int32, ITBTagBoundsAttrData* startMarker,
                                          ITBTagBoundsAttrData*, bool16)
{
    if (startMarker && startMarker->IsFieldOrLockedFieldMarker())
        fFields.emplace_back(startMarker->GetProjectName(), startMarker->GetUniqueIdentifier());
    return kTrue;
}

bool16 TBFieldSourceCollector::ProcessAdornedStory(ITextModel*, int32, ITBPageItemData* data)
{
    return Add(data);
}

bool16 TBFieldSourceCollector::ProcessAdornedFrame(const UIDRef&, ITBPageItemData* data)
{
    return Add(data);
}

bool16 TBFieldSourceCollector::Add(ITBPageItemData* data)
{
    if (data && data->IsFieldOrLockedField())
        fFields.emplace_back(data->GetProjectName(), data->GetUniqueIdentifier());
    return kTrue;
}
