// The data source and data source view commands the command factory builds, each with
// the data interfaces its builder fills.

#include "TBID.h"
#include "TBResourceParts.h"
#include "commands/CommandsIDs.h"
#include "objectmodel/ObjectModelIDs.h"

namespace {

void AddProjectCommandsResources(PlugInResources& r)
{
    auto command = [&r](ClassID cls, ImplementationID impl, std::vector<InterfaceImplPair> data = {}) {
        data.insert(data.begin(), {IID_ICOMMAND, impl});
        r.fClasses.push_back({cls, kInvalidClass, std::move(data)});
    };
    const InterfaceImplPair name{IID_ISTRINGDATA, kStringDataImpl};
    const InterfaceImplPair flag{IID_IBOOLDATA, kBoolDataImpl};
    const InterfaceImplPair value{IID_IINTDATA, kIntDataImpl};

    command(kTBNewProjectCmdBoss, kTBNewProjectBossCmdImpl, {name});
    command(kTBCloseProjectCmdBoss, kTBCloseProjectCmdImpl);
    command(kTBLoadProjectBossCmdBoss, kTBLoadProjectBossCmdImpl, {name, flag});
    command(kTBLoadProjectCmdBoss, kTBLoadProjectCmdImpl);
    command(kTBSaveProjectCmdBoss, kTBSaveProjectCmdImpl, {name, flag});
    command(kTBCreateProjectStorageCmdBoss, kTBSaveProjectCmdImpl, {name, flag});
    command(kTBNewProjectFromTemplateCmdBoss, kTBNewProjectFromTemplateCmdImpl,
            {name,
             flag,
             {IID_ITBTEMPLATESECONDSTRINGDATA, kStringDataImpl},
             {IID_ITBTEMPLATETHIRDSTRINGDATA, kStringDataImpl}});
    command(kTBSynchroniseProjectCmdBoss, kTBSynchroniseProjectCmdImpl, {value, flag});
    command(kTBPurgeDeletedCmdBoss, kTBPurgeDeletedCmdImpl);
    command(kTBSetTBPaginationOptionsCmdBoss, kTBSetTBPaginationOptionsCmdImpl,
            {{IID_ITBPAGINATIONOPTIONS, kTBPaginationOptionsImpl}});
    command(kTBDSVNewBossCmdBoss, kTBDSVNewBossCmdImpl, {name, flag, {IID_ITBSHOWNEWVIEWDATA, kBoolDataImpl}});
    command(kTBDSVDeleteBossCmdBoss, kTBDSVDeleteBossCmdImpl);
    command(kTBDSVCopyBossCmdBoss, kTBDSVCopyBossCmdImpl);
    command(kTBDSVUpdateCacheCmdBoss, kTBDSVUpdateCacheCmdImpl, {value});
    command(kTBDSVFlushCacheCmdBoss, kTBDSVFlushCacheCmdImpl);
    command(kTBDSVSetPanelFileCmdBoss, kTBDSVSetPanelFileCmdImpl, {{IID_IFILEDATA, kFileDataImpl}});
    command(kTBDSVPopulateCmdBoss, kTBDSVPopulateCmdImpl);
    command(kTBDSVSetLockCmdBoss, kTBDSVSetLockCmdImpl, {value});
    command(kTBDSVAdoptFieldDefinitionsCmdBoss, kTBDSVAdoptFieldDefinitionsCmdImpl);
    command(kTBDSVLoadConfigurationCmdBoss, kTBDSVLoadConfigurationCmdImpl, {name});
}

}  // namespace

TB_RESOURCE_PART(AddProjectCommandsResources)
