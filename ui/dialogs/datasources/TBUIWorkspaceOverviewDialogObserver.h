#pragma once
// The workspace overview's information button (resource 352): opens the information dialog of
// the chosen data source (346), where it can be configured, packaged or deleted; the list is
// read again when that dialog closes.

#include "ui/CDialogObserver.h"

class TBUIWorkspaceOverviewDialogObserver : public CDialogObserver {
public:
    explicit TBUIWorkspaceOverviewDialogObserver(IPMUnknown* boss) : CDialogObserver(boss) {}

    void AutoAttach() override;
    void AutoDetach() override;
    void Update(MessageID change, ISubject* subject, PMIID protocol, void* changedBy) override;
};
