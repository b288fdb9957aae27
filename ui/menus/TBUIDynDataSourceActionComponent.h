#pragma once
// The items of the new data source submenu: a data source of a provider kind or from a
// template, another panel on a data source of the workspace, the package import, the
// enterprise providers' manager, and the preferences when the workspace is not usable.
// Items are told apart by their action names and the menu's entry lists.

#include "actions/CActionComponent.h"
#include "base/PMString.h"
#include "base/UID.h"

class ITBProjectManager;

class TBUIDynDataSourceActionComponent : public CActionComponent {
public:
    explicit TBUIDynDataSourceActionComponent(IPMUnknown* boss) : CActionComponent(boss) {}

    void DoAction(IActiveContext* context, ActionID action, const PMPoint& mousePoint, IPMUnknown* widget) override;
    void UpdateActionStates(IActiveContext* context, IActionStateList* states, const PMPoint& mousePoint,
                            IPMUnknown* widget) override;

    // The workspace's data sources folder is set and there.
    static bool IsWorkspaceUsable();
    // The panel name the user confirmed in the name dialog (294) proposing `proposed`;
    // false when cancelled or the dialog cannot be had.
    static bool AskForPanelName(const PMString& proposed, PMString& chosen);

private:
    static void ImportPackage(ITBProjectManager* manager);
    static void CreateOfKind(ITBProjectManager* manager, const PMString& kind, const PMString& templateName);
    static void CreateFromTemplate(ITBProjectManager* manager, const PMString& templateName);
    static void OpenAnotherPanel(ITBProjectManager* manager, const PMString& dataSource);
};
