#pragma once
// The settings of a panel's data source (resource 368) as the images submenu has them: while
// "Never download images" is checked there is nothing to download, so "Always download the
// latest images" is disabled, keeping its check.

#include "ui/CDialogObserver.h"

class TBUIDataSourceSettingsDialogObserver : public CDialogObserver {
public:
    explicit TBUIDataSourceSettingsDialogObserver(IPMUnknown* boss) : CDialogObserver(boss) {}

    void AutoAttach() override;
    void AutoDetach() override;
    void Update(MessageID change, ISubject* subject, PMIID protocol, void* changedBy) override;
};
