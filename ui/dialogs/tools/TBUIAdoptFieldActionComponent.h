#pragma once
// The entries of a data source panel's Adopt Fields submenu: each runs one script of the
// data source's "Adopt Fields" folder against the front document. A script whose name holds
// "XML" after its first letter adopts the document's XML-tagged content; any other re-points
// the document's field markers, after which the data source is synchronised with the
// document and its panels redrawn.

#include "actions/CActionComponent.h"

class TBUIAdoptFieldActionComponent : public CActionComponent {
public:
    static constexpr uint32 kFirstScriptAction = 0x146c76;

    explicit TBUIAdoptFieldActionComponent(IPMUnknown* boss) : CActionComponent(boss) {}

    void DoAction(IActiveContext* context, ActionID action, const PMPoint& mousePoint, IPMUnknown* widget) override;
    void UpdateActionStates(IActiveContext* context, IActionStateList* states, const PMPoint& mousePoint,
                            IPMUnknown* widget) override;
};
