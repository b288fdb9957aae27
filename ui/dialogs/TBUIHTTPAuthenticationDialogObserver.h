#pragma once
// The HTTP authentication dialog's check boxes: each enables the boxes of its group.

#include "ui/CDialogObserver.h"

class TBUIHTTPAuthenticationDialogObserver : public CDialogObserver {
public:
    explicit TBUIHTTPAuthenticationDialogObserver(IPMUnknown* boss) : CDialogObserver(boss) {}

    void Update(MessageID change, ISubject* subject, PMIID protocol, void* changedBy) override;
    void AutoAttach() override;
    void AutoDetach() override;

    void EnableAuthenticationFields(bool16 enable);
    void EnableProxyFields(bool16 enable);
};
