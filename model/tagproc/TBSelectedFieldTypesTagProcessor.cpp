#include "TBSelectedFieldTypesTagProcessor.h"

#include "ITBCommands.h"
#include "ITBPageItemData.h"
#include "ITBSetPageItemDataCmdData.h"
#include "ITBTagBoundsAttrData.h"
#include "ITBTextMarkers.h"

#include "commands/ErrorUtils.h"
#include "commands/ICommand.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"

bool16 TBSelectedFieldTypesTagProcessor::ProcessTag(ITextModel* story, int32 start, int32 length,
                                                    ITBTagBoundsAttrData* startMarker, ITBTagBoundsAttrData*, bool16)
{
    if (!startMarker || !ShouldUpdateTextModel(story) || IsOnLockedLayer(story, start, length)) return kTrue;
    const int16 type = startMarker->GetType();
    if (type != ITBTagBoundsAttrData::eFieldStart && type != ITBTagBoundsAttrData::eLockedFieldStart) return kTrue;
    if (fMode == kCount) {
        ++(type == ITBTagBoundsAttrData::eFieldStart ? fUnlockedCount : fLockedCount);
        return kTrue;
    }
    if (fMode != kLock && fMode != kUnlock) return kTrue;
    Utils<ITBTextMarkers> markers;
    if (!markers) return kTrue;
    // Copies: re-marking the end marker may hand the start marker's run a new attribute.
    const PMString project = startMarker->GetProjectName();
    const PMString key = startMarker->GetUniqueIdentifier();
    const PMString field = startMarker->GetFieldName();
    const bool lock = fMode == kLock;
    if (markers->ApplyCharAttribute(story, start + length - 1,
                                    lock ? ITBTagBoundsAttrData::eLockedFieldEnd : ITBTagBoundsAttrData::eFieldEnd,
                                    project, key, field, 0, 1))
        markers->ApplyCharAttribute(story, start,
                                    lock ? ITBTagBoundsAttrData::eLockedFieldStart : ITBTagBoundsAttrData::eFieldStart,
                                    project, key, field, 0, 1);
    return kTrue;
}

bool16 TBSelectedFieldTypesTagProcessor::ProcessAdornedFrame(const UIDRef& frame, ITBPageItemData* data)
{
    if (!data) return kTrue;
    const ITBPageItemData::eType type = data->GetType();
    if (fMode == kCount) {
        if (type == ITBPageItemData::kFieldFrame) ++fUnlockedCount;
        if (type == ITBPageItemData::kLockedFieldFrame) ++fLockedCount;
        return kTrue;
    }
    if ((fMode != kLock && fMode != kUnlock) ||
        (type != ITBPageItemData::kFieldFrame && type != ITBPageItemData::kLockedFieldFrame))
        return kTrue;
    Utils<ITBCommands> commands;
    InterfacePtr<ICommand> command(commands ? commands->QueryTBSetPageItemDataCmd(
                                                  frame, data->GetProjectName(), data->GetUniqueIdentifier(),
                                                  data->GetFieldName(), data->GetSpiderImport())
                                            : nullptr);
    InterfacePtr<ITBSetPageItemDataCmdData> commandData(command, IID_ITBSETPAGEITEMDATACMDDATA);
    if (!command || !commandData) return kFalse;
    commandData->SetType(fMode == kLock ? ITBPageItemData::kLockedFieldFrame : ITBPageItemData::kFieldFrame);
    commandData->SetUpdatePlacedCounts(kFalse);
    if (commands->ProcessCommand(command) != kSuccess) ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    return kTrue;
}
