/*
 * Rebuilds a run of menu entries from a list of script names that the panel's project supplies.
 * RebuildMenu first gathers the managers and the project, then picks one of two submenu paths,
 * clears what the previous build left behind, and adds the separator and the script entries under
 * a fixed block of action IDs. Clearing and adding both rely on that same block, so its bounds
 * must match in both steps.
 */
#include "TBUIAdoptFieldDynamicMenu.h"

#include "ITBProject.h"
#include "ITBProjectHighLevel.h"
#include "ITBUIPanelMenuUtils.h"
#include "TBUIID.h"
#include "actions/ActionsIDs.h"
#include "actions/IActionComponent.h"
#include "actions/IActionManager.h"
#include "actions/IMenuManager.h"
#include "base/IDFile.h"
#include "base/K2Vector.h"
#include "objectmodel/Boss.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "session/IApplication.h"
#include "session/ISession.h"


REGISTER_IMPLEMENTATION(TBUIAdoptFieldDynamicMenu, kTBUIAdoptFieldDynamicMenuImpl)

namespace {

constexpr double kAdoptFieldFirstPosition = 30;

}  // namespace

void TBUIAdoptFieldDynamicMenu::RebuildMenu(ActionID, IPMUnknown* widget)
{
    ISession* session = GetExecutionContextSession();
    InterfacePtr<IApplication> application(session ? session->QueryApplication() : nullptr);
    InterfacePtr<IActionManager> actions(application, IID_IACTIONMANAGER);
    InterfacePtr<IMenuManager> menus(application, IID_IMENUMANAGER);
    InterfacePtr<IActionComponent> component(this, IID_IACTIONCOMPONENT);
    InterfacePtr<ITBUIPanelMenuUtils> panelMenus(this, IID_ITBUIPANELMENUUTILS);
    // Returning here or at the project check comes before the removal below, so the entries of the
    // last build stay as they are.
    if (!actions || !menus || !component || !panelMenus) return;
    InterfacePtr<ITBProject> project(panelMenus->QueryProject(widget));
    if (!project) return;

    K2Vector<PMString> names;
    K2Vector<IDFile> files;
    project->GetDynamicMenus(PMString("Adopt Fields", PMString::kDontTranslateDuringCall), names, files);
    InterfacePtr<ITBProjectHighLevel> highLevel(project, IID_ITBPROJECTHIGHLEVEL);
    const bool relational = highLevel && highLevel->CountSubProjects() > 0;
    const char* submenu = relational ? kTBUIRelationalAdoptFieldsMenuPath : kTBUIAdoptFieldsMenuPath;

    // Removal comes before the check for an empty list, so a folder that has lost its last script
    // leaves no old entries behind.
    panelMenus->RemoveDynamicActions(ActionID(kSeparatorAction), ActionID(kLastScriptAction));
    // The separator has no action: its item goes by itself.
    menus->RemoveMenuItem(ActionID(kSeparatorAction));
    if (names.empty()) return;

    PMString separatorPath(submenu, PMString::kDontTranslateDuringCall);
    separatorPath.Append(PMString(":-", PMString::kDontTranslateDuringCall));
    menus->AddMenuItem(ActionID(kSeparatorAction), separatorPath, PMReal(kAdoptFieldFirstPosition));
    const PMString path(submenu, PMString::kDontTranslateDuringCall);
    const PMString area("VADAR Other", PMString::kDontTranslateDuringCall);
    // Names and files are read as parallel lists, and the shorter one ends the loop. Entry 0 gets
    // ID 0x146c76 and position 30, entry 8 gets 0x146c7e and position 38; a tenth name would
    // exceed kLastScriptAction and stops the loop.
    for (size_t n = 0; n < names.size() && n < files.size(); ++n) {
        const uint32 id = kFirstScriptAction + static_cast<uint32>(n);
        if (id > kLastScriptAction) break;
        PMString name(names[n]);
        // A script name is plain text, not a string key, so it must not be looked up for
        // translation.
        name.SetTranslatable(kFalse);
        actions->AddAction(ActionID(id), name, ::GetClass(this), area, kDefaultPlugInEnabling);
        menus->AddMenuItem(ActionID(id), path, PMReal(kAdoptFieldFirstPosition + static_cast<double>(n)));
    }
}
