#pragma once
// The buttons of the panel information dialog: panels of the updated, inserted, deleted,
// placed or differing records, synchronising, purging, deleting the data source, saving the
// view as the defaults, the front document's report, packaging, the provider's own
// configuration and the custom parameters. Actions that change what the dialog shows
// initialise it again; a panel opened or the data source deleted closes it.

#include "ui/CDialogObserver.h"

class ITBProject;

class TBUIInformationDialogObserver : public CDialogObserver {
public:
    explicit TBUIInformationDialogObserver(IPMUnknown* boss) : CDialogObserver(boss) {}

    void AutoAttach() override;
    void AutoDetach() override;
    void Update(MessageID message, ISubject* subject, PMIID protocol, void* changedBy) override;

private:
    void Reinitialise();
    void Close();
    void DeleteProject(ITBProject* project);
    void Purge(ITBProject* project);
    void Report();
    void EditConfiguration(ITBProject* project);
    void ApplyParameters(ITBProject* project);
    void SetProviderOption(ITBProject* project, bool16 on);
};
