/*
 * Converts one placed field at a time into a bare field specifier, for text tags and tagged frames
 * alike. Both paths filter out what must stay, open a command sequence in the failure state, drop
 * the link to the record and mark the sequence successful only at the end. Any earlier return
 * therefore leaves that item as it was. The conversion count rises only after success.
 */
#include "TBConvertToFieldSpecifiersTagProcessor.h"

#include "ITBCommands.h"
#include "ITBField.h"
#include "ITBFieldDefinition.h"
#include "ITBGraphicUtils.h"
#include "ITBPageItemData.h"
#include "ITBTagBoundsAttrData.h"
#include "ITBTextMarkers.h"
#include "ITBUtils.h"
#include "TBAbortableCmdSequenceContext.h"
#include "TBFieldContentContext.h"
#include "TBPreferences.h"
#include "TBProjectRecordHelper.h"
#include "TBTextUtils.h"

#include "commands/ErrorUtils.h"
#include "commands/ICommand.h"
#include "database/IDataBase.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "text/ITextModel.h"

bool16 TBConvertToFieldSpecifiersTagProcessor::ProcessTag(ITextModel* story, int32 start, int32 length,
                                                          ITBTagBoundsAttrData* startMarker, ITBTagBoundsAttrData*,
                                                          bool16)
{
    // Skipped tags return kTrue like converted ones, so the result does not tell them apart; the
    // count does.
    if (!startMarker || !ShouldUpdateTextModel(story) || !startMarker->IsFieldOrLockedFieldMarker() ||
        IsOnLockedLayer(story, start, length))
        return kTrue;
    TBAbortableCmdSequenceContext sequence(kFailure);
    sequence.SetName(PMString("0x53500kTBConvertToFieldSpecifierKey"));
    IDataBase* db = story->GetUIDRef().GetDataBase();
    TBProjectRecordHelper names;
    if (TBPreferences::IsTaggingAndTracking() &&
        names.Initialise(startMarker->GetProjectName(), startMarker->GetUniqueIdentifier(),
                         startMarker->GetFieldName(), 0)) {
        // The placed count goes down first, while the marker still names its project and record;
        // the conversion below blanks both.
        const TBFieldContentContext context(story, start, names.GetProject(), names.GetRecord(), names.GetField());
        const PMString command = context.GetCommand();
        Utils<ITBCommands> commands;
        InterfacePtr<ICommand> decrement(
            commands ? commands->QueryTBDecrementPlacedCountCmd(UIDRef(db, db->GetRootUID()), names.GetProject(),
                                                                 names.GetRecord(), names.GetField(),
                                                                 command.IsEmpty() ? nullptr : &command)
                     : nullptr);
        // Without the decrement the tag stays a field, so count and document keep agreeing.
        if (!decrement || commands->ProcessCommand(decrement) != kSuccess) return kTrue;
    }
    const PMString fieldName = startMarker->GetFieldName();
    Utils<ITBTextMarkers> markers;
    // The markers are the first and last characters of the range. Rewriting them changes no text
    // length, so both positions still hold here.
    if (!markers ||
        !markers->ApplyCharAttribute(story, start + length - 1, ITBTagBoundsAttrData::eSpecifierEnd, PMString(),
                                     PMString(), fieldName, 0, 1) ||
        !markers->ApplyCharAttribute(story, start, ITBTagBoundsAttrData::eSpecifierStart, PMString(), PMString(),
                                     fieldName, 0, 1))
        return kTrue;
    // With start 10 and length 8 the markers sit at 10 and 17, and the 6 characters from 11 go.
    // Length 2 is an empty field with nothing to delete.
    if (length > 2 && !TBTextUtils::DeleteText(story, start + 1, length - 2)) return kTrue;
    // Position start + 1 lies between the markers, so the name ends up enclosed by them.
    if (!TBTextUtils::InsertText(story, fieldName, start + 1)) return kTrue;
    sequence.SetState(kSuccess);
    ++fConverted;
    return kTrue;
}

bool16 TBConvertToFieldSpecifiersTagProcessor::ProcessAdornedFrame(const UIDRef& frame, ITBPageItemData* tag)
{
    if (!tag) return kFalse;
    if (tag->GetType() == ITBPageItemData::kFieldSpecifierFrame || IsOnLockedLayer(frame)) return kTrue;
    Utils<ITBGraphicUtils> graphics;
    if (!graphics) return kFalse;
    TBAbortableCmdSequenceContext sequence(kFailure);
    UIDRef content;
    // A frame without content passes straight on; only a failed deletion ends the conversion.
    if (graphics->GetContentUIDRef(frame, content) && !graphics->DeleteGraphic(frame)) return kTrue;
    TBProjectRecordHelper names;
    // An unresolved field only skips the hyperlink removal; the frame is still converted.
    if (names.Initialise(tag->GetProjectName(), tag->GetUniqueIdentifier(), tag->GetFieldName(), 0)) {
        ITBFieldDefinition* definition = names.GetField()->GetFieldDefinition();
        if (definition && definition->GetType() == ITBFieldDefinition::kHyperlink) graphics->RemoveHyperlink(frame);
    }
    PMString command;
    Utils<ITBUtils> utilities;
    if (utilities) utilities->GetComputedFieldCommand(frame, command);
    Utils<ITBCommands> commands;
    // Only the field name and the command are handed over, which cuts the tie to project and
    // record.
    InterfacePtr<ICommand> retag(commands ? commands->QueryTBSetPageItemDataCmd(frame, tag->GetFieldName(), command)
                                          : nullptr);
    if (!retag) return kFalse;
    // A frame whose tag cannot change keeps its content too, rather than standing emptied
    // and still tagged with its field.
    if (commands->ProcessCommand(retag) != kSuccess) {
        // The refusal concerns this frame alone; a global error left standing would make later
        // commands fail.
        ErrorUtils::PMSetGlobalErrorCode(kSuccess);
        return kTrue;
    }
    sequence.SetState(kSuccess);
    ++fConverted;
    return kTrue;
}
