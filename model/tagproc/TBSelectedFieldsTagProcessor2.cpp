#include "TBSelectedFieldsTagProcessor2.h"

#include "ITBTagBoundsAttrData.h"

bool16 TBSelectedFieldsTagProcessor2::ProcessTag(ITextModel*, int32, int32, ITBTagBoundsAttrData* startMarker,
                                                 ITBTagBoundsAttrData*, bool16)
{
    if (!startMarker) return kTrue;
    fProjectNames.push_back(startMarker->GetProjectName());
    fRecordKeys.push_back(startMarker->GetUniqueIdentifier());
    fFieldNames.push_back(startMarker->GetFieldName());
    return kTrue;
}
