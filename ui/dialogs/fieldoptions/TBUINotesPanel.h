/*
 * Declares the panel creator, which names the panel resource, and the data exchange, which moves
 * the notes between definition and widget; no observer is declared, as the tab has no widgets that
 * depend on each other.
 */
#pragma once
// The notes tab of the field options dialog: the field's free-text notes.

#include "ITBUIFieldDefinitionPanelDataExchange.h"
#include "objectmodel/CPMUnknown.h"
#include "ui/AbstractDialogObserver.h"
#include "ui/CPanelCreator.h"

class TBUINotesPanelCreator : public CPanelCreator {
public:
    explicit TBUINotesPanelCreator(IPMUnknown* boss) : CPanelCreator(boss) {}

    RsrcID GetPanelRsrcID() const override;
};

class TBUINotesPanelDataExchange : public CPMUnknown<ITBUIFieldDefinitionPanelDataExchange> {
public:
    explicit TBUINotesPanelDataExchange(IPMUnknown* boss) : CPMUnknown<ITBUIFieldDefinitionPanelDataExchange>(boss) {}

    int16 InitializePanelFields(ITBUIFieldFormatDlgData* data) override;
    // Id 0 reports no failing widget, so any text is accepted.
    WidgetID ValidatePanelFields(ITBUIFieldFormatDlgData*) override { return WidgetID(0); }
    int16 ApplyPanelFields(ITBUIFieldFormatDlgData* data) override;
};
