#include "TBUIDynamicMenu.h"

#include "ITBPreferenceManager.h"
#include "TBUIID.h"
#include "actions/ActionsIDs.h"
#include "actions/IActionComponent.h"
#include "actions/IActionManager.h"
#include "actions/IMenuManager.h"
#include "objectmodel/Boss.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "session/IApplication.h"
#include "session/ISession.h"

REGISTER_IMPLEMENTATION(TBUIDynamicMenu, kTBUIDynamicMenuImpl)

namespace {

struct DynamicMenuAssetEntry {
    uint32 fAction;
    const char* fKey;
    double fPosition;
};
constexpr DynamicMenuAssetEntry kDynamicMenuAssetEntries[] = {
    {0x8cc42, "0x53500kTBScanAssetsItemKey", 41},
    {0x8cc43, "0x53500kTBDeleteAssetsItemKey", 42},
};

}  // namespace

bool TBUIDynamicMenu::ShowsAssetEntries()
{
    InterfacePtr<ITBPreferenceManager> settings(QuerySessionPreferences<ITBPreferenceManager>());
    bool16 show = kTrue;
    if (settings && settings->GetKeyValueAsBool(PMString("GeometryMenuOptions"), show, PMString("Tabrova")))
        return show != kFalse;
    return true;
}

void TBUIDynamicMenu::RebuildMenu(ActionID, IPMUnknown*)
{
    InterfacePtr<IActionComponent> component(this, IID_IACTIONCOMPONENT);
    if (!component) return;
    const bool show = ShowsAssetEntries();
    ISession* session = GetExecutionContextSession();
    InterfacePtr<IApplication> application(session ? session->QueryApplication() : nullptr);
    InterfacePtr<IActionManager> actions(application, IID_IACTIONMANAGER);
    InterfacePtr<IMenuManager> menus(application, IID_IMENUMANAGER);
    if (!actions || !menus) return;
    for (const DynamicMenuAssetEntry& entry : kDynamicMenuAssetEntries) {
        menus->RemoveMenuItem(ActionID(entry.fAction));
        if (actions->IsValidAction(ActionID(entry.fAction))) actions->RemoveAction(ActionID(entry.fAction));
    }
    if (!show) return;
    const PMString area("VADAR Other", PMString::kDontTranslateDuringCall);
    const PMString path(kTBUIPanelPopupMenuName, PMString::kDontTranslateDuringCall);
    for (const DynamicMenuAssetEntry& entry : kDynamicMenuAssetEntries) {
        actions->AddAction(ActionID(entry.fAction), PMString(entry.fKey), ::GetClass(this), area,
                           kDefaultPlugInEnabling);
        menus->AddMenuItem(ActionID(entry.fAction), path, PMReal(entry.fPosition));
    }
}
