#pragma once
// The database tab of the field options dialog: the statement of the field's database options
// and whether edits of the field are written back.

#include "ITBUIFieldDefinitionPanelDataExchange.h"
#include "objectmodel/CPMUnknown.h"
#include "ui/AbstractDialogObserver.h"
#include "ui/CPanelCreator.h"

class TBUIDatabasePanelCreator : public CPanelCreator {
public:
    explicit TBUIDatabasePanelCreator(IPMUnknown* boss) : CPanelCreator(boss) {}

    RsrcID GetPanelRsrcID() const override;
};

class TBUIDatabasePanelDataExchange : public CPMUnknown<ITBUIFieldDefinitionPanelDataExchange> {
public:
    explicit TBUIDatabasePanelDataExchange(IPMUnknown* boss) : CPMUnknown<ITBUIFieldDefinitionPanelDataExchange>(boss)
    {
    }

    int16 InitializePanelFields(ITBUIFieldFormatDlgData* data) override;
    WidgetID ValidatePanelFields(ITBUIFieldFormatDlgData*) override { return WidgetID(0); }
    int16 ApplyPanelFields(ITBUIFieldFormatDlgData* data) override;
};
