#include "TBUIDynamicPresetsMenu.h"

#include "TBUIMenuItemName.h"

#include "ITBProject.h"
#include "ITBUIPanelMenuUtils.h"
#include "TBUIID.h"
#include "actions/ActionsIDs.h"
#include "actions/IActionComponent.h"
#include "actions/IActionManager.h"
#include "actions/IMenuManager.h"
#include "base/K2Vector.h"
#include "objectmodel/Boss.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "session/IApplication.h"
#include "session/ISession.h"

REGISTER_IMPLEMENTATION(TBUIDynamicPresetsMenu, kTBUIDynamicPresetsMenuImpl)

namespace {

// The first preset's position: the fixed commands come before it.
constexpr double kPresetsMenuFirstPosition = 30;

}  // namespace

void TBUIDynamicPresetsMenu::RebuildMenu(ActionID, IPMUnknown* widget)
{
    ISession* session = GetExecutionContextSession();
    InterfacePtr<IApplication> application(session ? session->QueryApplication() : nullptr);
    InterfacePtr<IActionManager> actions(application, IID_IACTIONMANAGER);
    InterfacePtr<IMenuManager> menus(application, IID_IMENUMANAGER);
    InterfacePtr<IActionComponent> component(this, IID_IACTIONCOMPONENT);
    InterfacePtr<ITBUIPanelMenuUtils> panelMenus(this, IID_ITBUIPANELMENUUTILS);
    InterfacePtr<ITBProject> project(panelMenus ? panelMenus->QueryProject(widget) : nullptr);
    if (!actions || !menus || !component || !project) return;

    K2Vector<PMString> presets;
    project->GetListOfPresets(presets);
    // The items of the last showing go, whether the data source has presets now or not.
    panelMenus->RemoveDynamicActions(kTBUIFirstPresetAction, kTBUILastPresetAction);
    const PMString path(kTBUIPresetsMenuPath, PMString::kDontTranslateDuringCall);
    const PMString area("VADAR Other", PMString::kDontTranslateDuringCall);
    for (size_t i = 0; i < presets.size(); ++i) {
        const uint32 id = kTBUIFirstPresetAction.Get() + static_cast<uint32>(i);
        if (id > kTBUILastPresetAction.Get()) break;
        actions->AddAction(ActionID(id), TBUIMenuItemName(presets[i]), ::GetClass(this), area, kDefaultPlugInEnabling);
        menus->AddMenuItem(ActionID(id), path, PMReal(kPresetsMenuFirstPosition + static_cast<double>(i)));
    }
}
