#pragma once
// The formatting rule dialog's observer: a panel chosen in the panel list is shown and starts
// again from its reset fields.

#include "ui/CSelectableDialogObserver.h"

class TBUIFormattingRuleSelDlgObserver : public CSelectableDialogObserver {
public:
    explicit TBUIFormattingRuleSelDlgObserver(IPMUnknown* boss) : CSelectableDialogObserver(boss) {}

    void Update(MessageID message, ISubject* subject, PMIID protocol, void* changedBy) override;
};
