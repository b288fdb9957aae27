#pragma once
// The file spider dialog's choose button: the folder the user picks goes into the folder box.

#include "ui/CDialogObserver.h"

class TBUIFileSpiderDialogObserver : public CDialogObserver {
public:
    explicit TBUIFileSpiderDialogObserver(IPMUnknown* boss) : CDialogObserver(boss) {}

    void AutoAttach() override;
    void AutoDetach() override;
    void Update(MessageID message, ISubject* subject, PMIID protocol, void* changedBy) override;
};
