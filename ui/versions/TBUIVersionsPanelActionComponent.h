#pragma once
// The versions panel's actions: the set-up, output and move dialogs, synchronising and
// updating with the versions' data source, its filter and a new panel on it, field
// specifiers, adopting fields, the asset bank and the slot operations (auto-version, remove
// overrides, delete frames). Every action and state update then goes to the panel's Lua items.

#include "actions/CActionComponent.h"
#include "base/K2Vector.h"
#include "base/PMString.h"

class ITBProject;
class ITBVersionData;

class TBUIVersionsPanelActionComponent : public CActionComponent {
public:
    explicit TBUIVersionsPanelActionComponent(IPMUnknown* boss) : CActionComponent(boss) {}

    void DoAction(IActiveContext* context, ActionID action, const PMPoint& mousePoint, IPMUnknown* widget) override;
    void UpdateActionStates(IActiveContext* context, IActionStateList* states, const PMPoint& mousePoint,
                            IPMUnknown* widget) override;

    // The names of the versions table's selected rows, in table order.
    static void GetSelectedRowNames(IPMUnknown* widget, K2Vector<PMString>& names);
    // The selected versions, and the selected slots (every slot when none is).
    static void GetSelectedVersionsAndSlots(IPMUnknown* widget, K2Vector<PMString>& versions,
                                            K2Vector<PMString>& slots);
    // One version and any slots, or any versions and one slot (empty names left out).
    static bool IsMoveSelection(IPMUnknown* widget, K2Vector<PMString>& versions, K2Vector<PMString>& slots);

private:
    static ITBProject* QueryLinkedProject();
    static void RefreshVersionsTable(IPMUnknown* widget);
    static void SynchroniseAllDataSources();

    void SynchroniseDataSource();
    void UpdateDataSourceFromDocument();
    void UpdateFrontDocument();
    void UpdateDocumentWithSelection();
    void NewPanel();
    void AdoptDocumentFields(bool16 all);
    void DeleteSlotFrames(IPMUnknown* widget);
};
