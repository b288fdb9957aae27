#pragma once
// The output versions dialog's buttons: choosing the folder, showing it in the file browser;
// and the preset box, which enables the preset list.

#include "ui/CDialogObserver.h"

class TBUIOutputVersionsDialogObserver : public CDialogObserver {
public:
    explicit TBUIOutputVersionsDialogObserver(IPMUnknown* boss) : CDialogObserver(boss) {}

    void AutoAttach() override;
    void AutoDetach() override;
    void Update(MessageID message, ISubject* subject, PMIID protocol, void* changedBy) override;

private:
    void Attach(bool attach);
};
