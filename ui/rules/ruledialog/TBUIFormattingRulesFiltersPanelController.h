#pragma once
// The formatting rule dialog's filters panel: the rule's record filters, each a field of the
// data source chosen in the dialog, an operator and (for most operators) a value. Add and
// Remove change the dialog's rule at once; Cancel drops it all with the rule.

#include "ui/AbstractDialogObserver.h"
#include "ui/CDialogController.h"

class ITBUIUtils;

class TBUIFormattingRulesFiltersPanelController : public CDialogController {
public:
    explicit TBUIFormattingRulesFiltersPanelController(IPMUnknown* boss) : CDialogController(boss) {}

    void InitializeDialogFields(IActiveContext* context) override;
    // The entry widgets emptied: no field, no operator, no value.
    void ResetDialogFields(IActiveContext* context) override;
};

class TBUIFormattingRulesFiltersPanelObserver : public AbstractDialogObserver {
public:
    explicit TBUIFormattingRulesFiltersPanelObserver(IPMUnknown* boss) : AbstractDialogObserver(boss) {}

    void AutoAttach() override;
    void AutoDetach() override;
    void Update(MessageID message, ISubject* subject, PMIID protocol, void* changedBy) override;

private:
    void FillFieldList();
    void UpdateAddButton();
    void UpdateRemoveButton();
    void AddFilter();
    void RemoveFilters();
    // The code of the chosen operator; -1 when none is chosen or it is unknown.
    int32 ChosenOperator(ITBUIUtils* utils) const;
    void AttachToDataSourceList(bool attach);
};
