#include "TBCloseProjectCmd.h"

#include "ITBProject.h"
#include "TBID.h"
#include "TBOpenProjects.h"

#include "commands/ErrorUtils.h"
#include "database/IDataBase.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"

REGISTER_IMPLEMENTATION(TBCloseProjectCmd, kTBCloseProjectCmdImpl)

TBCloseProjectCmd::TBCloseProjectCmd(IPMUnknown* boss) : Command(boss) {}

void TBCloseProjectCmd::Do()
{
    const UIDList& items = GetItemListReference();
    if (items.IsEmpty()) return;
    const UIDRef project = items.GetRef(0);
    InterfacePtr<ITBProject> open(project, IID_ITBPROJECT);
    if (!open) return;
    if (TBOpenProjects::IsShownByAView(open)) {
        const PMString message("0x53500kTBCommandNotAvailableKey");
        ErrorUtils::PMSetGlobalErrorCode(kFailure, &message);
        return;
    }
    project.GetDataBase()->DeleteUID(project.GetUID());
}
