#include "TBSelectedFieldsTagProcessor.h"

#include "ITBPageItemData.h"
#include "ITBTagBoundsAttrData.h"
#include "TBProjectRecordHelper.h"

TBSelectedFieldsTagProcessor::TBSelectedFieldsTagProcessor(K2Vector<TBProjectProductField>& output, int16 loadPolicy)
    : fOutput(output), fLoadPolicy(loadPolicy)
{
}

bool16 TBSelectedFieldsTagProcessor::ProcessTag(ITextModel*, int32, int32, ITBTagBoundsAttrData* startMarker,
                                                ITBTagBoundsAttrData*, bool16)
{
    if (startMarker)
        Append(startMarker->GetProjectName(), startMarker->GetUniqueIdentifier(), startMarker->GetFieldName());
    return kTrue;
}

bool16 TBSelectedFieldsTagProcessor::ProcessAdornedFrame(const UIDRef&, ITBPageItemData* data)
{
    if (data && data->IsFieldOrLockedField())
        Append(data->GetProjectName(), data->GetUniqueIdentifier(), data->GetFieldName());
    return kTrue;
}

void TBSelectedFieldsTagProcessor::Append(const PMString& project, const PMString& key, const PMString& field)
{
    TBProjectRecordHelper helper;
    if (!helper.Initialise(project, key, field, 0)) return;
    fOutput.push_back(TBProjectProductField(helper.GetProject(), helper.GetRecord(), helper.GetField()));
}
