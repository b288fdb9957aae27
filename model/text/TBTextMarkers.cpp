#include "TBTextMarkers.h"

#include "ITBTabularFieldIDs.h"
#include "ITBTagBoundsAttrData.h"
#include "TBID.h"

#include "commands/CmdUtils.h"
#include "commands/ErrorUtils.h"
#include "commands/ICommand.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"
#include "text/AttributeBossList.h"
#include "text/IAttributeStrand.h"
#include "text/ITextAttrString.h"
#include "text/ITextModel.h"
#include "text/ITextModelCmds.h"
#include "text/TextIDs.h"

#include <boost/shared_ptr.hpp>

namespace {

// The story's very last character (its final paragraph mark) never carries a marker.
bool InText(ITextModel* story, int32 index)
{
    return story && index >= 0 && index < story->TotalLength() - 1;
}

ITBTagBoundsAttrData* QueryMarker(ITextModel* story, int32 index)
{
    if (!InText(story, index)) return nullptr;
    InterfacePtr<IAttributeStrand> strand(
        static_cast<IAttributeStrand*>(story->QueryStrand(kCharAttrStrandBoss, IID_IATTRIBUTESTRAND)));
    if (!strand) return nullptr;
    auto overrides = strand->GetLocalOverrides(index);
    if (!overrides) return nullptr;
    return static_cast<ITBTagBoundsAttrData*>(
        overrides->QueryByClassID(kTBTagBoundsAttrBoss, IID_ITBTAGBOUNDSATTRDATA));
}

bool16 ApplyToCharacter(ITextModel* story, int32 index, const boost::shared_ptr<AttributeBossList>& list)
{
    InterfacePtr<ITextModelCmds> commands(story, IID_ITEXTMODELCMDS);
    if (!commands) return kFalse;
    InterfacePtr<ICommand> command(commands->ApplyCmd(index, 1, list, kCharAttrStrandBoss));
    if (!command) return kFalse;
    if (CmdUtils::ProcessCommand(command) == kSuccess) return kTrue;
    ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    return kFalse;
}

}  // namespace

bool16 TBTextMarkers::ClearAttribute(ITextModel* story, int32 start, int32 length)
{
    if (!story) return kFalse;
    InterfacePtr<ITextModelCmds> commands(story, IID_ITEXTMODELCMDS);
    InterfacePtr<IPMUnknown> marker(CreateObject(kTBTagBoundsAttrBoss, IID_ITBTAGBOUNDSATTRDATA));
    if (!commands || !marker) return kFalse;
    auto classes = boost::shared_ptr<AttributeBossList>(new AttributeBossList);
    classes->ApplyAttribute(marker);
    InterfacePtr<ICommand> command(commands->ClearOverridesCmd(start, length, classes));
    if (!command) return kFalse;
    if (CmdUtils::ProcessCommand(command) == kSuccess) return kTrue;
    ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    return kFalse;
}

bool16 TBTextMarkers::ApplyCharAttribute(ITextModel* story, int32 index, int32 type, const PMString& projectName,
                                         const PMString& key, const PMString& fieldName, int16 error, int16)
{
    if (!InText(story, index)) return kFalse;
    InterfacePtr<ITBTagBoundsAttrData> marker(
        static_cast<ITBTagBoundsAttrData*>(CreateObject(kTBTagBoundsAttrBoss, IID_ITBTAGBOUNDSATTRDATA)));
    if (!marker) return kFalse;
    marker->SetType(static_cast<int16>(type));
    marker->SetProjectName(projectName);
    marker->SetUniqueIdentifier(key);
    marker->SetFieldName(fieldName);
    marker->SetError(error);
    auto list = boost::shared_ptr<AttributeBossList>(new AttributeBossList);
    list->ApplyAttribute(marker);
    return ApplyToCharacter(story, index, list);
}

PMString TBTextMarkers::GetAdditionalMarkerData(ITextModel* story, int32 index)
{
    InterfacePtr<ITBTagBoundsAttrData> marker(QueryMarker(story, index));
    InterfacePtr<ITextAttrString> data(marker, IID_ITEXTATTRSTRING);
    return data ? data->Get() : PMString();
}

bool16 TBTextMarkers::SetAdditionalMarkerData(ITextModel* story, int32 index, const PMString& data)
{
    InterfacePtr<ITBTagBoundsAttrData> marker(QueryMarker(story, index));
    if (!marker) return kFalse;
    // The list keeps a copy: the marker stored in the strand is only changed by the command.
    auto list = boost::shared_ptr<AttributeBossList>(new AttributeBossList);
    list->ApplyAttribute(marker);
    InterfacePtr<ITextAttrString> copy(
        static_cast<ITextAttrString*>(list->QueryByClassID(kTBTagBoundsAttrBoss, IID_ITEXTATTRSTRING)));
    if (!copy) return kFalse;
    copy->Set(data);
    return ApplyToCharacter(story, index, list);
}

int32 TBTextMarkers::GetTabularFieldIDs(ITextModel* story, int32 index, PMString& recordID, PMString& fieldID)
{
    InterfacePtr<ITBTagBoundsAttrData> marker(QueryMarker(story, index));
    InterfacePtr<ITBTabularFieldIDs> ids(marker, IID_ITBTABULARFIELDIDS);
    if (!ids || !ids->HasIDs()) return 0;
    recordID = ids->GetRecordID();
    fieldID = ids->GetFieldID();
    return 1;
}

bool16 TBTextMarkers::SetTabularFieldIDs(ITextModel* story, int32 index, const PMString& recordID,
                                         const PMString& fieldID)
{
    InterfacePtr<ITBTagBoundsAttrData> marker(QueryMarker(story, index));
    if (!marker) return kFalse;
    auto list = boost::shared_ptr<AttributeBossList>(new AttributeBossList);
    list->ApplyAttribute(marker);
    InterfacePtr<ITBTabularFieldIDs> copy(
        static_cast<ITBTabularFieldIDs*>(list->QueryByClassID(kTBTagBoundsAttrBoss, IID_ITBTABULARFIELDIDS)));
    if (!copy) return kFalse;
    copy->Set(recordID, fieldID);
    return ApplyToCharacter(story, index, list);
}
