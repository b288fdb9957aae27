/*
 * Moves a snippet rule's language and script between the dialog's rule and two widgets.
 * InitializeDialogFields fills the widgets and locks them for other rule types, and
 * ApplyDialogFields writes them back. Both fetch the rule through TBUIFormattingRulePanelParent
 * and share PostProcessingIsSnippetRule, so what can be edited and what gets stored stay the same.
 * The observer takes no part in this: it passes the Lua reference button's messages on.
 */
#include "TBUIFormattingRulesPostProcessingPanelController.h"

#include "ITBRuleData.h"
#include "ITBUIUtils.h"
#include "TBUIFormattingRulePanelParent.h"
#include "TBUIID.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "ui/UIIDs.h"

REGISTER_IMPLEMENTATION(TBUIFormattingRulesPostProcessingPanelController,
                        kTBUIFormattingRulesPostProcessingPanelControllerImpl)
REGISTER_IMPLEMENTATION(TBUIFormattingRulesPostProcessingPanelObserver,
                        kTBUIFormattingRulesPostProcessingPanelObserverImpl)

namespace {

constexpr WidgetID kPostProcessingLanguage{0xa42da};
constexpr WidgetID kPostProcessingScript{0x146c45};
constexpr WidgetID kPostProcessingLuaReference{0x146c93};

// Dereferences the rule unchecked, so callers test it for null first. A further snippet type needs
// an entry here and in the index mapping of both controller methods, which knows two languages.
bool PostProcessingIsSnippetRule(const ITBRuleData* rule)
{
    return rule->GetType() == ITBRuleData::eSnippet || rule->GetType() == ITBRuleData::eSnippetJavascript;
}

}  // namespace

void TBUIFormattingRulesPostProcessingPanelController::InitializeDialogFields(IActiveContext*)
{
    InterfacePtr<ITBRuleData> rule(TBUIFormattingRulePanelParent::QueryRuleData(this));
    InterfacePtr<ITBUIUtils> utils(this, IID_ITBUIUTILS);
    if (!rule || !utils) return;
    // A DidizEdoruri or Function rule shows index 0 as well; it says nothing about such a rule,
    // whose list is disabled below.
    utils->SelectIndex(kPostProcessingLanguage, rule->GetType() == ITBRuleData::eSnippetJavascript ? 1 : 0, kTrue,
                       kFalse);
    utils->SetUntranslatedText(kPostProcessingScript, PMString(rule->GetFunction()), kFalse);
    // What OK would not store is not offered for editing.
    const bool16 editable = PostProcessingIsSnippetRule(rule) ? kTrue : kFalse;
    utils->EnableWidget(kPostProcessingLanguage, editable);
    utils->EnableWidget(kPostProcessingScript, editable);
}

void TBUIFormattingRulesPostProcessingPanelController::ApplyDialogFields(IActiveContext*, const WidgetID&)
{
    InterfacePtr<ITBRuleData> rule(TBUIFormattingRulePanelParent::QueryRuleData(this));
    InterfacePtr<ITBUIUtils> utils(this, IID_ITBUIUTILS);
    // A DidizEdoruri or Function rule keeps its type and its own script.
    if (!rule || !utils || !PostProcessingIsSnippetRule(rule)) return;
    // Reverses the mapping of InitializeDialogFields: index 1 gives eSnippetJavascript, any other
    // index gives eSnippet. Without the type check above, this would turn a Function rule into a
    // snippet.
    rule->SetType(utils->GetSelectedIndex(kPostProcessingLanguage) == 1 ? ITBRuleData::eSnippetJavascript
                                                                        : ITBRuleData::eSnippet);
    rule->SetFunction(WideString(utils->GetText(kPostProcessingScript)));
}

void TBUIFormattingRulesPostProcessingPanelObserver::AutoAttach()
{
    AbstractDialogObserver::AutoAttach();
    if (IPanelControlData* panel = GetOwnPanel())
        AttachToWidget(kPostProcessingLuaReference, IID_IBOOLEANCONTROLDATA, panel);
}

void TBUIFormattingRulesPostProcessingPanelObserver::AutoDetach()
{
    AbstractDialogObserver::AutoDetach();
    // Has to name the same widget and protocol as AutoAttach, or that attachment would stay
    // behind.
    if (IPanelControlData* panel = GetOwnPanel())
        DetachFromWidget(kPostProcessingLuaReference, IID_IBOOLEANCONTROLDATA, panel);
}

void TBUIFormattingRulesPostProcessingPanelObserver::Update(MessageID message, ISubject* subject, PMIID protocol,
                                                            void* changedBy)
{
    AbstractDialogObserver::Update(message, subject, protocol, changedBy);
    if (protocol == IID_IBOOLEANCONTROLDATA) TBUIFormattingRulePanelParent::HandleLuaReferenceButton(message, subject);
}
