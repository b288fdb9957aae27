#pragma once
// The system's page of the host's Preferences dialog: the workspace folder, tagging and
// tracking, white space, pagination undo, the multi-user workspace and the HTTP and proxy
// settings. The page changes only its widgets until it is applied, which sets the model's
// preferences in one undoable step.

#include "objectmodel/CServiceProvider.h"
#include "ui/AbstractDialogObserver.h"
#include "ui/CDialogController.h"
#include "ui/CPanelCreator.h"

class TBUIPreferencePanelController : public CDialogController {
public:
    explicit TBUIPreferencePanelController(IPMUnknown* boss) : CDialogController(boss) {}

    void InitializeDialogFields(IActiveContext* context) override;
    // An empty workspace folder keeps the dialog open on its field.
    WidgetID ValidateDialogFields(IActiveContext* context) override;
    // A changed multi-user setting closes every open data source.
    void ApplyDialogFields(IActiveContext* context, const WidgetID& button) override;

private:
    bool16 fMultiUserAtStart = kFalse;
};

class TBUIPreferencePanelObserver : public AbstractDialogObserver {
public:
    explicit TBUIPreferencePanelObserver(IPMUnknown* boss) : AbstractDialogObserver(boss) {}

    void AutoAttach() override;
    void AutoDetach() override;
    void Update(MessageID message, ISubject* subject, PMIID protocol, void* changedBy) override;

private:
    void ChooseWorkspaceFolder();
};

class TBUIPreferencePanelCreator : public CPanelCreator {
public:
    explicit TBUIPreferencePanelCreator(IPMUnknown* boss) : CPanelCreator(boss) {}

    RsrcID GetPanelRsrcID() const override;
};

// Names the page among the Preferences dialog's pages.
class TBUIPreferencePanelProvider : public CServiceProvider {
public:
    explicit TBUIPreferencePanelProvider(IPMUnknown* boss) : CServiceProvider(boss) {}

    ServiceID GetServiceID() const override;
};
