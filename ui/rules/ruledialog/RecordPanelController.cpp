/*
 * Moves a formatting rule's usage, group name and script between the dialog's rule data and the
 * record panel's widgets. The controller fills the widgets when the dialog opens and stores the
 * text fields on OK, while the observer writes the usage into the rule as soon as it is chosen.
 * Both find the same rule through TBUIFormattingRulePanelParent, so the rule itself is their
 * shared state. Refresh derives what is shown and enabled from that rule, not from the widgets, so
 * the rule has to be changed before it is called.
 */
#include "RecordPanelController.h"

#include "ITBPaginationPageItemAttributes.h"
#include "ITBRuleData.h"
#include "ITBUIUtils.h"
#include "TBUIFormattingRulePanelParent.h"
#include "TBUIID.h"
#include "TBUIUntranslated.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "session/ISubject.h"
#include "ui/IControlView.h"
#include "ui/ISelectableDialogSwitcher.h"
#include "ui/UIIDs.h"

REGISTER_IMPLEMENTATION(RecordPanelController, kRecordPanelControllerImpl)
REGISTER_IMPLEMENTATION(RecordPanelObserver, kRecordPanelObserverImpl)

namespace {

constexpr WidgetID kRecordUsage{0xe54da};
constexpr WidgetID kRecordGroupName{0xe54dc};
constexpr WidgetID kRecordGroupLabel{0xe54db};
constexpr WidgetID kRecordNotDidizEdoruri{0xe54d9};
// These two groups of widgets replace each other: InitializeDialogFields shows one and hides the
// other by rule type.
constexpr WidgetID kRecordSnippetOnly[] = {WidgetID(0xe54fc), WidgetID(0xe54fd)};
constexpr WidgetID kRecordScriptOnly[] = {WidgetID(0xe54fe), WidgetID(0xe54e3)};
constexpr WidgetID kRecordScript{0xe54ff};

void RecordSetTypeAttribute(ITBPaginationPageItemAttributes* attributes, ITBRuleData::eRuleUsage usage)
{
    // The attributes are optional, so callers can pass on whatever QueryAttributes gave them.
    if (!attributes) return;
    // Any usage other than once per group is written as the item value.
    const char* value = usage == ITBRuleData::eOncePerGroup ? ITBPaginationPageItemAttributes::kTypeValueGroup
                                                            : ITBPaginationPageItemAttributes::kTypeValueItem;
    attributes->SetIndexedAttribute(ITBPaginationPageItemAttributes::kItemType,
                                    PMString(value, PMString::kDontTranslateDuringCall));
}

}  // namespace

void RecordPanelController::InitializeDialogFields(IActiveContext*)
{
    InterfacePtr<ITBRuleData> rule(TBUIFormattingRulePanelParent::QueryRuleData(this));
    InterfacePtr<ITBUIUtils> utils(this, IID_ITBUIUTILS);
    if (!rule || !utils) return;
    utils->SetUntranslatedText(kRecordGroupName, PMString(rule->GetGroupUsageName()), kFalse);
    InterfacePtr<ITBPaginationPageItemAttributes> attributes(TBUIFormattingRulePanelParent::QueryAttributes(this));
    const ITBRuleData::eRuleType type = rule->GetType();
    // A type that matches neither branch leaves the visibility of these widgets as it was.
    if (type == ITBRuleData::eSnippet || type == ITBRuleData::eSnippetJavascript) {
        for (const WidgetID& id : kRecordSnippetOnly) utils->ShowWidget(id, kTrue);
        for (const WidgetID& id : kRecordScriptOnly) utils->ShowWidget(id, kFalse);
        utils->ShowWidget(kRecordScript, kFalse);
    } else if (type == ITBRuleData::eDidizEdoruri || type == ITBRuleData::eFunction) {
        for (const WidgetID& id : kRecordSnippetOnly) utils->ShowWidget(id, kFalse);
        for (const WidgetID& id : kRecordScriptOnly) utils->ShowWidget(id, kTrue);
        utils->ShowWidget(kRecordScript, kTrue);
        utils->SetUntranslatedText(kRecordScript, PMString(rule->GetFunction()), kFalse);
        // A DidizEdoruri rule's script is shown, never stored: it cannot be edited here.
        utils->EnableWidget(kRecordScript, type == ITBRuleData::eFunction ? kTrue : kFalse);
    }
    const ITBRuleData::eRuleUsage usage = rule->GetUsage();
    if (usage == ITBRuleData::eOncePerRecord || usage == ITBRuleData::eOncePerGroup) {
        // List index 0 stands for once per record and 1 for once per group; Update reads the
        // choice back with the same mapping.
        utils->SelectIndex(kRecordUsage, usage == ITBRuleData::eOncePerGroup ? 1 : 0, kTrue, kFalse);
        RecordSetTypeAttribute(attributes, usage);
    } else {
        // An unknown usage selects nothing and leaves the type attribute untouched, so opening the
        // dialog does not turn it into one of the two.
        utils->SelectIndex(kRecordUsage, -1, kTrue, kFalse);
    }
    // The panel list is right from the start, before the user looks at this panel.
    RecordPanelObserver::Refresh(this);
}

// The usage is not stored here because Update has already written it into the rule.
void RecordPanelController::ApplyDialogFields(IActiveContext*, const WidgetID&)
{
    InterfacePtr<ITBRuleData> rule(TBUIFormattingRulePanelParent::QueryRuleData(this));
    InterfacePtr<ITBUIUtils> utils(this, IID_ITBUIUTILS);
    if (!rule || !utils) return;
    InterfacePtr<ITBPaginationPageItemAttributes> attributes(TBUIFormattingRulePanelParent::QueryAttributes(this));
    const PMString group = utils->GetText(kRecordGroupName);
    // The group name is stored for any usage, so a name typed for a group rule is kept after
    // switching to once per record.
    rule->SetGroupUsageName(WideString(group));
    // The type test keeps the script shown for a DidizEdoruri rule from being written into the
    // rule.
    if (rule->GetType() == ITBRuleData::eFunction) rule->SetFunction(WideString(utils->GetText(kRecordScript)));
    // The same text goes to the rule and, when the dialog has them, to the attributes, which keeps
    // the two in step.
    if (attributes) attributes->SetIndexedAttribute(ITBPaginationPageItemAttributes::kGroupUsageName, group);
}

// Listens to the usage list on top of what the base class attaches. The closing Refresh brings the
// widgets in line with the rule even if no change is ever reported.
void RecordPanelObserver::AutoAttach()
{
    AbstractDialogObserver::AutoAttach();
    if (IPanelControlData* panel = GetOwnPanel()) AttachToWidget(kRecordUsage, IID_ISTRINGLISTCONTROLDATA, panel);
    Refresh(this);
}

// Mirrors AutoAttach with the same widget and protocol, so the attachment made there is the one
// removed.
void RecordPanelObserver::AutoDetach()
{
    AbstractDialogObserver::AutoDetach();
    if (IPanelControlData* panel = GetOwnPanel()) DetachFromWidget(kRecordUsage, IID_ISTRINGLISTCONTROLDATA, panel);
}

void RecordPanelObserver::Update(MessageID message, ISubject* subject, PMIID protocol, void* changedBy)
{
    AbstractDialogObserver::Update(message, subject, protocol, changedBy);
    InterfacePtr<IControlView> view(subject, IID_ICONTROLVIEW);
    // The base class has already had the message; from here on only changes of the usage list
    // matter.
    if (!view || view->GetWidgetID() != kRecordUsage) return;
    InterfacePtr<ITBRuleData> rule(TBUIFormattingRulePanelParent::QueryRuleData(this));
    InterfacePtr<ITBUIUtils> utils(this, IID_ITBUIUTILS);
    if (!rule || !utils) return;
    InterfacePtr<ITBPaginationPageItemAttributes> attributes(TBUIFormattingRulePanelParent::QueryAttributes(this));
    const int32 chosen = utils->GetSelectedIndex(kRecordUsage);
    // With nothing selected, or any other index, the rule keeps its usage, but the panel is still
    // refreshed.
    if (chosen == 0 || chosen == 1) {
        const ITBRuleData::eRuleUsage usage = chosen == 1 ? ITBRuleData::eOncePerGroup : ITBRuleData::eOncePerRecord;
        // This must come before Refresh, which reads the usage from the rule and would otherwise
        // enable the group name by the previous choice.
        rule->SetUsage(usage);
        RecordSetTypeAttribute(attributes, usage);
    }
    Refresh(this);
}

// Static and given the panel's object, so that the controller can call it with itself as well as
// the observer.
void RecordPanelObserver::Refresh(const IPMUnknown* panel)
{
    InterfacePtr<ITBRuleData> rule(TBUIFormattingRulePanelParent::QueryRuleData(panel));
    InterfacePtr<ITBUIUtils> utils(panel, IID_ITBUIUTILS);
    InterfacePtr<ISelectableDialogSwitcher> switcher(TBUIFormattingRulePanelParent::QuerySwitcher(panel));
    if (!rule || !utils || !switcher) return;
    const ITBRuleData::eRuleType type = rule->GetType();
    const bool didizEdoruri = type == ITBRuleData::eDidizEdoruri;
    // Types are listed one by one, so a type outside this list never enables the group name, even
    // with a usage of once per group.
    const bool takesGroups =
        type == ITBRuleData::eFunction || type == ITBRuleData::eSnippet || type == ITBRuleData::eSnippetJavascript;
    const bool groupUsage = takesGroups && rule->GetUsage() == ITBRuleData::eOncePerGroup;
    // Set before the return below, because this panel has to be switched off for DidizEdoruri
    // rules and back on for the others.
    switcher->ShowDialogPanel(kTBUIFormattingRulePostProcessingPanelWidgetID, didizEdoruri ? kFalse : kTrue);
    utils->ShowWidget(kRecordNotDidizEdoruri, didizEdoruri ? kFalse : kTrue);
    // For these rules the group label and name keep whatever enabled state they had.
    if (didizEdoruri) return;
    // A snippet rule used once per group enables both the label and the name box; the same rule
    // used once per record disables both.
    utils->EnableWidget(kRecordGroupLabel, groupUsage ? kTrue : kFalse);
    utils->EnableWidget(kRecordGroupName, groupUsage ? kTrue : kFalse);
}
