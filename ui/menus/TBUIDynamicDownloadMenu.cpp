#include "TBUIDynamicDownloadMenu.h"

#include "ITBDSV.h"
#include "ITBProjectHighLevel.h"
#include "ITBProjectUtils.h"
#include "ITBUIPanelMenuUtils.h"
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

#include <string>

REGISTER_IMPLEMENTATION(TBUIDynamicDownloadMenu, kTBUIDynamicDownloadMenuImpl)

namespace {

// The submenu's entries in menu order: the item that places the submenu, the items and the
// separators (no key, no action of their own).
struct DownloadMenuEntry {
    uint32 fAction;
    double fPosition;
    const char* fKey;  // nil: a separator
    const char* fPathEnd;
};
constexpr DownloadMenuEntry kDownloadMenuEntries[] = {
    {0x8cce9, 17, "", ":"},
    {0x8ccec, 1, "0x53500kTBDownloadAllImagesMenuName", ""},
    {0x8cced, 2, "0x53500kTBDownloadMissingImagesMenuName", ""},
    {0x8cceb, 3, nullptr, ":-"},
    {0x146c80, 4, "0x53500kTBUIDeleteUnusedImagesMenuNameStringKey", ""},
    {0x146c7f, 5, nullptr, ":-"},
    {0x8ccea, 6, "0x53500kTBDownloadLatestImagesMenuName", ""},
    {0x146c81, 7, "0x53500kTBDownloadLatestImagesMenuNameStringKey", ""},
    {0x146c8c, 8, "0x53500kTBUIPreventDownloadImagesMenuStringKey", ""},
};
constexpr uint32 kDownloadMenuRemovalOrder[] = {0x8ccea, 0x8ccec, 0x8cced, 0x8cceb, 0x8cce9,
                                                0x146c80, 0x146c7f, 0x146c81, 0x146c8c};

}  // namespace

void TBUIDynamicDownloadMenu::RebuildMenu(ActionID, IPMUnknown* widget)
{
    ISession* session = GetExecutionContextSession();
    InterfacePtr<IApplication> application(session ? session->QueryApplication() : nullptr);
    InterfacePtr<IActionManager> actions(application, IID_IACTIONMANAGER);
    InterfacePtr<IMenuManager> menus(application, IID_IMENUMANAGER);
    InterfacePtr<IActionComponent> component(this, IID_IACTIONCOMPONENT);
    InterfacePtr<ITBUIPanelMenuUtils> panelMenus(this, IID_ITBUIPANELMENUUTILS);
    InterfacePtr<ITBProjectUtils> projectUtils(panelMenus ? panelMenus->QueryProjectUtils(widget) : nullptr);
    InterfacePtr<ITBProjectHighLevel> highLevel(projectUtils, IID_ITBPROJECTHIGHLEVEL);
    InterfacePtr<ITBDSV> view(panelMenus ? panelMenus->QueryPanelDSV(widget) : nullptr);
    if (!actions || !menus || !component || !highLevel || !view) return;

    for (uint32 id : kDownloadMenuRemovalOrder) panelMenus->RemoveDynamicActions(ActionID(id), ActionID(id));
    // The separators have no action: their items go by their paths.
    const PMString base = view->GetBaseMenuName();
    const std::string submenu = base.GetUTF8String() + ":0x53500kTBImagesSubMenuName";
    menus->RemoveMenuItem(ActionID(0x8cceb));
    menus->RemoveMenuItem(ActionID(0x146c7f));
    if (!highLevel->HasURLBasedImageContent()) {
        menus->RemoveMenu(PMString(submenu.c_str(), PMString::kDontTranslateDuringCall), kTrue);
        return;
    }
    const PMString area("VADAR Other", PMString::kDontTranslateDuringCall);
    for (const DownloadMenuEntry& entry : kDownloadMenuEntries) {
        PMString path((submenu + entry.fPathEnd).c_str(), PMString::kDontTranslateDuringCall);
        path.SetTranslatable(kFalse);
        if (entry.fKey) {
            PMString name(entry.fKey);
            if (!*entry.fKey) name.SetTranslatable(kFalse);
            actions->AddAction(ActionID(entry.fAction), name, ::GetClass(this), area, kDefaultPlugInEnabling);
        }
        // The unnamed item only places the submenu: marked so that the menu does not show it.
        menus->AddMenuItem(ActionID(entry.fAction), path, PMReal(entry.fPosition), entry.fAction == 0x8cce9);
    }
}
