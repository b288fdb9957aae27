#include "TBUIDynamicFilterMenu.h"

#include "ITBDSV.h"
#include "ITBDSVFilter.h"
#include "ITBDSVFilterList.h"
#include "ITBUIPanelMenuUtils.h"
#include "TBID.h"
#include "TBUIID.h"
#include "TBUIMenuItemName.h"
#include "actions/IActionComponent.h"
#include "actions/IActionManager.h"
#include "actions/IMenuManager.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "session/IApplication.h"
#include "session/ISession.h"

#include <algorithm>

REGISTER_IMPLEMENTATION(TBUIDynamicFilterMenu, kTBUIDynamicFilterMenuImpl)

namespace {

constexpr int32 kSubsetMenuMostItems = 256;

// The submenu's place: the panels' popup menu, then the submenu's own level.
PMString SubsetMenuPath(const PMString& base)
{
    PMString path(base);
    path.Append(":");
    path.Append(PMString(kTBUISavedSubsetMenuName, PMString::kDontTranslateDuringCall));
    path.SetTranslatable(kFalse);
    return path;
}

InterfacePtr<IApplication> SubsetMenuQueryApplication()
{
    ISession* session = GetExecutionContextSession();
    return InterfacePtr<IApplication>(session ? session->QueryApplication() : nullptr);
}

}  // namespace

void TBUIDynamicFilterMenu::RebuildMenu(ActionID, IPMUnknown* widget)
{
    InterfacePtr<IApplication> application = SubsetMenuQueryApplication();
    InterfacePtr<IActionManager> actions(application, IID_IACTIONMANAGER);
    InterfacePtr<IMenuManager> menus(application, IID_IMENUMANAGER);
    if (!actions || !menus) return;
    InterfacePtr<IActionComponent> component(this, IID_IACTIONCOMPONENT);
    InterfacePtr<ITBUIPanelMenuUtils> panelMenu(this, IID_ITBUIPANELMENUUTILS);
    if (!component || !panelMenu) return;
    InterfacePtr<ITBDSV> dsv(panelMenu->QueryPanelDSV(widget));
    const UIDRef view = panelMenu->GetPanelDSVRef(widget);
    InterfacePtr<ITBDSVFilterList> subsets(view.GetDataBase()
                                               ? InterfacePtr<ITBDSVFilterList>(view, IID_ITBDSVFILTERLIST)
                                               : InterfacePtr<ITBDSVFilterList>());
    if (!dsv || !subsets) return;

    panelMenu->RemoveDynamicActions(kTBUIFirstSubsetAction, kTBUILastSubsetAction);
    if (subsets->Length() == 0) return;
    const PMString path = SubsetMenuPath(dsv->GetBaseMenuName());
    const PMString area("VADAR Other", PMString::kDontTranslateDuringCall);
    // The first 256 subsets get an item; the range removed above is wider than they need.
    const int32 shown = std::min<int32>(subsets->Length(), kSubsetMenuMostItems);
    for (int32 i = 0; i < shown; ++i) {
        const uint32 id = kTBUIFirstSubsetAction.Get() + static_cast<uint32>(i);
        const UIDRef entry = subsets->GetRef(i);
        InterfacePtr<ITBDSVFilter> subset(entry.GetDataBase() ? InterfacePtr<ITBDSVFilter>(entry, IID_ITBDSVFILTER)
                                                              : InterfacePtr<ITBDSVFilter>());
        if (!subset) continue;
        // Names are the user's: shown as stored, never looked up as string keys.
        actions->AddAction(ActionID(id), TBUIMenuItemName(subset->GetName()), kTBUIDynamicFilterMenuBoss, area,
                           kCustomEnabling);
        menus->AddMenuItem(ActionID(id), path, PMReal(31 + i));
    }
    PMString separator(kTBUIPanelPopupMenuName, PMString::kDontTranslateDuringCall);
    separator.Append(":");
    separator.Append(PMString(kTBUISavedSubsetMenuName, PMString::kDontTranslateDuringCall));
    separator.Append(":-");
    separator.SetTranslatable(kFalse);
    menus->AddMenuItem(kTBUISubsetSeparatorAction, separator, PMReal(30.0));
}

void TBUIDynamicFilterMenu::InstallMenu()
{
    InterfacePtr<IApplication> application = SubsetMenuQueryApplication();
    InterfacePtr<IActionManager> actions(application, IID_IACTIONMANAGER);
    InterfacePtr<IMenuManager> menus(application, IID_IMENUMANAGER);
    if (!actions || !menus || actions->IsValidAction(kTBUIDeleteAllSubsetsAction)) return;
    const PMString area("Tabrova Zodi", PMString::kDontTranslateDuringCall);
    actions->AddAction(kTBUIDeleteAllSubsetsAction, PMString("0x53500kTBDeleteAllSubsetsMenuItemKey"),
                       kTBUIDynamicFilterMenuBoss, area, kCustomEnabling);
    actions->AddAction(kTBUICreateSubsetsAction, PMString("0x53500kTBCreateSubsetsMenuItemKey"),
                       kTBUIDynamicFilterMenuBoss, area, kCustomEnabling);
    actions->AddDynamicActionRange(kTBUIFirstSubsetAction, kTBUILastSubsetAction, kTBUIDynamicFilterMenuBoss);
    const PMString path = SubsetMenuPath(PMString(kTBUIPanelPopupMenuName, PMString::kDontTranslateDuringCall));
    menus->AddMenuItem(ActionID(0), path, PMReal(30.0));
    // The first fixed item carries the submenu's rebuild: the subsets are made again before
    // the menu holding it shows.
    menus->AddMenuItem(kTBUIDeleteAllSubsetsAction, path, PMReal(10.0), kTrue);
    menus->AddMenuItem(kTBUICreateSubsetsAction, path, PMReal(20.0));
}
