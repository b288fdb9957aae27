#pragma once
// The column options dialog's width mode: fit to text enables the minimum and maximum, field
// specified the field list.

#include "ui/CDialogObserver.h"

class TBUITableCollAttributesDialogObserver : public CDialogObserver {
public:
    explicit TBUITableCollAttributesDialogObserver(IPMUnknown* boss) : CDialogObserver(boss) {}

    void AutoAttach() override;
    void AutoDetach() override;
    void Update(MessageID message, ISubject* subject, PMIID protocol, void* changedBy) override;
};
