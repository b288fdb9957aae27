#include "layout/LayerCommandUtils.h"

#include "layout/LayoutIDs.h"

#include "commands/CmdUtils.h"
#include "commands/ICommand.h"
#include "objectmodel/IBoolData.h"
#include "objectmodel/IStringData.h"
#include "objectmodel/InterfacePtr.h"

namespace {

ICommand* WithItems(ClassID cls, const UIDList& items)
{
    ICommand* command = CmdUtils::CreateCommand(cls);
    if (command) command->SetItemList(items);
    return command;
}

ICommand* WithFlag(ClassID cls, const UIDList& items, bool16 flag)
{
    InterfacePtr<ICommand> command(WithItems(cls, items));
    InterfacePtr<IBoolData> data(command, IID_IBOOLDATA);
    if (!data) return nullptr;
    data->Set(flag);
    return command.forget();
}

}  // namespace

namespace LayerCommandUtils {

ICommand* CreateNewLayerCmd(const UIDRef& document, const PMString& name)
{
    InterfacePtr<ICommand> command(WithItems(kNewLayerCmdBoss, UIDList(document)));
    InterfacePtr<IStringData> data(command, IID_ISTRINGDATA);
    if (!data) return nullptr;
    data->Set(name);
    return command.forget();
}

ICommand* CreateShowLayerCmd(const UIDList& layers, bool16 show)
{
    return WithFlag(kShowLayerCmdBoss, layers, show);
}

ICommand* CreateLockLayerCmd(const UIDList& layers, bool16 lock)
{
    return WithFlag(kLockLayerCmdBoss, layers, lock);
}

ICommand* CreateDeleteLayerCmd(const UIDList& layers)
{
    return WithItems(kDeleteLayerCmdBoss, layers);
}

ICommand* CreateSetActiveLayerCmd(const UIDRef& layer)
{
    return WithItems(kSetActiveLayerCmdBoss, UIDList(layer));
}

}  // namespace LayerCommandUtils
