/*
 * Turns three names into the project, record and field they stand for, and runs the increment or
 * decrement command on them. The command is given the root of the database, so the change is
 * recorded with that document's undo step.
 */
#include "TBPageItemTagCounts.h"

#include "ITBCommands.h"
#include "ITBProjectUtils.h"
#include "TBProjectRecordHelper.h"

#include "base/PMString.h"
#include "base/UID.h"
#include "commands/CmdUtils.h"
#include "commands/ErrorUtils.h"
#include "commands/ICommand.h"
#include "database/IDataBase.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"

void TBPageItemTagCounts::Move(IDataBase* db, bool16 increment, const PMString& project, const PMString& key,
                               const PMString& field, const PMString* command, bool16 redrawViews)
{
    // One non-empty name is enough to go on; three empty ones mean there is no tag to count.
    if (!db || (project.IsEmpty() && key.IsEmpty() && field.IsEmpty())) return;
    TBProjectRecordHelper names;
    if (!names.Initialise(project, key, field, 0)) return;
    Utils<ITBCommands> commands;
    const UIDRef document(db, db->GetRootUID());
    InterfacePtr<ICommand> count(increment
                                     ? commands->QueryTBIncrementPlacedCountCmd(
                                           document, names.GetProject(), names.GetRecord(), names.GetField(), command)
                                     : commands->QueryTBDecrementPlacedCountCmd(
                                           document, names.GetProject(), names.GetRecord(), names.GetField(), command));
    // The tag change stands whatever happened to the count.
    if (count && CmdUtils::ProcessCommand(count) != kSuccess) ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    // The project still comes from the helper, so the helper has to outlive the command and the
    // redraw.
    if (!redrawViews) return;
    InterfacePtr<ITBProjectUtils> utilities(names.GetProject(), IID_ITBPROJECTUTILS);
    if (utilities) utilities->RedrawDSVs(1);
}
