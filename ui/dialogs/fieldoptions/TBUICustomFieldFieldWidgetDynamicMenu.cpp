/*
 * Rebuilds the insertion menu by removing the actions of the last showing, collecting the names
 * that apply now and adding one action and one menu item for each. The source depends on where the
 * edit box sits: under a parent with field format dialog data the names come from its project,
 * elsewhere from the list of available functions. The name given to each action is also its
 * payload, as the action component later reads it back to know what to insert.
 */
#include "TBUICustomFieldFieldWidgetDynamicMenu.h"

#include "ITBProjectHighLevel.h"
#include "ITBUIFieldFormatDlgData.h"
#include "ITBUIPanelMenuUtils.h"
#include "ITBUtils.h"
#include "TBUIID.h"
#include "actions/ActionsIDs.h"
#include "actions/IActionComponent.h"
#include "actions/IActionManager.h"
#include "actions/IMenuManager.h"
#include "objectmodel/Boss.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "session/IApplication.h"
#include "session/ISession.h"
#include "ui/IWidgetParent.h"

REGISTER_IMPLEMENTATION(TBUICustomFieldFieldWidgetDynamicMenu, kTBUICustomFieldFieldWidgetDynamicMenuImpl)

void TBUICustomFieldFieldWidgetDynamicMenu::RebuildMenu(ActionID, IPMUnknown* widget)
{
    ISession* session = GetExecutionContextSession();
    InterfacePtr<IApplication> application(session ? session->QueryApplication() : nullptr);
    InterfacePtr<IActionManager> actions(application, IID_IACTIONMANAGER);
    InterfacePtr<IMenuManager> menus(application, IID_IMENUMANAGER);
    InterfacePtr<IWidgetParent> parent(widget, IID_IWIDGETPARENT);
    if (!actions || !menus || !parent) return;
    InterfacePtr<ITBUIPanelMenuUtils> panelMenus(this, IID_ITBUIPANELMENUUTILS);
    // Only its presence is tested. The actions are registered under this object's class, so a
    // choice can be carried out only if that class has an action component.
    InterfacePtr<IActionComponent> component(this, IID_IACTIONCOMPONENT);
    if (!panelMenus || !component) return;
    InterfacePtr<ITBUIFieldFormatDlgData> data(
        static_cast<ITBUIFieldFormatDlgData*>(parent->QueryParentFor(IID_ITBUIFIELDFORMATDLGDATA)));

    // The entries of the last showing go first, so that a second showing lists each once.
    panelMenus->RemoveDynamicActions(kTBUIFirstCustomFieldFieldAction, kTBUILastCustomFieldFieldAction);
    K2Vector<PMString> names;
    if (data) {
        InterfacePtr<ITBProjectHighLevel> project(data->GetProject(), IID_ITBPROJECTHIGHLEVEL);
        // The old entries are already gone at this point, so without a project the menu stays
        // empty instead of offering names from an earlier showing.
        if (!project) return;
        PMString error;
        project->GetDistinctFieldNameList(names, kTrue, error);
    } else if (Utils<ITBUtils> model; model) {
        ITBUtils::StringList commands, descriptions, parameters, examples;
        model->GetAvailableFunctionList(commands, descriptions, parameters, examples, 1);
        for (const PMString& command : commands) names.push_back(command);
    }
    const PMString path(kTBUICustomFieldFieldMenuPath, PMString::kDontTranslateDuringCall);
    const PMString area("VADAR Other", PMString::kDontTranslateDuringCall);
    for (size_t i = 0; i < names.size(); ++i) {
        // IDs run on from the first one without gaps, and names past the last reserved ID are
        // dropped, so no entry takes an ID outside the range that RemoveDynamicActions clears.
        const uint32 id = kTBUIFirstCustomFieldFieldAction.Get() + static_cast<uint32>(i);
        if (id > kTBUILastCustomFieldFieldAction.Get()) break;
        PMString name(names[i]);
        // A name is data, so it is shown as spelled and not looked up as a string key.
        name.SetTranslatable(kFalse);
        actions->AddAction(ActionID(id), name, ::GetClass(this), area, 258);
        // The index serves as the menu position, which keeps the entries in the order of the list.
        menus->AddMenuItem(ActionID(id), path, PMReal(static_cast<double>(i)));
    }
}
