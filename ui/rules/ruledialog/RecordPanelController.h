#pragma once
// The formatting rule dialog's record panel: how the rule is used (once per record or once per
// group, with the group's name), and the function script of DidizEdoruri and Function rules.
// The usage is written into the dialog's rule as it is chosen (and into the product-template
// attributes when the dialog has them); the group name and a Function rule's script on OK.

#include "ui/AbstractDialogObserver.h"
#include "ui/CDialogController.h"

class IPMUnknown;

class RecordPanelController : public CDialogController {
public:
    explicit RecordPanelController(IPMUnknown* boss) : CDialogController(boss) {}

    void InitializeDialogFields(IActiveContext* context) override;
    void ApplyDialogFields(IActiveContext* context, const WidgetID& button) override;
};

class RecordPanelObserver : public AbstractDialogObserver {
public:
    explicit RecordPanelObserver(IPMUnknown* boss) : AbstractDialogObserver(boss) {}

    void AutoAttach() override;
    void AutoDetach() override;
    void Update(MessageID message, ISubject* subject, PMIID protocol, void* changedBy) override;

    // The post-processing panel offered for all but DidizEdoruri rules, the group name box
    // enabled for group rules.
    static void Refresh(const IPMUnknown* panel);
};
