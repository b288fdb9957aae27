#pragma once
// The script dialog's observer: builds the widgets of the dialog's description as it is
// attached, then stores every change of a widget into the description and runs the widget's
// callback.

#include "ui/CDialogObserver.h"

class TBUIEmptyDialogObserver : public CDialogObserver {
public:
    explicit TBUIEmptyDialogObserver(IPMUnknown* boss) : CDialogObserver(boss) {}
    ~TBUIEmptyDialogObserver() override = default;

    void Update(MessageID change, ISubject* subject, PMIID protocol, void* changedBy) override;
    void AutoAttach() override;
    void AutoDetach() override;
};
