#pragma once
// The row options dialog's choices: record or group switches the group mode, the row type
// enables the single-instance box for header and footer rows.

#include "ui/CDialogObserver.h"

class TBUITableRowAttributesDialogObserver : public CDialogObserver {
public:
    explicit TBUITableRowAttributesDialogObserver(IPMUnknown* boss) : CDialogObserver(boss) {}

    void AutoAttach() override;
    void AutoDetach() override;
    void Update(MessageID message, ISubject* subject, PMIID protocol, void* changedBy) override;
};
