#include "TBSelectedFieldsTagProcessor.h"

#include "ITBPageItemData.h"
#include "ITBProject.h"
#include "ITBProjectManager.h"
#include "ITBTagBoundsAttrData.h"
#include "TBProjectRecordHelper.h"

#include "objectmodel/InterfacePtr.h"
#include "session/ISession.h"

TBSelectedFieldsTagProcessor::TBSelectedFieldsTagProcessor(K2Vector<TBProjectProductField>& output,
                                                           eDataSourceLoadPolicy policy)
    : fOutput(output), fLoadPolicy(policy), fProjectManager(QuerySessionPreferences<ITBProjectManager>())
{
}

TBSelectedFieldsTagProcessor::~TBSelectedFieldsTagProcessor()
{
    if (fProjectManager) fProjectManager->Release();
}

bool16 TBSelectedFieldsTagProcessor::ProcessTag(ITextModel*, int32, int32, ITBTagBoundsAttrData* startMarker,
                                                ITBTagBoundsAttrData*, bool16)
{
    if (!startMarker || !startMarker->IsFieldMarker()) return kTrue;
    if (fProjectManager && fLoadPolicy == kOpenDataSources)
        InterfacePtr<ITBProject>(fProjectManager->QueryProjectByName(startMarker->GetProjectName(), 1));
    Append(startMarker->GetProjectName(), startMarker->GetUniqueIdentifier(), startMarker->GetFieldName());
    return kTrue;
}

bool16 TBSelectedFieldsTagProcessor::ProcessAdornedFrame(const UIDRef&, ITBPageItemData* data)
{
    if (data && data->IsField()) Append(data->GetProjectName(), data->GetUniqueIdentifier(), data->GetFieldName());
    return kTrue;
}

void TBSelectedFieldsTagProcessor::Append(const PMString& project, const PMString& key, const PMString& field)
{
    TBProjectRecordHelper helper;
    if (!helper.Initialise(project, key, field, 0)) return;
    fOutput.push_back(TBProjectProductField(helper.GetProject(), helper.GetRecord(), helper.GetField()));
}
