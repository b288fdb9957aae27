/*
 * Copies the field definition's notes into one text widget when the tab is filled, and back into
 * the definition on apply.
 */
#include "TBUINotesPanel.h"

#include "ITBFieldDefinition.h"
#include "ITBUIFieldFormatDlgData.h"
#include "ITBUIUtils.h"
#include "TBUIID.h"
#include "TBUIUntranslated.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"

REGISTER_IMPLEMENTATION(TBUINotesPanelCreator, kTBUINotesPanelCreatorImpl)
REGISTER_IMPLEMENTATION(TBUINotesPanelDataExchange, kTBUINotesPanelDataExchangeImpl)

namespace {

constexpr WidgetID kNotesText{0x146cf6};

}  // namespace

RsrcID TBUINotesPanelCreator::GetPanelRsrcID() const
{
    return kTBUINotesPanelRsrcID;
}

// Returns 0 and leaves the widget as it is when the utilities or the definition are missing, 1
// once the text is set.
int16 TBUINotesPanelDataExchange::InitializePanelFields(ITBUIFieldFormatDlgData* data)
{
    InterfacePtr<ITBUIUtils> utils(this, IID_ITBUIUTILS);
    ITBFieldDefinition* definition = data ? data->GetFieldDefinition() : nullptr;
    if (!utils || !definition) return 0;
    utils->SetUntranslatedText(kNotesText, definition->GetNotes(), kTrue);
    return 1;
}

// Replaces the notes with the widget's whole text, so clearing the widget clears them.
int16 TBUINotesPanelDataExchange::ApplyPanelFields(ITBUIFieldFormatDlgData* data)
{
    InterfacePtr<ITBUIUtils> utils(this, IID_ITBUIUTILS);
    ITBFieldDefinition* definition = data ? data->GetFieldDefinition() : nullptr;
    if (!utils || !definition) return 0;
    definition->SetNotes(TBUIUntranslated(utils->GetText(kNotesText)));
    return 1;
}
