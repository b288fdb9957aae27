#pragma once
// The customer processes a data source panel's popup starts from its Customer Processing
// submenu: the selected text frame filled as a template frame from a field the user picks of
// the panel's selected records, the selected template frames refreshed from the data, and the
// notices of the front document measured into a field the user picks of the panel's data
// source. Each needs the panel the menu was opened on; what fails is told in an alert.

#include "actions/CActionComponent.h"

class TBUICustomerProcessActionComponent : public CActionComponent {
public:
    explicit TBUICustomerProcessActionComponent(IPMUnknown* boss) : CActionComponent(boss) {}

    void DoAction(IActiveContext* context, ActionID action, const PMPoint& where, IPMUnknown* widget) override;
    void UpdateActionStates(IActiveContext* context, IActionStateList* states, const PMPoint& where,
                            IPMUnknown* widget) override;

private:
    void FillTemplateFrame(IPMUnknown* widget) const;
    void RefreshTemplateFrames() const;
    void MeasureNotices(IPMUnknown* widget) const;
};
