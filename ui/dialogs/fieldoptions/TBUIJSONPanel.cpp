/*
 * Moves a field definition's preprocessing settings (method, text and one flag bit) into the
 * widgets and back. The list index is used directly as the stored method number, so the list's
 * entries have to stand in the order of the ePreprocessMethod values, with entry 0 for none. The
 * initial fill and the observer both set the enabled state of the text and the check box, so a
 * change to that rule has to be made in both places.
 */
#include "TBUIJSONPanel.h"

#include "ITBFieldDefinition.h"
#include "ITBUIFieldFormatDlgData.h"
#include "ITBUIUtils.h"
#include "TBUIID.h"
#include "TBUIUntranslated.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "session/ISubject.h"
#include "ui/IControlView.h"
#include "ui/IPanelControlData.h"
#include "ui/IStringListControlData.h"

REGISTER_IMPLEMENTATION(TBUIJSONPanelCreator, kTBUIJSONPanelCreatorImpl)
REGISTER_IMPLEMENTATION(TBUIJSONPanelDataExchange, kTBUIJSONPanelDataExchangeImpl)
REGISTER_IMPLEMENTATION(TBUIJSONPanelObserver, kTBUIJSONPanelObserverImpl)

namespace {

constexpr WidgetID kJSONMethod{0xa42a1};
constexpr WidgetID kJSONText{0xa42a2};
constexpr WidgetID kJSONKeepOutput{0xa42a5};
// The flag bit of keeping a failing method's output; the other bits are not the tab's.
constexpr int32 kJSONKeepOutputFlag = 4;

// Relies on the methods from kPreprocessLua to kPreprocessXPath being numbered without gaps; a
// number outside that range counts as no method.
bool JSONIsMethod(int32 method)
{
    return method >= ITBFieldDefinition::kPreprocessLua && method <= ITBFieldDefinition::kPreprocessXPath;
}

}  // namespace

RsrcID TBUIJSONPanelCreator::GetPanelRsrcID() const
{
    return kTBUIJSONPanelRsrcID;
}

int16 TBUIJSONPanelDataExchange::InitializePanelFields(ITBUIFieldFormatDlgData* data)
{
    InterfacePtr<ITBUIUtils> utils(this, IID_ITBUIUTILS);
    ITBFieldDefinition* definition = data ? data->GetFieldDefinition() : nullptr;
    if (!utils || !definition) return 0;
    const int32 method = definition->GetPreprocessMethod();
    const bool16 active = JSONIsMethod(method) ? kTrue : kFalse;
    // A stored number outside the range is shown as entry 0, and an OK then saves it as
    // kPreprocessNone.
    utils->SelectIndex(kJSONMethod, active ? method : 0, kTrue, kTrue);
    utils->EnableWidget(kJSONText, active);
    utils->EnableWidget(kJSONKeepOutput, active);
    // A text kept under "none" is shown, disabled, so that OK does not erase it.
    utils->SetUntranslatedText(kJSONText, definition->GetPreprocess(), kTrue);
    utils->SetChecked(kJSONKeepOutput, (definition->GetPreprocessFlags() & kJSONKeepOutputFlag) ? kTrue : kFalse,
                      kTrue);
    utils->ApplySuppressedUIToPanel();
    return 1;
}

int16 TBUIJSONPanelDataExchange::ApplyPanelFields(ITBUIFieldFormatDlgData* data)
{
    InterfacePtr<ITBUIUtils> utils(this, IID_ITBUIUTILS);
    ITBFieldDefinition* definition = data ? data->GetFieldDefinition() : nullptr;
    if (!utils || !definition) return 0;
    // The text is stored whatever the method, which is what lets it survive a spell under "none".
    definition->SetPreprocess(TBUIUntranslated(utils->GetText(kJSONText)));
    const int32 method = utils->GetSelectedIndex(kJSONMethod);
    // The index is checked before the cast, so a list without a selection stores kPreprocessNone
    // and not a negative number.
    definition->SetPreprocessMethod(JSONIsMethod(method) ? static_cast<ITBFieldDefinition::ePreprocessMethod>(method)
                                                         : ITBFieldDefinition::kPreprocessNone);
    // Only the tab's own bit changes: the other flags belong to whoever set them.
    const int32 others = definition->GetPreprocessFlags() & ~kJSONKeepOutputFlag;
    // With stored flags 13 (8 + 4 + 1), the others are 9: a ticked box gives 13 again, an unticked
    // one 9.
    definition->SetPreprocessFlags(others | (utils->IsChecked(kJSONKeepOutput) ? kJSONKeepOutputFlag : 0));
    return 1;
}

void TBUIJSONPanelObserver::AutoAttach()
{
    AbstractDialogObserver::AutoAttach();
    if (IPanelControlData* panel = GetOwnPanel()) AttachToWidget(kJSONMethod, IID_ISTRINGLISTCONTROLDATA, panel);
}

void TBUIJSONPanelObserver::AutoDetach()
{
    AbstractDialogObserver::AutoDetach();
    if (IPanelControlData* panel = GetOwnPanel()) DetachFromWidget(kJSONMethod, IID_ISTRINGLISTCONTROLDATA, panel);
}

void TBUIJSONPanelObserver::Update(MessageID message, ISubject* subject, PMIID protocol, void* changedBy)
{
    AbstractDialogObserver::Update(message, subject, protocol, changedBy);
    InterfacePtr<IControlView> view(subject, IID_ICONTROLVIEW);
    InterfacePtr<ITBUIUtils> utils(this, IID_ITBUIUTILS);
    // Changes of subjects other than the method list are left to the base class call above.
    if (!view || !utils || view->GetWidgetID() != kJSONMethod) return;
    const bool16 active = utils->GetSelectedIndex(kJSONMethod) != 0 ? kTrue : kFalse;
    utils->EnableWidget(kJSONText, active);
    utils->EnableWidget(kJSONKeepOutput, active);
}
