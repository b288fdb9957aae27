#pragma once
// The actions of the short information dialog (resource 346) on its data source: edit the
// configuration, delete the data source (after asking), package it into a folder.

#include "ui/CDialogObserver.h"

class ITBProject;

class TBUITinyInformationDialogObserver : public CDialogObserver {
public:
    explicit TBUITinyInformationDialogObserver(IPMUnknown* boss) : CDialogObserver(boss) {}

    void AutoAttach() override;
    void AutoDetach() override;
    void Update(MessageID change, ISubject* subject, PMIID protocol, void* changedBy) override;

    // The project the boss's UID data names (one reference), or nil.
    ITBProject* QueryInformationProject() const;
    void ConfirmAndDeleteProject();
    void PackageProject();

private:
    void EditConfiguration();
};
