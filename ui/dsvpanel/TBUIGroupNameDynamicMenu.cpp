/*
 * Registers one action and one menu item for each field name found, after removing those of the
 * showing before. CollectFieldNames reads the names from the dialog around the widget, and
 * RebuildMenu gives them consecutive action IDs. The actions are registered under this object's
 * own class, so its action component is the one that carries them out.
 */
#include "TBUIGroupNameDynamicMenu.h"

#include "ITBFieldDefinition.h"
#include "ITBFieldDefinitionList.h"
#include "ITBProject.h"
#include "ITBProjectManager.h"
#include "ITBUIPanelMenuUtils.h"
#include "ITBUIUtils.h"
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
#include "session/IWorkspace.h"
#include "ui/IControlView.h"
#include "ui/IDropDownListController.h"
#include "ui/IStringListControlData.h"
#include "ui/IWidgetParent.h"

REGISTER_IMPLEMENTATION(TBUIGroupNameDynamicMenu, kTBUIGroupNameDynamicMenuImpl)

namespace {

constexpr WidgetID kGroupNameDataSourceList{0xe54f2};
constexpr const char* kGroupNameMenuPath = "0x53500kSpecialCharContextMenuPath";

}  // namespace

TBUIGroupNameDynamicMenu::TBUIGroupNameDynamicMenu(IPMUnknown* boss) : CPMUnknown<IDynamicMenu>(boss) {}

// Goes from the widget to a parent with the dialog utilities, from there to the drop-down, and
// from the chosen entry's text to a project and its field definitions. A break in the chain gives
// an empty list, hence an empty menu.
std::vector<PMString> TBUIGroupNameDynamicMenu::CollectFieldNames(IPMUnknown* widget)
{
    std::vector<PMString> names;
    InterfacePtr<IWidgetParent> parent(widget, IID_IWIDGETPARENT);
    InterfacePtr<ITBUIUtils> dialog(parent ? static_cast<ITBUIUtils*>(parent->QueryParentFor(IID_ITBUIUTILS))
                                           : nullptr);
    if (!dialog) return names;
    IControlView* list = dialog->FindWidgetInParents(kGroupNameDataSourceList);
    InterfacePtr<IDropDownListController> choice(list, IID_IDROPDOWNLISTCONTROLLER);
    InterfacePtr<IStringListControlData> entries(list, IID_ISTRINGLISTCONTROLDATA);
    if (!choice || !entries) return names;
    const int32 selected = choice->GetSelected();
    // Covers a drop-down with nothing chosen, and keeps GetString within the entries.
    if (selected < 0 || selected >= entries->Length()) return names;

    ISession* session = GetExecutionContextSession();
    InterfacePtr<IWorkspace> workspace(session ? session->QueryWorkspace() : nullptr);
    InterfacePtr<ITBProjectManager> projects(workspace, IID_ITBPROJECTMANAGER);
    // The lookup is by name, so the drop-down's entries have to be the project names as they
    // stand.
    InterfacePtr<ITBProject> project(projects ? projects->QueryProjectByName(entries->GetString(selected), 1)
                                              : nullptr);
    InterfacePtr<ITBFieldDefinitionList> fields(project, IID_ITBFIELDDEFINITIONLIST);
    if (!fields) return names;
    // A null definition is skipped and the later names close up: with field 1 missing, field 2
    // becomes the second name.
    for (int32 i = 0; i < fields->Length(); ++i)
        if (ITBFieldDefinition* field = fields->GetByIndex(static_cast<uint32>(i))) names.push_back(field->GetName());
    return names;
}

void TBUIGroupNameDynamicMenu::RebuildMenu(ActionID, IPMUnknown* widget)
{
    ISession* session = GetExecutionContextSession();
    InterfacePtr<IApplication> application(session ? session->QueryApplication() : nullptr);
    InterfacePtr<IActionManager> actions(application, IID_IACTIONMANAGER);
    InterfacePtr<IMenuManager> menus(application, IID_IMENUMANAGER);
    InterfacePtr<IActionComponent> component(this, IID_IACTIONCOMPONENT);
    InterfacePtr<ITBUIPanelMenuUtils> panelMenus(this, IID_ITBUIPANELMENUUTILS);
    // Tested before anything is removed, so when an interface is missing the earlier items stay.
    // The action component is asked for just to be sure that this object can carry out the
    // actions.
    if (!actions || !menus || !component || !panelMenus) return;

    // The items of the last showing go, whether the range was full or not.
    panelMenus->RemoveDynamicActions(kTBUIFirstGroupNameAction, kTBUILastGroupNameAction);
    const std::vector<PMString> names = CollectFieldNames(widget);
    // The path is a key that must match letter for letter, so it is kept from translation, as is
    // the area name.
    const PMString path(kGroupNameMenuPath, PMString::kDontTranslateDuringCall);
    const PMString area("VADAR Other", PMString::kDontTranslateDuringCall);
    for (size_t k = 0; k < names.size(); ++k) {
        const uint32 id = kTBUIFirstGroupNameAction.Get() + static_cast<uint32>(k);
        // The IDs beyond the range are not this menu's to use: names past its end get no item.
        if (id > kTBUILastGroupNameAction.Get()) break;
        PMString name(names[k]);
        name.SetTranslatable(kFalse);
        actions->AddAction(ActionID(id), name, ::GetClass(this), area, kDefaultPlugInEnabling);
        // The index serves as the position, which keeps the items in field order.
        menus->AddMenuItem(ActionID(id), path, PMReal(static_cast<double>(k)));
    }
}
