#include "TBSelectedFieldsTagProcessor.h"

#include "ITBPageItemData.h"
#include "ITBTagBoundsAttrData.h"
#include "TBProjectProductField.h"
#include "TBProjectRecordHelper.h"

TBSelectedFieldsTagProcessor::TBSelectedFieldsTagProcessor(K2Vector<TBProjectProductField>& output, int16 loadPolicy)
    : fOutput(output), fLoadPolicy(loadPolicy)
{
}

bool16 TBSelectedFieldsTagProcessor::ProcessTag(ITextModel*, int32, int32, ITBTagBoundsAttrData* startMarker,
                                                ITBTagBoundsAttrData*, bool16)
{
    if (startMarker && startMarker->IsFieldMarker())
        Add(startMarker->GetProjectName(), startMarker->GetUniqueIdentifier(), startMarker->GetFieldName());
    return kTrue;
}

bool16 TBSelectedFieldsTagProcessor::ProcessAdornedFrame(const UIDRef&, ITBPageItemData* data)
{
    if (data && data->GetType() != 0) Add(data->GetProjectName(), data->GetUniqueIdentifier(), data->GetFieldName());
    return kTrue;
}

void TBSelectedFieldsTagProcessor::Add(const PMString& projectName, const PMString& key, const PMString& fieldName)
{
    TBProjectRecordHelper helper;
    if (!helper.Initialise(projectName, key, fieldName, fLoadPolicy == 1 ? 1 : 0)) return;
    fOutput.push_back(TBProjectProductField(helper.GetProject(), helper.GetRecord(), helper.GetField()));
}
