#include "TBReplaceTabularFieldTagProcessor.h"

#include "ITBField.h"
#include "ITBFieldDefinition.h"
#include "ITBPageItemData.h"
#include "ITBTagBoundsAttrData.h"
#include "ITBTextMarkers.h"
#include "ITBUtils.h"
#include "TBAbortableCmdSequenceContext.h"
#include "TBFieldContentContext.h"
#include "TBProjectRecordHelper.h"
#include "TBTabularData.h"

#include "database/IDataBase.h"
#include "objectmodel/Utils.h"
#include "text/ITextModel.h"
#include "text/TextRange.h"

TBReplaceTabularFieldTagProcessor::TBReplaceTabularFieldTagProcessor(ITBProject* project, const PMString& fieldName,
                                                                     const PMString& oldFirstID,
                                                                     const PMString& oldSecondID,
                                                                     const PMString& newFirstID,
                                                                     const PMString& newSecondID)
    : fProject(project, IID_ITBPROJECT),
      fFieldName(fieldName),
      fOldFirstID(oldFirstID),
      fOldSecondID(oldSecondID),
      fNewFirstID(newFirstID),
      fNewSecondID(newSecondID),
      fProjectName(project ? project->GetProjectName() : PMString())
{
}

bool TBReplaceTabularFieldTagProcessor::Matches(const PMString& projectName, const PMString& key,
                                                const PMString& fieldName, TBProjectRecordHelper& names) const
{
    if (projectName.Compare(kFalse, fProjectName) != 0 || fieldName.Compare(kFalse, fFieldName) != 0) return false;
    if (!names.Initialise(projectName, key, fFieldName, 0)) return false;
    ITBFieldDefinition* definition = names.GetField()->GetFieldDefinition();
    return definition && definition->GetType() == ITBFieldDefinition::kTabular;
}

bool TBReplaceTabularFieldTagProcessor::Replace(PMString& first, PMString& second) const
{
    if ((!fOldFirstID.IsEmpty() && fOldFirstID != first) || (!fOldSecondID.IsEmpty() && fOldSecondID != second))
        return false;
    if (!fNewFirstID.IsEmpty()) first = fNewFirstID;
    if (!fNewSecondID.IsEmpty()) second = fNewSecondID;
    return true;
}

bool16 TBReplaceTabularFieldTagProcessor::ProcessTag(ITextModel* story, int32 start, int32 length,
                                                     ITBTagBoundsAttrData* startMarker, ITBTagBoundsAttrData*, bool16)
{
    if (!startMarker || !ShouldUpdateTextModel(story) || IsOnLockedLayer(story, start, length) ||
        !startMarker->IsFieldMarker())
        return kTrue;
    TBProjectRecordHelper names;
    if (!Matches(startMarker->GetProjectName(), startMarker->GetUniqueIdentifier(), startMarker->GetFieldName(),
                 names))
        return kTrue;
    Utils<ITBTextMarkers> markers;
    PMString first, second, oldCommand;
    if (!markers || !markers->GetTabularFieldIDs(story, start, first, second, oldCommand) || !Replace(first, second))
        return kTrue;
    IDataBase* db = story->GetUIDRef().GetDataBase();
    TBAbortableCmdSequenceContext sequence(kFailure);
    if (!DecrementPlacedCountViaCommand(db, names.GetProject(), names.GetRecord(), names.GetField(), &oldCommand))
        return kTrue;
    PMString newCommand;
    if (!markers->SetTabularFieldIDs(story, start, first, second, newCommand)) return kTrue;
    {
        TBFieldContentContext context(story, start, names.GetProject(), names.GetRecord(), names.GetField());
        InDesign::TextRange content(story, start + 1, length - 2);
        bool16 changed = kFalse;
        bool16 removeMarkers = kFalse;
        PopulateFieldContent(content, names.GetProject(), names.GetRecord(), names.GetField(), startMarker, kFalse,
                             changed, &context, removeMarkers, nullptr);
    }
    if (!IncrementPlacedCountViaCommand(db, names.GetProject(), names.GetRecord(), names.GetField(), &newCommand))
        return kTrue;
    sequence.SetState(kSuccess);
    return kTrue;
}

bool16 TBReplaceTabularFieldTagProcessor::ProcessAdornedFrame(const UIDRef& frame, ITBPageItemData* tag)
{
    if (!tag || tag->GetType() != ITBPageItemData::kFieldFrame || IsOnLockedLayer(frame)) return kTrue;
    TBProjectRecordHelper names;
    if (!Matches(tag->GetProjectName(), tag->GetUniqueIdentifier(), tag->GetFieldName(), names)) return kTrue;
    TBFieldContentContext context(tag, names.GetProject(), names.GetRecord(), names.GetField(), nullptr);
    const PMString oldCommand = context.GetCommand();
    PMString first, second;
    if (oldCommand.IsEmpty() || !TBTabularData::_GetComputedFieldCommandIDs(oldCommand, second, first) ||
        !Replace(first, second))
        return kTrue;
    PMString newCommand = TBTabularData::_GetComputedFieldCommand(second, first);
    Utils<ITBUtils> utils;
    if (!utils) return kTrue;
    IDataBase* db = frame.GetDataBase();
    // The command and the count move together or not at all.
    TBAbortableCmdSequenceContext sequence(kFailure);
    utils->SetComputedFieldCommand(frame, newCommand);
    if (!DecrementPlacedCountViaCommand(db, names.GetProject(), names.GetRecord(), names.GetField(), &oldCommand))
        return kTrue;
    context.ApplyNewCommand(names.GetProject(), names.GetRecord(), newCommand);
    if (!IncrementPlacedCountViaCommand(db, names.GetProject(), names.GetRecord(), names.GetField(), &newCommand))
        return kTrue;
    sequence.SetState(kSuccess);
    return kTrue;
}
