/*
 * Builds commands on a document's layers and hands them back without processing them. Where a
 * command needs a value, the function writes it into the command's data interface first. Each
 * result is one reference that the caller owns, or null when the command or its data interface
 * could not be had.
 */
#include "layout/LayerCommandUtils.h"

#include "LayoutCommandBuilding.h"
#include "layout/LayoutIDs.h"

#include "commands/CmdUtils.h"
#include "commands/ICommand.h"
#include "objectmodel/IBoolData.h"
#include "objectmodel/IIntData.h"
#include "objectmodel/IStringData.h"
#include "objectmodel/InterfacePtr.h"

namespace LayerCommandUtils {

ICommand* CreateNewLayerCmd(const UIDRef& document, const PMString& name)
{
    // The document itself is the one item here, because the layer does not exist yet.
    InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kNewLayerCmdBoss, UIDList(document)));
    InterfacePtr<IStringData> data(command, IID_ISTRINGDATA);
    // One test covers two failures: no command, and a command without string data.
    if (!data) return nullptr;
    data->Set(name);
    // forget() gives up the pointer's reference without releasing it, so the command outlives this
    // function.
    return command.forget();
}

ICommand* CreateShowLayerCmd(const UIDList& layers, bool16 show)
{
    return CreateFlagCommand(kShowLayerCmdBoss, layers, show);
}

ICommand* CreateLockLayerCmd(const UIDList& layers, bool16 lock)
{
    return CreateFlagCommand(kLockLayerCmdBoss, layers, lock);
}

ICommand* CreateSetLayerColorCmd(const UIDList& layers, int32 color)
{
    InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kSetLayerColorCmdBoss, layers));
    InterfacePtr<IIntData> data(command, IID_IINTDATA);
    if (!data) return nullptr;
    data->Set(color);
    return command.forget();
}

ICommand* CreateDeleteLayerCmd(const UIDList& layers)
{
    return CmdUtils::CreateCommand(kDeleteLayerCmdBoss, layers);
}

ICommand* CreateSetActiveLayerCmd(const UIDRef& layer)
{
    return CmdUtils::CreateCommand(kSetActiveLayerCmdBoss, UIDList(layer));
}

}  // namespace LayerCommandUtils
