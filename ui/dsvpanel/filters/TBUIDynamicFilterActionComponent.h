#pragma once
// The actions of the saved subsets submenu, for the view of the panel the menu was shown
// for: a subset applied as the view's filter (with Shift, edited in the filter dialog first),
// every subset deleted after a confirmation, and subsets made from the values of a field.
// Off while the view is locked; deleting all only while there is a subset.

#include "actions/CActionComponent.h"
#include "base/PMString.h"

class IControlView;
class ITBDSVFilterCreator;
class ITBDSVFilterList;
class ITBFieldDefinitionList;

class TBUIDynamicFilterActionComponent : public CActionComponent {
public:
    explicit TBUIDynamicFilterActionComponent(IPMUnknown* boss) : CActionComponent(boss) {}

    void UpdateActionStates(IActiveContext* context, IActionStateList* states, const PMPoint& mousePoint,
                            IPMUnknown* widget) override;
    void DoAction(IActiveContext* context, ActionID action, const PMPoint& mousePoint, IPMUnknown* widget) override;

private:
    void ApplySubset(int32 index, IPMUnknown* widget);
    // One undo step however far it got; a deletion the model refuses is shown and ends it.
    void DeleteAllSubsets(IPMUnknown* widget);
    void CreateSubsets(IPMUnknown* widget);
    // Whether the subsets that making subsets of `creator`'s field would replace may go: true
    // when none would, else the user's answer to one question naming them all.
    static bool MayReplaceSubsets(const ITBDSVFilterCreator* creator, ITBDSVFilterList* subsets,
                                  ITBFieldDefinitionList* definitions);
};
