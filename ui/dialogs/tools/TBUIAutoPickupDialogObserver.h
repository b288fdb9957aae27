#pragma once
// The auto pickup dialog's prototype button: both patterns replaced by a prototype made from
// the current selection (the start pattern emptied; both empty without a usable selection).

#include "ui/CDialogObserver.h"

class TBUIAutoPickupDialogObserver : public CDialogObserver {
public:
    explicit TBUIAutoPickupDialogObserver(IPMUnknown* boss) : CDialogObserver(boss) {}

    void AutoAttach() override;
    void AutoDetach() override;
    void Update(MessageID message, ISubject* subject, PMIID protocol, void* changedBy) override;
};
