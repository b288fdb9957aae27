#include "TBUIExternalDataProviderUI.h"

#include "ITBProject.h"
#include "ITBProjectUtils.h"
#include "ITBUIDialogs.h"
#include "TBUIID.h"
#include "objectmodel/Boss.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "user/CAlert.h"

REGISTER_IMPLEMENTATION(TBUIExternalDataProviderUI, kTBUIExternalDataProviderUIImpl)

int32 TBUIExternalDataProviderUI::ConfigureNewDataSource()
{
    Utils<ITBUIDialogs> dialogs;
    return dialogs && dialogs->ShowExternalDataDialog(::GetUIDRef(this), kFalse) == 1 ? 0 : 4;
}

int32 TBUIExternalDataProviderUI::EditConfiguration()
{
    Utils<ITBUIDialogs> dialogs;
    if (!dialogs || dialogs->ShowExternalDataDialog(::GetUIDRef(this), kTrue) != 1) return 0;
    InterfacePtr<ITBProject> project(this, IID_ITBPROJECT);
    if (!project) return 0;
    PMString error;
    if (project->Save(8, error, kFalse) != 0) {
        error.SetTranslatable(kFalse);
        CAlert::ErrorAlert(error);
        return 0;
    }
    // The rows are the members' records joined along the links: changed members or links
    // join them anew at once, so that the panel, the snapshot and updates never go on with
    // the join the user just replaced.
    InterfacePtr<ITBProjectUtils> utils(project, IID_ITBPROJECTUTILS);
    if (utils) utils->ProcessSynchroniseCommand(0, ITBProject::eNormal, 1);
    return 0;
}
