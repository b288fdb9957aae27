#pragma once
// The advanced tab of the field options dialog: import separators, fill-down, the exclusion
// switches, missing-image and overmatter checks, the field group and the document language.

#include "ITBUIFieldDefinitionPanelDataExchange.h"
#include "objectmodel/CPMUnknown.h"
#include "ui/AbstractDialogObserver.h"
#include "ui/CPanelCreator.h"

class TBUIAdvancedFormatPanelCreator : public CPanelCreator {
public:
    explicit TBUIAdvancedFormatPanelCreator(IPMUnknown* boss) : CPanelCreator(boss) {}

    RsrcID GetPanelRsrcID() const override;
};

class TBUIAdvancedPanelDataExchange : public CPMUnknown<ITBUIFieldDefinitionPanelDataExchange> {
public:
    explicit TBUIAdvancedPanelDataExchange(IPMUnknown* boss) : CPMUnknown<ITBUIFieldDefinitionPanelDataExchange>(boss)
    {
    }

    // The project's field groups are offered with the match of the first field of each; a
    // stored language the application lacks is listed last and selected, so OK keeps it.
    int16 InitializePanelFields(ITBUIFieldFormatDlgData* data) override;
    WidgetID ValidatePanelFields(ITBUIFieldFormatDlgData*) override { return WidgetID(0); }
    int16 ApplyPanelFields(ITBUIFieldFormatDlgData* data) override;
};

class TBUIAdvancedPanelObserver : public AbstractDialogObserver {
public:
    explicit TBUIAdvancedPanelObserver(IPMUnknown* boss) : AbstractDialogObserver(boss) {}

    void AutoAttach() override;
    void AutoDetach() override;
    // Choosing the n-th group name shows the n-th match.
    void Update(MessageID message, ISubject* subject, PMIID protocol, void* changedBy) override;

private:
    // The selection this observer makes in the other list comes back to it.
    int32 fReentry = 0;
};
