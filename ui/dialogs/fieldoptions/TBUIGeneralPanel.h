#pragma once
// The General tab of the field options dialog: prefix, suffix, cleansing text, character
// style, tagged content and language of the field's text options, and the button that
// opens the cleansing editor on a sample of the field's content.

#include "ITBUIFieldDefinitionPanelDataExchange.h"
#include "objectmodel/CPMUnknown.h"
#include "ui/AbstractDialogObserver.h"
#include "ui/CPanelCreator.h"

class TBUIGeneralPanelCreator : public CPanelCreator {
public:
    explicit TBUIGeneralPanelCreator(IPMUnknown* boss) : CPanelCreator(boss) {}

    RsrcID GetPanelRsrcID() const override;
};

class TBUIGeneralPanelDataExchange : public CPMUnknown<ITBUIFieldDefinitionPanelDataExchange> {
public:
    explicit TBUIGeneralPanelDataExchange(IPMUnknown* boss)
        : CPMUnknown<ITBUIFieldDefinitionPanelDataExchange>(boss)
    {
    }

    // A stored style or language that is not (or no longer) there is listed last and
    // selected, so that OK keeps it; an empty style selects the "no style" entry.
    int16 InitializePanelFields(ITBUIFieldFormatDlgData* data) override;
    WidgetID ValidatePanelFields(ITBUIFieldFormatDlgData*) override { return WidgetID(0); }
    // The "no style" entry and the "no language" entry store the empty string.
    int16 ApplyPanelFields(ITBUIFieldFormatDlgData* data) override;
};

class TBUIGeneralPanelObserver : public AbstractDialogObserver {
public:
    explicit TBUIGeneralPanelObserver(IPMUnknown* boss) : AbstractDialogObserver(boss) {}

    void AutoAttach() override;
    void AutoDetach() override;
    void Update(MessageID message, ISubject* subject, PMIID protocol, void* changedBy) override;

private:
    void EditCleansing();
};
