#pragma once
// The formatting rule dialog's update options panel (which checks tell that a placed rule is
// out of date, and the key generation script one of them runs), and its metadata panel (a
// hint and the Lua reference). Both write on OK only; the metadata panel writes nothing.

#include "ui/AbstractDialogObserver.h"
#include "ui/CDialogController.h"

class TBUIFormattingRulesUpdateOptionsPanelController : public CDialogController {
public:
    explicit TBUIFormattingRulesUpdateOptionsPanelController(IPMUnknown* boss) : CDialogController(boss) {}

    void InitializeDialogFields(IActiveContext* context) override;
    // Only the checks 2, 4 and 8 are kept.
    void ApplyDialogFields(IActiveContext* context, const WidgetID& button) override;
};

class TBUIFormattingRulesUpdateOptionsPanelObserver : public AbstractDialogObserver {
public:
    explicit TBUIFormattingRulesUpdateOptionsPanelObserver(IPMUnknown* boss) : AbstractDialogObserver(boss) {}

    void AutoAttach() override;
    void AutoDetach() override;
    void Update(MessageID message, ISubject* subject, PMIID protocol, void* changedBy) override;
};

class TBUIFormattingRulesMetadataPanelController : public CDialogController {
public:
    explicit TBUIFormattingRulesMetadataPanelController(IPMUnknown* boss) : CDialogController(boss) {}

    void InitializeDialogFields(IActiveContext* context) override;
};

class TBUIFormattingRulesMetadataPanelObserver : public AbstractDialogObserver {
public:
    explicit TBUIFormattingRulesMetadataPanelObserver(IPMUnknown* boss) : AbstractDialogObserver(boss) {}

    void AutoAttach() override;
    void AutoDetach() override;
    void Update(MessageID message, ISubject* subject, PMIID protocol, void* changedBy) override;
};
