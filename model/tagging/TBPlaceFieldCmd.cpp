/*
 * Inserts one field of one record into a story and, when tags are tracked, counts the placement.
 * Do takes the story from the command's item list and the rest from its data interface, inserts
 * the text, and then processes an increment command. DoNotify redraws the project's panels
 * afterwards. Failures are reported through the global error code.
 */
#include "TBPlaceFieldCmd.h"

#include "ITBCommands.h"
#include "ITBField.h"
#include "ITBFieldDefinition.h"
#include "ITBPlaceFieldCmdData.h"
#include "ITBProject.h"
#include "ITBProjectUtils.h"
#include "ITBTextMarkers.h"
#include "ITBTextOptions.h"
#include "TBID.h"
#include "TBPreferences.h"
#include "TBTextUtils.h"

#include "commands/CmdUtils.h"
#include "commands/ErrorUtils.h"
#include "commands/ICommand.h"
#include "database/IDataBase.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "text/ITextModel.h"

REGISTER_IMPLEMENTATION(TBPlaceFieldCmd, kTBPlaceFieldCmdImpl)

// A step of its own: joined to the step before, undoing a placement would take that back too.
TBPlaceFieldCmd::TBPlaceFieldCmd(IPMUnknown* boss) : Command(boss)
{
    SetUndoability(kRegularUndo);
}

void TBPlaceFieldCmd::Do()
{
    InterfacePtr<ITBPlaceFieldCmdData> data(this, IID_ITBPLACEFIELDCMDDATA);
    const UIDList* items = GetItemList();
    InterfacePtr<ITextModel> story(items && items->Length() > 0
                                       ? InterfacePtr<ITextModel>(items->GetRef(0), IID_ITEXTMODEL)
                                       : InterfacePtr<ITextModel>());
    // Each pointer falls back to null when the one before it is missing, so the single test below
    // covers the whole chain before anything is changed.
    ITBProject* project = data ? data->GetProject() : nullptr;
    ITBRecord* record = data ? data->GetProduct() : nullptr;
    ITBField* field = data ? data->GetField() : nullptr;
    ITBFieldDefinition* definition = field ? field->GetFieldDefinition() : nullptr;
    Utils<ITBTextMarkers> markers;
    if (!story || !project || !record || !field || !definition || !markers) {
        ErrorUtils::PMSetGlobalErrorCode(kFailure);
        return;
    }
    // Both the tagging preference and the field's own text options must agree; otherwise the field
    // goes in as untagged text and is not counted.
    const bool16 tagged = TBPreferences::IsTagging() && definition->GetTextOptions().GetTagged();
    // Never inside another field: the next update would delete the inner one and write-back
    // would store it in the outer field's record. A caret there places it after that field.
    const int32 at = tagged ? TBTextUtils::PositionOutsideFields(story.get(), data->GetTextPos()) : data->GetTextPos();
    // The range starts and ends at the same position, so it covers no existing text.
    if (!markers->InsertTag(project, record, field, story.get(), RangeData(at, at), tagged ? 1 : 0, nullptr, nullptr)) {
        ErrorUtils::PMSetGlobalErrorCode(kFailure);
        return;
    }
    // Counting comes after the insertion, so a failed insertion leaves the count alone.
    if (tagged && TBPreferences::IsTaggingAndTracking()) {
        IDataBase* db = story->GetUIDRef().GetDataBase();
        Utils<ITBCommands> commands;
        InterfacePtr<ICommand> count(commands && db ? commands->QueryTBIncrementPlacedCountCmd(
                                                          UIDRef(db, db->GetRootUID()), project, record, field, nullptr)
                                                    : nullptr);
        if (!count) {
            ErrorUtils::PMSetGlobalErrorCode(kFailure);
            return;
        }
        // Processed inside Do, the increment joins this command's undo step, and one undo takes
        // back both text and count.
        const ErrorCode counted = CmdUtils::ProcessCommand(count);
        ErrorUtils::PMSetGlobalErrorCode(counted);
        if (counted != kSuccess) return;
    }
    ErrorUtils::PMSetGlobalErrorCode(kSuccess);
}

void TBPlaceFieldCmd::DoNotify()
{
    // Without tracking Do has changed no count, so the panels have nothing new to show.
    if (!TBPreferences::IsTaggingAndTracking()) return;
    InterfacePtr<ITBPlaceFieldCmdData> data(this, IID_ITBPLACEFIELDCMDDATA);
    if (!data || !data->GetProduct() || !data->GetProject()) return;
    InterfacePtr<ITBProjectUtils> utilities(data->GetProject(), IID_ITBPROJECTUTILS);
    if (utilities) utilities->RedrawDSVs(1);
}
