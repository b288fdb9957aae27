/*
 * Builds the commands that delete, group, arrange, replace, convert, move and flag page items,
 * leaving it to the caller to process them. The simple ones need only a boss class and an item
 * list. Others fill a data interface on the new command and return nullptr if it is missing. The
 * on/off commands go through CreateFlagCommand. The caller takes over the reference to the command
 * returned.
 */
#include "layout/PageItemCommandUtils.h"

#include "layout/IGroupCmdData.h"
#include "layout/IReplacePageItemCmdData.h"
#include "LayoutCommandBuilding.h"
#include "layout/LayoutIDs.h"

#include "commands/CmdUtils.h"
#include "commands/ICommand.h"
#include "objectmodel/IBoolData.h"
#include "objectmodel/IUIDData.h"
#include "objectmodel/InterfacePtr.h"

namespace PageItemCommandUtils {

ICommand* CreateDeleteCmd(const UIDList& items)
{
    return CmdUtils::CreateCommand(kDeleteCmdBoss, items);
}

ICommand* CreateDeletePageItemCmd(const UIDList& items)
{
    return CmdUtils::CreateCommand(kDeletePageItemCmdBoss, items);
}

ICommand* CreateDeleteUIDsCmd(const UIDList& objects)
{
    return CmdUtils::CreateCommand(kDeleteUIDsCmdBoss, objects);
}

ICommand* CreateGroupCmd(const UIDList& items)
{
    InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kGroupCmdBoss, items));
    InterfacePtr<IGroupCmdData> data(command, IID_IGROUPCMDDATA);
    // This check comes before the list below is allocated, so the early return leaves nothing
    // behind.
    if (!data) return nullptr;
    // The data gets a heap copy of its own, because items belongs to the caller and may be gone
    // before the command runs.
    data->Set(new UIDList(items));
    return command.forget();
}

ICommand* CreateUngroupCmd(const UIDList& groups)
{
    return CmdUtils::CreateCommand(kUngroupCmdBoss, groups);
}

ICommand* CreateRemoveFromHierarchyCmd(const UIDList& items)
{
    return CmdUtils::CreateCommand(kRemoveFromHierarchyCmdBoss, items);
}

// The caller picks the command class, so it is checked against the four arranging commands first.
// Any other class gives nullptr, and no command is created.
ICommand* CreateArrangeCmd(ClassID which, const UIDList& items)
{
    if (which != kBringToFrontCmdBoss && which != kBringForwardCmdBoss && which != kSendBackwardCmdBoss &&
        which != kSendToBackCmdBoss)
        return nullptr;
    return CmdUtils::CreateCommand(which, items);
}

ICommand* CreateReplacePageItemCmd(const UIDRef& oldItem, const UIDRef& newItem, bool16 deleteOld)
{
    // Created without an item list: both items are named in the command data.
    InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kReplacePageItemCmdBoss));
    InterfacePtr<IReplacePageItemCmdData> data(command, IID_IREPLACEPAGEITEMCMDDATA);
    if (!data) return nullptr;
    // Only the old item's database is passed on, so both items must lie in the same one; the new
    // item's database is dropped here.
    data->Set(oldItem.GetDataBase(), oldItem.GetUID(), newItem.GetUID(), deleteOld);
    return command.forget();
}

ICommand* CreateConvertItemToFrameCmd(const UIDList& items)
{
    return CmdUtils::CreateCommand(kConvertItemToFrameCmdBoss, items);
}

ICommand* CreateMoveToSpreadCmd(const UIDList& items, const UIDRef& spread)
{
    InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kMoveToSpreadCmdBoss, items));
    InterfacePtr<IUIDData> data(command, IID_IUIDDATA);
    if (!data) return nullptr;
    // The items to move are the item list; the destination spread is passed as a full reference,
    // database and UID.
    data->Set(spread);
    return command.forget();
}

// One command class covers both directions: kTrue shows the items and kFalse hides them. Locking
// and unlocking below work the same way.
ICommand* CreateShowHidePageItemsCmd(const UIDList& items, bool16 show)
{
    return CreateFlagCommand(kShowHidePageItemsCmdBoss, items, show);
}

ICommand* CreateLockPageItemsCmd(const UIDList& items, bool16 lock)
{
    return CreateFlagCommand(kLockPageItemsCmdBoss, items, lock);
}

ICommand* CreateSetFrameContentTypeCmd(const UIDList& frames, bool16 graphic)
{
    return CreateFlagCommand(kSetFrameContentTypeCmdBoss, frames, graphic);
}

}  // namespace PageItemCommandUtils
