/*
 * Wraps the making of tables and table targets for callers. CreateTable builds on
 * CreateNewTableCmd, processes the command and takes the new table from its item list, which held
 * the story beforehand.
 */
#include "tables/TableUtils.h"

#include "tables/INewTableCmdData.h"
#include "tables/ITableTarget.h"
#include "tables/TablesIDs.h"

#include "commands/CmdUtils.h"
#include "commands/ICommand.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"

namespace TableUtils {

ICommand* CreateNewTableCmd(const UIDRef& story, int32 rows, int32 cols)
{
    InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kNewTableCmdBoss));
    InterfacePtr<INewTableCmdData> data(command, IID_INEWTABLECMDDATA);
    // A null command gives null data too; either way no half-filled command gets out.
    if (!command || !data) return nullptr;
    data->Set(rows, cols);
    command->SetItemList(UIDList(story));
    return command.forget();
}

UIDRef CreateTable(const UIDRef& story, int32 rows, int32 cols)
{
    InterfacePtr<ICommand> command(CreateNewTableCmd(story, rows, cols));
    if (!command || CmdUtils::ProcessCommand(command) != kSuccess) return UIDRef::gNull;
    const UIDList* made = command->GetItemList();
    // Exactly one item is expected after processing; any other count gives a null reference.
    return made && made->Length() == 1 ? made->GetRef(0) : UIDRef::gNull;
}

ITableTarget* QueryNewTableTarget(const UIDRef& table, const GridArea& selected)
{
    InterfacePtr<ITableTarget> target(static_cast<ITableTarget*>(CreateObject(kTableTargetBoss, IID_ITABLETARGET)));
    if (!target) return nullptr;
    // The target is filled before it is handed over, and the caller owns the reference.
    target->SetTarget(table, selected);
    return target.forget();
}

}  // namespace TableUtils
