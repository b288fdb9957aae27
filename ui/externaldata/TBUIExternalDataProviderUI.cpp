#include "TBUIExternalDataProviderUI.h"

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
    PMString error;
    if (project && project->Save(8, error, kFalse) != 0) {
        error.SetTranslatable(kFalse);
        CAlert::ErrorAlert(error);
    }
    return 0;
}
