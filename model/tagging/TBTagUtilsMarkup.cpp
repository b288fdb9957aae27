// The tag toolbox marking up content that is already in a document.

#include "TBTagUtils.h"

#include "ITBCommands.h"
#include "ITBTagBoundsAttrData.h"
#include "ITBTextMarkers.h"
#include "TBAbortableCmdSequenceContext.h"
#include "TBProjectRecordHelper.h"
#include "TBTextUtils.h"

#include "commands/CmdUtils.h"
#include "commands/ICommand.h"
#include "database/IDataBase.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "text/ITextModel.h"

ErrorCode TBTagUtils::CreateTextTag(ITextModel* story, int32 start, int32 length, const PMString& projectName,
                                    const PMString& fieldName, const PMString& key)
{
    TBAbortableCmdSequenceContext sequence(0);
    if (!story) return kSuccess;
    sequence.SetState(kFailure);
    if (start < 0 || length < 0 || TBTextUtils::RangeContainsTags(story, RangeData(start, start + length)))
        return kFailure;
    Utils<ITBTextMarkers> markers;
    // The end marker first, so that the start marker does not shift where it goes.
    if (!markers ||
        !markers->InsertFieldMarker(story, start + length, ITBTagBoundsAttrData::eFieldEnd, projectName, key,
                                    fieldName) ||
        !markers->InsertFieldMarker(story, start, ITBTagBoundsAttrData::eFieldStart, projectName, key, fieldName))
        return kFailure;
    TBProjectRecordHelper names;
    if (names.Initialise(projectName, key, fieldName, kFalse)) {
        IDataBase* db = story->GetUIDRef().GetDataBase();
        Utils<ITBCommands> commands;
        InterfacePtr<ICommand> count(
            commands && db ? commands->QueryTBIncrementPlacedCountCmd(UIDRef(db, db->GetRootUID()), names.GetProject(),
                                                                      names.GetRecord(), names.GetField(), nullptr)
                           : nullptr);
        if (!count) return kFailure;
        CmdUtils::ProcessCommand(count);
    }
    sequence.SetState(kSuccess);
    return kSuccess;
}
