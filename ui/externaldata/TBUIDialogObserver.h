#pragma once
// The observer of the plug-in's own dialogs: the host's OK and Cancel handling, then the
// boss's ITBUIDialog for its own widgets.

#include "ui/CDialogObserver.h"

class TBUIDialogObserver : public CDialogObserver {
public:
    explicit TBUIDialogObserver(IPMUnknown* boss) : CDialogObserver(boss) {}

    void AutoAttach() override;
    void AutoDetach() override;
    void Update(MessageID change, ISubject* subject, PMIID protocol, void* changedBy) override;
};
