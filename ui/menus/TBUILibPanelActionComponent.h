#pragma once
// The object library panel's one action of this plug-in: a checked item that marks the library
// the panel shows as a catalogue library, or clears the mark. The mark lives in the library.

#include "actions/CActionComponent.h"

class ILibrary;

class TBUILibPanelActionComponent : public CActionComponent {
public:
    explicit TBUILibPanelActionComponent(IPMUnknown* boss) : CActionComponent(boss) {}

    void UpdateActionStates(IActiveContext* context, IActionStateList* states, const PMPoint& point,
                            IPMUnknown* widget) override;
    void DoAction(IActiveContext* context, ActionID action, const PMPoint& point, IPMUnknown* widget) override;

    // The library shown in the library panel `widget` belongs to (borrowed), or nil.
    static ILibrary* FindPanelLibrary(IPMUnknown* widget);
};
