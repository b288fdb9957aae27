#pragma once
// The JSON tab of the field options dialog: how a field's raw content is preprocessed (none,
// Lua, mustache, JMESPath, XPath), the method's text, and whether a failing method's output
// is kept.

#include "ITBUIFieldDefinitionPanelDataExchange.h"
#include "objectmodel/CPMUnknown.h"
#include "ui/AbstractDialogObserver.h"
#include "ui/CPanelCreator.h"

class TBUIJSONPanelCreator : public CPanelCreator {
public:
    explicit TBUIJSONPanelCreator(IPMUnknown* boss) : CPanelCreator(boss) {}

    RsrcID GetPanelRsrcID() const override;
};

class TBUIJSONPanelDataExchange : public CPMUnknown<ITBUIFieldDefinitionPanelDataExchange> {
public:
    explicit TBUIJSONPanelDataExchange(IPMUnknown* boss) : CPMUnknown<ITBUIFieldDefinitionPanelDataExchange>(boss) {}

    int16 InitializePanelFields(ITBUIFieldFormatDlgData* data) override;
    WidgetID ValidatePanelFields(ITBUIFieldFormatDlgData*) override { return WidgetID(0); }
    int16 ApplyPanelFields(ITBUIFieldFormatDlgData* data) override;
};

class TBUIJSONPanelObserver : public AbstractDialogObserver {
public:
    explicit TBUIJSONPanelObserver(IPMUnknown* boss) : AbstractDialogObserver(boss) {}

    void AutoAttach() override;
    void AutoDetach() override;
    // Method "none" disables the text and the check box, keeping what they hold.
    void Update(MessageID message, ISubject* subject, PMIID protocol, void* changedBy) override;
};
