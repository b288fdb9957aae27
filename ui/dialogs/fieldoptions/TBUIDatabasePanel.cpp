/*
 * Shows the statement and the update setting from a field's database options, and stores them
 * again when the dialog is applied. Both directions go through the dialog's data object, never to
 * the field itself. The tab accepts any statement, so nothing is checked between filling and
 * storing.
 */
#include "TBUIDatabasePanel.h"

#include "ITBUIFieldFormatDlgData.h"
#include "ITBUIUtils.h"
#include "TBDatabaseOptions.h"
#include "TBUIID.h"
#include "TBUIUntranslated.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"

REGISTER_IMPLEMENTATION(TBUIDatabasePanelCreator, kTBUIDatabasePanelCreatorImpl)
REGISTER_IMPLEMENTATION(TBUIDatabasePanelDataExchange, kTBUIDatabasePanelDataExchangeImpl)

namespace {

constexpr WidgetID kDatabaseStatement{0x8cc9f};
constexpr WidgetID kDatabaseUpdate{0x8cca0};

}  // namespace

RsrcID TBUIDatabasePanelCreator::GetPanelRsrcID() const
{
    return kTBUIDatabasePanelRsrcID;
}

int16 TBUIDatabasePanelDataExchange::InitializePanelFields(ITBUIFieldFormatDlgData* data)
{
    InterfacePtr<ITBUIUtils> utils(this, IID_ITBUIUTILS);
    if (!utils || !data) return 1;
    const TBDatabaseOptions& options = data->GetDatabaseOptions();
    utils->SetUntranslatedText(kDatabaseStatement, options.GetStatement(), kTrue);
    utils->SetChecked(kDatabaseUpdate, options.GetUpdateDatabase() ? kTrue : kFalse, kTrue);
    utils->ApplySuppressedUIToPanel();
    return 1;
}

int16 TBUIDatabasePanelDataExchange::ApplyPanelFields(ITBUIFieldFormatDlgData* data)
{
    InterfacePtr<ITBUIUtils> utils(this, IID_ITBUIUTILS);
    // Answers 1 even when there is nothing to work with, because the dialog takes 0 as a failed
    // tab, stops applying and withdraws its result.
    if (!utils || !data) return 1;
    // The copy goes through the setters: the field's options change only where a value did.
    TBDatabaseOptions options(data->GetDatabaseOptions());
    options.SetStatement(TBUIUntranslated(utils->GetText(kDatabaseStatement)));
    options.SetUpdateDatabase(utils->IsChecked(kDatabaseUpdate));
    data->SetDatabaseOptions(options);
    return 1;
}
