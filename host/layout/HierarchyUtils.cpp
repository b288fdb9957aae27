/*
 * Prepares the command that places items under a parent at an index, and announces such an
 * addition on the subject of the database's root object. Neither function runs the command: one
 * hands it back filled in, the other passes it along as the message's subject matter.
 */
#include "layout/HierarchyUtils.h"

#include "layout/IHierarchyCmdData.h"
#include "layout/LayoutIDs.h"

#include "commands/CmdUtils.h"
#include "commands/ICommand.h"
#include "database/IDataBase.h"
#include "objectmodel/InterfacePtr.h"
#include "session/ISubject.h"

namespace HierarchyUtils {

ICommand* CreateAddToHierarchyCmd(const UIDList& items, const UIDRef& parent, int32 index)
{
    ICommand* command = CmdUtils::CreateCommand(kAddToHierarchyCmdBoss);
    if (!command) return nullptr;
    InterfacePtr<IHierarchyCmdData> data(command, IID_IHIERARCHYCMDDATA);
    if (data) data->Set(parent, index);
    command->SetItemList(items);
    return command;
}

void NotifyItemsAdded(ICommand* command)
{
    // Each step gives null when the one before did, so a null command, no item list and no
    // database all end in the same quiet return.
    const UIDList* items = command ? command->GetItemList() : nullptr;
    IDataBase* db = items ? items->GetDataBase() : nullptr;
    if (!db || items->IsEmpty()) return;
    InterfacePtr<ISubject> subject(db, db->GetRootUID(), IID_ISUBJECT);
    if (subject) subject->Change(kItemsAddedToHierarchyMessage, IID_IHIERARCHY_PROTOCOL, command);
}

}  // namespace HierarchyUtils
