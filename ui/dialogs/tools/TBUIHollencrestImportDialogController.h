#pragma once
// The customer import dialog: it only asks for the folder searched for text and the one
// searched for images; nothing reads them yet, so OK changes nothing.

#include "ui/CDialogController.h"
#include "ui/CDialogObserver.h"

class TBUIHollencrestImportDialogController : public CDialogController {
public:
    explicit TBUIHollencrestImportDialogController(IPMUnknown* boss) : CDialogController(boss) {}

    void InitializeDialogFields(IActiveContext*) override {}
    WidgetID ValidateDialogFields(IActiveContext*) override { return kInvalidWidgetID; }
    void ApplyDialogFields(IActiveContext*, const WidgetID&) override {}
};

class TBUIHollencrestImportDialogObserver : public CDialogObserver {
public:
    explicit TBUIHollencrestImportDialogObserver(IPMUnknown* boss) : CDialogObserver(boss) {}

    void AutoAttach() override;
    void AutoDetach() override;
    void Update(MessageID message, ISubject* subject, PMIID protocol, void* changedBy) override;
};
