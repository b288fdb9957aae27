/*
 * Edits the filters of the rule from one input row (field, operator, value) and a list of the
 * filters stored. The controller empties and shows the input widgets; the observer watches them
 * and the dialog's data source list, refills the field names and keeps the two buttons up to date.
 * Adding and removing act on the rule data at the press of the button, not when the dialog is
 * applied. The Add button's state doubles as the check for a complete, new filter, so it must be
 * updated after each change to the input or the filters.
 */
#include "TBUIFormattingRulesFiltersPanelController.h"

#include "ITBFieldDefinition.h"
#include "ITBFieldDefinitionList.h"
#include "ITBProject.h"
#include "ITBProjectManager.h"
#include "ITBRuleData.h"
#include "ITBUIFormattingRuleSelDlgUtils.h"
#include "ITBUIUtils.h"
#include "TBID.h"
#include "TBUIFormattingRulePanelParent.h"
#include "TBUIID.h"
#include "TBUIUntranslated.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "session/ISession.h"
#include "session/ISubject.h"
#include "ui/IControlView.h"
#include "ui/ITreeViewController.h"
#include "ui/NodeID.h"
#include "ui/UIIDs.h"

#include <algorithm>

REGISTER_IMPLEMENTATION(TBUIFormattingRulesFiltersPanelController, kTBUIFormattingRulesFiltersPanelControllerImpl)
REGISTER_IMPLEMENTATION(TBUIFormattingRulesFiltersPanelObserver, kTBUIFormattingRulesFiltersPanelObserverImpl)

namespace {

constexpr WidgetID kFiltersFieldList{0xe54e0};
constexpr WidgetID kFiltersFieldBox{0xe54df};
constexpr WidgetID kFiltersOperator{0xe54e1};
constexpr WidgetID kFiltersValue{0xe54e2};
constexpr WidgetID kFiltersAdd{0xe54e8};
constexpr WidgetID kFiltersRemove{0xe54e9};
constexpr WidgetID kFiltersList{0xe54e7};

// AutoAttach and AutoDetach both walk this table, so what is attached is also detached. A new
// widget needs a row here and a branch in Update.
const struct {
    WidgetID fWidget;
    PMIID fProtocol;
} kFiltersWatched[] = {
    {kFiltersFieldList, IID_ISTRINGLISTCONTROLDATA}, {kFiltersOperator, IID_ISTRINGLISTCONTROLDATA},
    {kFiltersFieldBox, IID_ITEXTCONTROLDATA},        {kFiltersValue, IID_ITEXTCONTROLDATA},
    {kFiltersAdd, IID_IBOOLEANCONTROLDATA},          {kFiltersRemove, IID_IBOOLEANCONTROLDATA},
    {kFiltersList, IID_ITREEVIEWCONTROLLER},
};

// Not the opposite of FiltersComparesValue: an operator in neither group would keep the value box
// enabled, yet could be added with the box empty.
bool FiltersTakesNoValue(int32 code)
{
    return code == ITBDSVFilter::kIsEmpty || code == ITBDSVFilter::kIsNotEmpty;
}

// Only the operators that compare a value need one; the others can be given once per field.
bool FiltersComparesValue(int32 code)
{
    // Relies on the order of the operator codes: a code inserted between these two counts as
    // comparing a value.
    return code >= ITBDSVFilter::kGreaterThan && code <= ITBDSVFilter::kDoesNotContain;
}

}  // namespace

// Clears the input row and leaves the rule's filters and their list alone. Index -1 stands for no
// selection.
void TBUIFormattingRulesFiltersPanelController::ResetDialogFields(IActiveContext*)
{
    InterfacePtr<ITBUIUtils> utils(this, IID_ITBUIUTILS);
    if (!utils) return;
    utils->SetUntranslatedText(kFiltersValue, PMString(), kFalse);
    utils->SelectIndex(kFiltersOperator, -1, kTrue, kFalse);
    utils->SelectIndex(kFiltersFieldList, -1, kTrue, kFalse);
    utils->SetUntranslatedText(kFiltersFieldBox, PMString(), kFalse);
}

void TBUIFormattingRulesFiltersPanelController::InitializeDialogFields(IActiveContext* context)
{
    ResetDialogFields(context);
    InterfacePtr<ITBUIUtils> utils(this, IID_ITBUIUTILS);
    if (!utils) return;
    InterfacePtr<IControlView> list(utils->QueryWidget(kFiltersFieldList));
    InterfacePtr<IControlView> box(utils->QueryWidget(kFiltersFieldBox));
    // The list and the box are switched as a pair; if one is missing, the other keeps its state.
    if (!list || !box) return;
    utils->EnableWidget(kFiltersFieldList, kTrue);
    utils->ShowWidget(kFiltersFieldList, kTrue);
    utils->EnableWidget(kFiltersFieldBox, kFalse);
    utils->ShowWidget(kFiltersFieldBox, kFalse);
}

void TBUIFormattingRulesFiltersPanelObserver::AutoAttach()
{
    AbstractDialogObserver::AutoAttach();
    if (IPanelControlData* panel = GetOwnPanel())
        for (const auto& watched : kFiltersWatched) AttachToWidget(watched.fWidget, watched.fProtocol, panel);
    // The data source list belongs to the dialog around the panel, so it cannot be attached
    // through the panel's table.
    AttachToDataSourceList(true);
    // The names are filled in before the buttons are set, because filling clears the field
    // selection that the Add button depends on.
    FillFieldList();
    UpdateAddButton();
    UpdateRemoveButton();
}

void TBUIFormattingRulesFiltersPanelObserver::AutoDetach()
{
    AbstractDialogObserver::AutoDetach();
    if (IPanelControlData* panel = GetOwnPanel())
        for (const auto& watched : kFiltersWatched) DetachFromWidget(watched.fWidget, watched.fProtocol, panel);
    AttachToDataSourceList(false);
}

void TBUIFormattingRulesFiltersPanelObserver::AttachToDataSourceList(bool attach)
{
    InterfacePtr<ITBUIUtils> utils(this, IID_ITBUIUTILS);
    InterfacePtr<ISubject> subject(utils ? utils->FindWidgetInParents(kTBUIFormattingRuleDataSourceWidgetID) : nullptr,
                                   IID_ISUBJECT);
    // Without that list the panel goes without notice of data source changes; the rest of the
    // observer still works.
    if (!subject) return;
    if (attach)
        subject->AttachObserver(this, IID_ISTRINGLISTCONTROLDATA, GetAttachIID());
    else
        subject->DetachObserver(this, IID_ISTRINGLISTCONTROLDATA, GetAttachIID());
}

// Chooses by widget and protocol together. The lists and text boxes react whatever the message is,
// while the buttons act on the pressed state alone.
void TBUIFormattingRulesFiltersPanelObserver::Update(MessageID message, ISubject* subject, PMIID protocol,
                                                     void* changedBy)
{
    AbstractDialogObserver::Update(message, subject, protocol, changedBy);
    InterfacePtr<IControlView> view(subject, IID_ICONTROLVIEW);
    InterfacePtr<ITBUIUtils> utils(this, IID_ITBUIUTILS);
    if (!view || !utils) return;
    const WidgetID id = view->GetWidgetID();
    if (id == kTBUIFormattingRuleDataSourceWidgetID && protocol == IID_ISTRINGLISTCONTROLDATA) {
        // The fields of the former data source no longer apply, and refilling drops the selected
        // one, so the Add button has to be judged again.
        FillFieldList();
        UpdateAddButton();
    } else if (id == kFiltersOperator && protocol == IID_ISTRINGLISTCONTROLDATA) {
        // Disabling leaves the text in the box; AddFilter ignores it for these operators. With no
        // operator chosen the code is -1 and the box stays enabled.
        utils->EnableWidget(kFiltersValue, FiltersTakesNoValue(ChosenOperator(utils)) ? kFalse : kTrue);
        UpdateAddButton();
    } else if ((id == kFiltersFieldList && protocol == IID_ISTRINGLISTCONTROLDATA) ||
               ((id == kFiltersFieldBox || id == kFiltersValue) && protocol == IID_ITEXTCONTROLDATA)) {
        UpdateAddButton();
    } else if (id == kFiltersList && protocol == IID_ITREEVIEWCONTROLLER) {
        UpdateRemoveButton();
    } else if (protocol == IID_IBOOLEANCONTROLDATA && message == kTrueStateMessage) {
        if (id == kFiltersAdd)
            AddFilter();
        else if (id == kFiltersRemove)
            RemoveFilters();
    }
}

int32 TBUIFormattingRulesFiltersPanelObserver::ChosenOperator(ITBUIUtils* utils) const
{
    // Returns -1 as well when the dialog has no operator utilities. The code is looked up by the
    // text shown, so the order of the entries need not follow the codes.
    if (utils->GetSelectedIndex(kFiltersOperator) < 0) return -1;
    InterfacePtr<ITBUIFormattingRuleSelDlgUtils> operators(TBUIFormattingRulePanelParent::QueryOperators(this));
    return operators ? operators->GetOperatorIndex(utils->GetSelectedString(kFiltersOperator)) : -1;
}

void TBUIFormattingRulesFiltersPanelObserver::FillFieldList()
{
    InterfacePtr<ITBUIUtils> utils(this, IID_ITBUIUTILS);
    if (!utils) return;
    // Cleared ahead of the checks, so that an early return leaves an empty list and not the fields
    // of another data source.
    utils->ClearList(kFiltersFieldList);
    IControlView* sources = utils->FindWidgetInParents(kTBUIFormattingRuleDataSourceWidgetID);
    // The panel's own utilities find the widget, but its selection and entries are read through
    // those of the dialog, where the list lives.
    InterfacePtr<ITBUIUtils> frame(TBUIFormattingRulePanelParent::QueryParentUtils(this));
    if (!sources || !frame) return;
    const int32 chosen = frame->GetSelectedIndex(kTBUIFormattingRuleDataSourceWidgetID);
    if (chosen < 0 || chosen >= frame->GetListLength(kTBUIFormattingRuleDataSourceWidgetID)) return;
    const PMString name = frame->GetListString(kTBUIFormattingRuleDataSourceWidgetID, chosen);
    InterfacePtr<ITBProjectManager> manager(QuerySessionPreferences<ITBProjectManager>());
    InterfacePtr<ITBProject> project(manager ? manager->QueryProjectByName(name, kTrue) : nullptr);
    InterfacePtr<ITBFieldDefinitionList> definitions(project, IID_ITBFIELDDEFINITIONLIST);
    // A name that finds no project, or a project without field definitions, leaves the list empty.
    if (!definitions) return;
    K2Vector<PMString> names;
    for (int32 i = 0; i < definitions->Length(); ++i)
        if (ITBFieldDefinition* definition = definitions->GetByIndex(static_cast<uint32>(i)))
            names.push_back(TBUIUntranslated(definition->GetName()));
    std::sort(names.begin(), names.end());
    utils->AddStrings(kFiltersFieldList, names, kFalse);
    // No field is preselected, so a filter is not offered on a field the user did not pick.
    utils->SelectIndex(kFiltersFieldList, -1, kTrue, kFalse);
}

// Example: the rule holds Price, greater than, 10. The same three inputs find that filter and
// disable the button; 20 as the value finds none and enables it. For an operator that compares no
// value, one filter on the field is enough to disable it.
void TBUIFormattingRulesFiltersPanelObserver::UpdateAddButton()
{
    InterfacePtr<ITBUIUtils> utils(this, IID_ITBUIUTILS);
    InterfacePtr<ITBRuleData> rule(TBUIFormattingRulePanelParent::QueryRuleData(this));
    // Without rule data the button keeps the state it had.
    if (!utils || !rule) return;
    const PMString field = utils->GetComboText(kFiltersFieldList, kFiltersFieldBox);
    const int32 code = ChosenOperator(utils);
    // An operator the dialog cannot name would store a filter that matches nothing.
    if (field.IsEmpty() || code < 0) {
        utils->EnableWidget(kFiltersAdd, kFalse);
        return;
    }
    const auto op = static_cast<ITBDSVFilter::eOperand>(code);
    bool enable = false;
    if (FiltersComparesValue(code)) {
        const WideString value(utils->GetText(kFiltersValue));
        // An empty value is turned down before the rule is searched.
        enable = !value.empty() && rule->GetFilterIndex(WideString(field), op, &value) == -1;
    } else {
        // Passing nil leaves the value out of the search, so text left in the box does not make a
        // repeated filter look new.
        enable = rule->GetFilterIndex(WideString(field), op, nullptr) == -1;
    }
    utils->EnableWidget(kFiltersAdd, enable ? kTrue : kFalse);
}

void TBUIFormattingRulesFiltersPanelObserver::AddFilter()
{
    InterfacePtr<ITBUIUtils> utils(this, IID_ITBUIUTILS);
    InterfacePtr<ITBRuleData> rule(TBUIFormattingRulePanelParent::QueryRuleData(this));
    if (!utils || !rule) return;
    const PMString field = utils->GetComboText(kFiltersFieldList, kFiltersFieldBox);
    const int32 code = ChosenOperator(utils);
    // The button's state stands in for the search for an equal filter, which is not repeated here.
    if (field.IsEmpty() || code < 0 || !utils->IsWidgetEnabled(kFiltersAdd)) return;
    // Text left in the disabled value box must not end up in the stored filter.
    const WideString value = FiltersTakesNoValue(code) ? WideString() : WideString(utils->GetText(kFiltersValue));
    rule->AddFilter(WideString(field), static_cast<ITBDSVFilter::eOperand>(code), value);
    utils->RefreshTreeView(kFiltersList);
    // The input still describes the filter just added, so this disables the button and a second
    // press does not store it twice.
    UpdateAddButton();
}

void TBUIFormattingRulesFiltersPanelObserver::RemoveFilters()
{
    InterfacePtr<ITBUIUtils> utils(this, IID_ITBUIUTILS);
    InterfacePtr<ITBRuleData> rule(TBUIFormattingRulePanelParent::QueryRuleData(this));
    if (!utils || !rule) return;
    InterfacePtr<IControlView> list(utils->QueryWidget(kFiltersList));
    InterfacePtr<ITreeViewController> tree(list, IID_ITREEVIEWCONTROLLER);
    if (!tree) return;
    std::vector<int32> chosen;
    for (const NodeID& node : tree->GetSelectedItems()) {
        const int32 index = IntNodeID::Get(node);
        // The node's number is the filter's index in the rule; a negative one stands for no
        // filter.
        if (index >= 0) chosen.push_back(index);
    }
    // From the last to the first, so that no index still to go shifts.
    std::sort(chosen.begin(), chosen.end());
    // Works on neighbours, hence the sort before it. For a selection of 3, 1, 3 it leaves 1, 3,
    // and the removals are 3, then 1; a repeated 3 would take away the filter that had moved into
    // its place.
    chosen.erase(std::unique(chosen.begin(), chosen.end()), chosen.end());
    for (auto it = chosen.rbegin(); it != chosen.rend(); ++it) rule->RemoveFilterByIndex(*it);
    utils->RefreshTreeView(kFiltersList);
    UpdateRemoveButton();
    // Removing a filter can make the current input new again, so the Add button may become
    // enabled.
    UpdateAddButton();
}

void TBUIFormattingRulesFiltersPanelObserver::UpdateRemoveButton()
{
    InterfacePtr<ITBUIUtils> utils(this, IID_ITBUIUTILS);
    if (!utils) return;
    InterfacePtr<IControlView> list(utils->QueryWidget(kFiltersList));
    InterfacePtr<ITreeViewController> tree(list, IID_ITREEVIEWCONTROLLER);
    // A missing tree counts as an empty selection and disables the button.
    utils->EnableWidget(kFiltersRemove, tree && !tree->GetSelectedItems().empty() ? kTrue : kFalse);
}
