#include "TBUICustomReportsDynamicMenu.h"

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

#include <vector>

REGISTER_IMPLEMENTATION(TBUICustomReportsDynamicMenu, kTBUICustomReportsDynamicMenuImpl)

namespace {

constexpr double kCustomReportsFirstPosition = 30;
// The Reports items ask their component nothing: they are enabled whenever they show.
constexpr uint32 kCustomReportsEnabling = 1;

// The files of the items of the last build, by index from the first report action. The host
// makes a fresh object for each rebuild and each action, and every rebuild takes the whole
// range, so the last build is the menu the user chose from.
std::vector<IDFile>& CustomReportsBuiltFiles()
{
    static std::vector<IDFile> files;
    return files;
}

}  // namespace

bool TBUICustomReportsDynamicMenu::GetBuiltReportFile(ActionID action, IDFile& file)
{
    const std::vector<IDFile>& files = CustomReportsBuiltFiles();
    if (action.Get() < kTBUIFirstReportAction.Get() || action.Get() > kTBUILastReportAction.Get()) return false;
    const size_t index = action.Get() - kTBUIFirstReportAction.Get();
    if (index >= files.size()) return false;
    file = files[index];
    return true;
}

void TBUICustomReportsDynamicMenu::RebuildMenu(ActionID, IPMUnknown* widget)
{
    ISession* session = GetExecutionContextSession();
    InterfacePtr<IApplication> application(session ? session->QueryApplication() : nullptr);
    InterfacePtr<IActionManager> actions(application, IID_IACTIONMANAGER);
    InterfacePtr<IMenuManager> menus(application, IID_IMENUMANAGER);
    InterfacePtr<IActionComponent> component(this, IID_IACTIONCOMPONENT);
    InterfacePtr<ITBUIPanelMenuUtils> panelMenus(this, IID_ITBUIPANELMENUUTILS);
    if (!actions || !menus || !component || !panelMenus) return;
    InterfacePtr<ITBProject> project(panelMenus->QueryProject(widget));
    if (!project) return;

    K2Vector<PMString> names;
    K2Vector<IDFile> files;
    project->GetDynamicMenus(PMString("Custom Reports", PMString::kDontTranslateDuringCall), names, files);
    // The previous project's items always go; the separator has no action and goes by itself.
    panelMenus->RemoveDynamicActions(kTBUIReportsSeparatorAction, kTBUILastReportAction);
    menus->RemoveMenuItem(kTBUIReportsSeparatorAction);
    CustomReportsBuiltFiles().clear();
    if (names.empty()) return;

    PMString separatorPath(kTBUIReportsMenuPath, PMString::kDontTranslateDuringCall);
    separatorPath.Append(PMString(":-", PMString::kDontTranslateDuringCall));
    menus->AddMenuItem(kTBUIReportsSeparatorAction, separatorPath, PMReal(kCustomReportsFirstPosition));
    const PMString path(kTBUIReportsMenuPath, PMString::kDontTranslateDuringCall);
    const PMString area("VADAR Other", PMString::kDontTranslateDuringCall);
    for (size_t i = 0; i < names.size() && i < files.size(); ++i) {
        const uint32 id = kTBUIFirstReportAction.Get() + static_cast<uint32>(i);
        if (id > kTBUILastReportAction.Get()) break;
        PMString name(names[i]);
        name.SetTranslatable(kFalse);
        actions->AddAction(ActionID(id), name, ::GetClass(this), area, kCustomReportsEnabling);
        menus->AddMenuItem(ActionID(id), path, PMReal(kCustomReportsFirstPosition + static_cast<double>(i)));
        CustomReportsBuiltFiles().push_back(files[i]);
    }
}
