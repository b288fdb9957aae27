#pragma once
// The text tag dialog's pop-ups and style box: the list offers the styles of the kind the tag
// affects, and the information text describes the style named in the box.

#include "ui/CDialogObserver.h"

class TBUITextTagDialogObserver : public CDialogObserver {
public:
    explicit TBUITextTagDialogObserver(IPMUnknown* boss) : CDialogObserver(boss) {}

    void AutoAttach() override;
    void AutoDetach() override;
    void Update(MessageID change, ISubject* subject, PMIID protocol, void* changedBy) override;

    virtual void FillStyleList();
    virtual void UpdateStyleInfo();
};
