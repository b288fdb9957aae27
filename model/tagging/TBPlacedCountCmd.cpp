/*
 * Changes the counts in Do and records them for undo in DoNotify. Both walk the same entries of
 * the command's data, and fIncrement, set by the subclass, picks the direction in each. The
 * handler is looked up on the item list's database, so that list decides which document's undo
 * step the changes belong to.
 */
#include "TBPlacedCountCmd.h"

#include "ITBField.h"
#include "ITBPlacedCountCmdData.h"
#include "ITBProject.h"
#include "ITBProjectUtils.h"
#include "TBID.h"
#include "TBPlaceCountInvalHandler.h"

#include "base/K2Vector.h"
#include "commands/ErrorUtils.h"
#include "database/DBUtils.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"

REGISTER_IMPLEMENTATION(TBIncrementPlacedCountCmd, kTBIncrementPlacedCountCmdImpl)
REGISTER_IMPLEMENTATION(TBDecrementPlacedCountCmd, kTBDecrementPlacedCountCmdImpl)

TBPlacedCountCmd::TBPlacedCountCmd(IPMUnknown* boss, int16 increment) : Command(boss), fIncrement(increment)
{
    SetUndoability(kAutoUndo);
}

void TBPlacedCountCmd::Do()
{
    InterfacePtr<ITBPlacedCountCmdData> data(this, IID_ITBPLACEDCOUNTCMDDATA);
    if (!data) {
        ErrorUtils::PMSetGlobalErrorCode(kFailure);
        return;
    }
    for (const ITBPlacedCountCmdData::Entry& entry : *data) {
        // An entry without a field has no count to change; the rest are still carried out.
        if (!entry.fField) continue;
        if (fIncrement)
            entry.fField->IncrementPlacedCount(entry.fProject, entry.fRecord, entry.fText, 0);
        else
            entry.fField->DecrementPlacedCount(entry.fProject, entry.fRecord, entry.fText);
    }
    ErrorUtils::PMSetGlobalErrorCode(kSuccess);
}

void TBPlacedCountCmd::DoNotify()
{
    InterfacePtr<ITBPlacedCountCmdData> data(this, IID_ITBPLACEDCOUNTCMDDATA);
    const UIDList* items = GetItemList();
    IDataBase* db = items ? items->GetDataBase() : nullptr;
    if (!data) return;
    // The cast gives null when the handler found under this ID is of another class, which is then
    // treated as no handler.
    auto* handler = db ? dynamic_cast<TBPlaceCountInvalHandler*>(DBUtils::GetInvalHandler(db, kTBPlaceCountInvalHandlerID))
                       : nullptr;
    // Without a handler nothing can be restored on undo; an increment then does not even
    // redraw, a decrement still does.
    if (!handler && fIncrement) return;
    // Each project's panels are redrawn once; a command's entries are mostly of one project,
    // which is kept apart from the list of any others.
    ITBProject* firstRedrawn = nullptr;
    // For entries of projects A, A, B, A the first redraws A and keeps it in firstRedrawn, the
    // third redraws B and lists it, and the others redraw nothing.
    K2Vector<ITBProject*> redrawn;
    for (const ITBPlacedCountCmdData::Entry& entry : *data) {
        if (entry.fProject && entry.fProject != firstRedrawn && redrawn.Location(entry.fProject) < 0) {
            InterfacePtr<ITBProjectUtils> utilities(entry.fProject, IID_ITBPROJECTUTILS);
            if (utilities) utilities->RedrawDSVs(1);
            if (!firstRedrawn)
                firstRedrawn = entry.fProject;
            else
                redrawn.push_back(entry.fProject);
        }
        // Outside the redraw test, because each entry is a change of its own: four entries of one
        // project give one redraw but four records. They are handed over in the order Do applied
        // them, which undo then reverses.
        if (handler)
            handler->AddPlaceCountInvalInfo(db, entry.fProject, entry.fRecord, entry.fField, entry.fText, fIncrement);
    }
}
