/*
 * Builds the paste, duplicate and story copy commands for a caller to run, and copies page items
 * directly for those who want no command. What to copy travels in a data interface and the
 * destination in the item list; a duplicate needs only its item list. A command that cannot be
 * created comes back as null.
 */
#include "text/ItemCopyUtils.h"

#include "PageItemCopier.h"

#include "text/TextIDs.h"

#include "commands/CmdUtils.h"
#include "commands/ICommand.h"
#include "objectmodel/IUIDData.h"
#include "objectmodel/IUIDListData.h"
#include "objectmodel/InterfacePtr.h"

namespace ItemCopyUtils {

ICommand* CreatePasteCmd(const UIDList& source, const UIDRef& parent)
{
    ICommand* command = CmdUtils::CreateCommand(kPasteCmdBoss);
    if (!command) return nullptr;
    InterfacePtr<IUIDListData> data(command, IID_IUIDLISTDATA);
    if (data) data->Set(source);
    command->SetItemList(UIDList(parent));
    return command;
}

ICommand* CreateDuplicateCmd(const UIDList& items)
{
    ICommand* command = CmdUtils::CreateCommand(kDuplicateCmdBoss);
    if (command) command->SetItemList(items);
    return command;
}

ICommand* CreateStoryCopyCmd(const UIDRef& source, const UIDRef& target)
{
    ICommand* command = CmdUtils::CreateCommand(kStoryCopyCmdBoss);
    if (!command) return nullptr;
    InterfacePtr<IUIDData> data(command, IID_IUIDDATA);
    if (data) data->Set(source);
    command->SetItemList(UIDList(target));
    return command;
}

// Makes copies without giving them a parent here; the commands do that themselves.
UIDList CopyPageItems(const UIDList& items, IDataBase* target)
{
    return PageItemCopier::Copy(items, target);
}

}  // namespace ItemCopyUtils
