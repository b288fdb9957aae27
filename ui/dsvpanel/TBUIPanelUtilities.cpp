#include "TBUIPanelUtilities.h"

#include "ITBFileUtils.h"
#include "TBID.h"
#include "TBUIID.h"
#include "actions/ActionsIDs.h"
#include "actions/ISuppressedUI.h"
#include "objectmodel/Boss.h"
#include "objectmodel/IBoolData.h"
#include "objectmodel/IFileData.h"
#include "objectmodel/IK2ServiceProvider.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModelIDs.h"
#include "objectmodel/ServiceRegistry.h"
#include "objectmodel/Utils.h"
#include "ui/IControlView.h"
#include "ui/IPanelControlData.h"

namespace TBUIPanelUtilities {

ErrorCode ReloadSuppressedUI(ITBProject*)
{
    ServiceRegistry& registry = ServiceRegistry::Get();
    InterfacePtr<IK2ServiceProvider> boss;
    for (int32 i = 0; i < registry.GetServiceProviderCount(kSuppressedUIService) && !boss; ++i) {
        InterfacePtr<IK2ServiceProvider> provider(registry.QueryNthServiceProvider(kSuppressedUIService, i));
        if (provider && GetClass(provider) == kTBUISuppressedUIBoss) boss = provider;
    }
    InterfacePtr<IBoolData> set(boss, IID_IBOOLDATA);
    InterfacePtr<IFileData> file(boss, IID_IFILEDATA);
    InterfacePtr<ISuppressedUI> suppressed(boss, IID_ISUPPRESSEDUI);
    Utils<ITBFileUtils> files;
    if (!set || !file || !suppressed || !files) return 2;
    set->Set(kTrue);
    file->Set(files->GetDefaultSuppressedUIFile());
    suppressed->ReloadSuppressedUI();
    return kSuccess;
}

}  // namespace TBUIPanelUtilities

REGISTER_IMPLEMENTATION(TBUIPanelUtilitiesImpl, kTBUIPanelUtilitiesImpl)

IControlView* TBUIPanelUtilitiesImpl::FindWidgetWithInterface(IControlView* panel, const PMIID& iid) const
{
    InterfacePtr<IPanelControlData> children(panel, IID_IPANELCONTROLDATA);
    if (!children) return nullptr;
    for (int32 i = 0; i < children->Length(); ++i) {
        IControlView* child = children->GetWidget(i);
        if (!child) continue;
        if (InterfacePtr<IPMUnknown> offered(child, iid); offered) return child;
        if (IControlView* inside = FindWidgetWithInterface(child, iid)) return inside;
    }
    return nullptr;
}
