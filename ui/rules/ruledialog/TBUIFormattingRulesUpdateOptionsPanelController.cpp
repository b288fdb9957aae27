/*
 * Loads and stores a rule's update flags and key script, and serves the Lua reference button on
 * two panels. The table kUpdateChecks drives the flags: the controller ticks and reads the boxes
 * through it, and the observer attaches to them through it. While the dialog is open, the observer
 * only switches the script field with its check box; the rule itself changes in ApplyDialogFields.
 */
#include "TBUIFormattingRulesUpdateOptionsPanelController.h"

#include "ITBRuleData.h"
#include "ITBUIUtils.h"
#include "TBUIFormattingRulePanelParent.h"
#include "TBUIID.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "session/ISubject.h"
#include "ui/IControlView.h"
#include "ui/UIIDs.h"

REGISTER_IMPLEMENTATION(TBUIFormattingRulesUpdateOptionsPanelController,
                        kTBUIFormattingRulesUpdateOptionsPanelControllerImpl)
REGISTER_IMPLEMENTATION(TBUIFormattingRulesUpdateOptionsPanelObserver,
                        kTBUIFormattingRulesUpdateOptionsPanelObserverImpl)
REGISTER_IMPLEMENTATION(TBUIFormattingRulesMetadataPanelController, kTBUIFormattingRulesMetadataPanelControllerImpl)
REGISTER_IMPLEMENTATION(TBUIFormattingRulesMetadataPanelObserver, kTBUIFormattingRulesMetadataPanelObserverImpl)

namespace {

constexpr WidgetID kUpdateKeyScript{0xa429c};
constexpr WidgetID kUpdateUseKeyScript{0xa429b};
// Both observers below attach to this ID, since the update options panel and the metadata panel
// each have the button under it.
constexpr WidgetID kUpdateLuaReference{0x146c93};
constexpr WidgetID kMetadataHint{0xa429f};

// Each check box and the update flag it stands for.
const struct {
    WidgetID fBox;
    // A single bit that no other box uses, because the controller tests it with & and collects it
    // with |.
    int32 fFlag;
} kUpdateChecks[] = {{WidgetID(0xa4299), 2}, {WidgetID(0xa429a), 4}, {kUpdateUseKeyScript, 8}};

}  // namespace

void TBUIFormattingRulesUpdateOptionsPanelController::InitializeDialogFields(IActiveContext*)
{
    InterfacePtr<ITBRuleData> rule(TBUIFormattingRulePanelParent::QueryRuleData(this));
    InterfacePtr<ITBUIUtils> utils(this, IID_ITBUIUTILS);
    if (!rule || !utils) return;
    // With flags 10, for example, the boxes for 2 and 8 are ticked and the one for 4 is not.
    const int32 flags = rule->GetRegenerateFlags();
    for (const auto& check : kUpdateChecks)
        utils->SetChecked(check.fBox, (flags & check.fFlag) != 0 ? kTrue : kFalse, kFalse);
    utils->SetUntranslatedText(kUpdateKeyScript, PMString(rule->GetRegenerationKeyGenerationScript()), kFalse);
    // This constant has to be the bit that the table gives kUpdateUseKeyScript, or the field would
    // open in a state that contradicts its check box.
    utils->EnableWidget(kUpdateKeyScript, (flags & ITBRuleData::kRegenerateWithKeyScript) != 0 ? kTrue : kFalse);
}

void TBUIFormattingRulesUpdateOptionsPanelController::ApplyDialogFields(IActiveContext*, const WidgetID&)
{
    InterfacePtr<ITBRuleData> rule(TBUIFormattingRulePanelParent::QueryRuleData(this));
    InterfacePtr<ITBUIUtils> utils(this, IID_ITBUIUTILS);
    if (!rule || !utils) return;
    // Stored whether or not the key script box is ticked, so switching the check off does not lose
    // the script.
    rule->SetRegenerationKeyGenerationScript(WideString(utils->GetText(kUpdateKeyScript)));
    // Built from zero, not from the rule's old value: a rule with flags 13 shows the boxes for 4
    // and 8 and is stored as 12, even if the user touched nothing.
    int32 flags = 0;
    for (const auto& check : kUpdateChecks)
        if (utils->IsChecked(check.fBox)) flags |= check.fFlag;
    rule->SetRegenerateFlags(flags);
}

void TBUIFormattingRulesUpdateOptionsPanelObserver::AutoAttach()
{
    AbstractDialogObserver::AutoAttach();
    IPanelControlData* panel = GetOwnPanel();
    if (!panel) return;
    AttachToWidget(kUpdateLuaReference, IID_IBOOLEANCONTROLDATA, panel);
    for (const auto& check : kUpdateChecks) AttachToWidget(check.fBox, IID_ITRISTATECONTROLDATA, panel);
}

void TBUIFormattingRulesUpdateOptionsPanelObserver::AutoDetach()
{
    AbstractDialogObserver::AutoDetach();
    IPanelControlData* panel = GetOwnPanel();
    if (!panel) return;
    DetachFromWidget(kUpdateLuaReference, IID_IBOOLEANCONTROLDATA, panel);
    // Runs over the same table as AutoAttach, so a box added there is attached and detached
    // without further changes.
    for (const auto& check : kUpdateChecks) DetachFromWidget(check.fBox, IID_ITRISTATECONTROLDATA, panel);
}

void TBUIFormattingRulesUpdateOptionsPanelObserver::Update(MessageID message, ISubject* subject, PMIID protocol,
                                                           void* changedBy)
{
    AbstractDialogObserver::Update(message, subject, protocol, changedBy);
    if (protocol == IID_IBOOLEANCONTROLDATA) {
        TBUIFormattingRulePanelParent::HandleLuaReferenceButton(message, subject);
        // The button has no bearing on the script field, so its messages end here.
        return;
    }
    InterfacePtr<IControlView> view(subject, IID_ICONTROLVIEW);
    InterfacePtr<ITBUIUtils> utils(this, IID_ITBUIUTILS);
    // Only the key script box gets past this line. The other boxes need no reaction, as
    // ApplyDialogFields reads their state.
    if (protocol != IID_ITRISTATECONTROLDATA || !view || !utils || view->GetWidgetID() != kUpdateUseKeyScript) return;
    // Asks the widget for its state instead of judging by the message, so ticking and unticking
    // take the same path.
    utils->EnableWidget(kUpdateKeyScript, utils->IsChecked(kUpdateUseKeyScript));
}

void TBUIFormattingRulesMetadataPanelController::InitializeDialogFields(IActiveContext*)
{
    InterfacePtr<ITBUIUtils> utils(this, IID_ITBUIUTILS);
    // The hint is literal script text, so it is marked as not to be translated.
    if (utils)
        utils->SetUntranslatedText(kMetadataHint, PMString("metadata.", PMString::kDontTranslateDuringCall), kFalse);
}

void TBUIFormattingRulesMetadataPanelObserver::AutoAttach()
{
    AbstractDialogObserver::AutoAttach();
    if (IPanelControlData* panel = GetOwnPanel()) AttachToWidget(kUpdateLuaReference, IID_IBOOLEANCONTROLDATA, panel);
}

void TBUIFormattingRulesMetadataPanelObserver::AutoDetach()
{
    AbstractDialogObserver::AutoDetach();
    if (IPanelControlData* panel = GetOwnPanel()) DetachFromWidget(kUpdateLuaReference, IID_IBOOLEANCONTROLDATA, panel);
}

void TBUIFormattingRulesMetadataPanelObserver::Update(MessageID message, ISubject* subject, PMIID protocol,
                                                      void* changedBy)
{
    AbstractDialogObserver::Update(message, subject, protocol, changedBy);
    if (protocol == IID_IBOOLEANCONTROLDATA) TBUIFormattingRulePanelParent::HandleLuaReferenceButton(message, subject);
}
