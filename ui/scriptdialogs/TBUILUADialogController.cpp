/*
 * Moves a field definition's tabular Lua script into a text box when the dialog opens and back
 * into the definition when the dialog is applied. Both directions reach the definition through
 * GetFieldFormatData, which follows the owner pointer on the dialog's boss. Storing does nothing
 * unless the data, the definition and the utilities are all there.
 */
#include "TBUILUADialogController.h"

#include "ITBFieldDefinition.h"
#include "ITBUIFieldFormatDlgData.h"
#include "ITBUIUtils.h"
#include "ITBUtils.h"
#include "TBUIID.h"
#include "objectmodel/IPointerData.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"

REGISTER_IMPLEMENTATION(TBUILUADialogController, kTBUILUADialogControllerImpl)

namespace {

constexpr WidgetID kLUADialogScriptBox{0x146c45};

}  // namespace

ITBUIFieldFormatDlgData* TBUILUADialogController::GetFieldFormatData(const IPMUnknown* boss)
{
    InterfacePtr<IPointerData> owner(boss, IID_IPOINTERDATA);
    return owner ? static_cast<ITBUIFieldFormatDlgData*>(owner->Get()) : nullptr;
}

void TBUILUADialogController::InitializeDialogFields(IActiveContext* context)
{
    CDialogController::InitializeDialogFields(context);
    InterfacePtr<ITBUIUtils> utils(this, IID_ITBUIUTILS);
    ITBUIFieldFormatDlgData* data = GetFieldFormatData(this);
    if (!utils || !data) return;
    ITBFieldDefinition* definition = data->GetFieldDefinition();
    // Without a definition the box is still filled, with an empty script.
    PMString script = definition ? definition->GetTabularLua() : PMString();
    script.SetTranslatable(kFalse);
    utils->SetUntranslatedText(kLUADialogScriptBox, script, kTrue);
    Utils<ITBUtils> tbUtils;
    // An encrypted script can be looked at, never edited: its text is not the script.
    const bool encrypted = tbUtils && tbUtils->IsEncryptedData(script);
    utils->EnableWidget(kLUADialogScriptBox, encrypted ? kFalse : kTrue);
}

void TBUILUADialogController::ApplyDialogFields(IActiveContext*, const WidgetID&)
{
    InterfacePtr<ITBUIUtils> utils(this, IID_ITBUIUTILS);
    ITBUIFieldFormatDlgData* data = GetFieldFormatData(this);
    ITBFieldDefinition* definition = data ? data->GetFieldDefinition() : nullptr;
    if (!utils || !definition) return;
    // Lua takes only straight quotes as string delimiters, so typographic ones would break the
    // script.
    PMString text = utils->GetTextWithStraightQuotes(kLUADialogScriptBox);
    // Lua does not count U+2029 as a line end but accepts a carriage return, so two paragraphs of
    // the box stay two lines of the script.
    for (char16_t& unit : text.Units())
        if (unit == u'\u2029') unit = u'\r';
    text.SetTranslatable(kFalse);
    definition->SetTabularLua(text);
}
