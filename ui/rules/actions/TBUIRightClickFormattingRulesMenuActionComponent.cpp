#include "TBUIRightClickFormattingRulesMenuActionComponent.h"

#include "ITBFormattingRuleSetMgr.h"
#include "ITBFormattingRulesMgr.h"
#include "ITBTableController.h"
#include "ITBUITableController.h"
#include "TBTableRow.h"
#include "TBUIFormattingRulesActionComponent.h"
#include "TBUIFormattingRulesGenericRow.h"
#include "TBUIID.h"
#include "TBUIUntranslated.h"
#include "actions/ActionsIDs.h"
#include "actions/IActionStateList.h"
#include "layout/IDocument.h"
#include "objectmodel/InterfacePtr.h"
#include "ui/IControlView.h"
#include "ui/IPanelControlData.h"
#include "user/CAlert.h"
#include "user/SDKFileSaveChooser.h"

#include <cmath>
#include <string>

REGISTER_IMPLEMENTATION(TBUIRightClickFormattingRulesMenuActionComponent,
                        kTBUIRightClickFormattingRulesMenuActionComponentImpl)

namespace {

constexpr ActionID kRulesCtxSort{0x146c6c};
constexpr ActionID kRulesCtxDeleteRules{0x146c6d};
constexpr ActionID kRulesCtxEditRule{0x146c6e};
constexpr ActionID kRulesCtxPlaceRules{0x146c6f};
constexpr ActionID kRulesCtxDuplicateRule{0x146c70};
constexpr ActionID kRulesCtxExportSet{0x146cf4};
constexpr ActionID kRulesCtxSelectAllRules{0x146cf5};
constexpr ActionID kRulesCtxSelectAllSets{0x146cf6};
constexpr ActionID kRulesCtxDeleteSets{0x146cf7};

// Where the click of the menu was, as far as the two tables tell.
struct RulesCtxClick {
    bool fInRules = false;
    bool fInSets = false;
    bool fRuleRowSelected = false;
    bool fSetRowSelected = false;
    bool fRulesHaveRows = false;
    bool fSetsHaveRows = false;
};

IControlView* RulesCtxTable(IPMUnknown* widget, const WidgetID& id)
{
    return TBUIRulesPanelSelection::FindTable(widget, id);
}

// The row under `local` y of the table, or nil.
TBTableRow* RulesCtxRowAt(ITBTableController* model, const PMReal& localY)
{
    if (!model || model->GetCellHeight() <= 0) return nullptr;
    const double index = (ToDouble(localY) - model->GetHeaderHeight()) / model->GetCellHeight();
    const int32 row = static_cast<int32>(std::trunc(index)) + model->GetViewTopRow();
    if (row < 0 || row >= model->GetNumberOfRows()) return nullptr;
    return model->GetRow(row);
}

bool RulesCtxInside(IControlView* table, const PMPoint& global, PMReal& localY)
{
    const PMPoint point = table->GlobalToWindow(global);
    const PMRect box = table->GetBBox();
    // The edges count as inside.
    if (point.X() < box.Left() || point.X() > box.Right() || point.Y() < box.Top() || point.Y() > box.Bottom())
        return false;
    localY = point.Y() - box.Top();
    return true;
}

RulesCtxClick RulesCtxWhere(IPMUnknown* widget, const PMPoint& where)
{
    RulesCtxClick click;
    IControlView* rules = RulesCtxTable(widget, kTBUIRulesPanelRulesTableWidgetID);
    IControlView* sets = RulesCtxTable(widget, kTBUIRulesPanelRuleSetTableWidgetID);
    if (!widget || !rules || !sets) return click;
    InterfacePtr<ITBTableController> rulesModel(rules, IID_ITBTABLECONTROLLER);
    InterfacePtr<ITBTableController> setsModel(sets, IID_ITBTABLECONTROLLER);
    click.fRulesHaveRows = rulesModel && rulesModel->GetNumberOfRows() > 0;
    click.fSetsHaveRows = setsModel && setsModel->GetNumberOfRows() > 0;
    PMReal localY = 0;
    click.fInRules = RulesCtxInside(rules, where, localY);
    if (!click.fInRules) {
        click.fInSets = RulesCtxInside(sets, where, localY);
        if (!click.fInSets) localY = 0;
    }
    TBTableRow* row = RulesCtxRowAt(click.fInRules ? rulesModel.get() : setsModel.get(), localY);
    const bool selected = row && row->IsSelected();
    if (click.fInRules) click.fRuleRowSelected = selected;
    else click.fSetRowSelected = selected;
    return click;
}

void RulesCtxSelectAll(IPMUnknown* widget, const WidgetID& id, int32 kind)
{
    IControlView* table = RulesCtxTable(widget, id);
    InterfacePtr<ITBTableController> model(table, IID_ITBTABLECONTROLLER);
    InterfacePtr<ITBUITableController> view(table, IID_ITBUITABLECONTROLLER);
    if (!model || !view) return;
    bool any = false;
    for (int32 i = 0; TBTableRow* row = model->GetRow(i); ++i) {
        auto* rulesRow = TBUIFormattingRulesGenericRow::From(row);
        if (!rulesRow || rulesRow->fRowKind != kind) continue;
        row->SetSelected(1);
        any = true;
    }
    if (any) view->ForceRedraw(nullptr, kTrue);
}

void RulesCtxExport(IDocument* document, const TBUIRulesPanelSelection& selection)
{
    InterfacePtr<ITBFormattingRuleSetMgr> sets(document, IID_ITBFORMATTINGRULESETMGR);
    if (!sets || selection.fRuleSets.size() != 1) return;
    SDKFileSaveChooser chooser;
    chooser.ShowDialog();
    if (!chooser.IsChosen()) return;
    // The set is a file per rule: they go into the folder of the file the user named.
    const IDFile folder(chooser.GetIDFile().GetPath().parent_path());
    if (sets->ExportRuleSet(selection.fRuleSets[0], folder) == kSuccess) return;
    // A failed export is said, so that the user does not take the files for written.
    PMString message("0x53500kTBUIRuleSetExportFailedKey");
    message.Translate();
    std::string text = message.GetUTF8String();
    const std::string set = PMString(selection.fRuleSets[0]).GetUTF8String();
    const std::string where = chooser.GetPath().GetUTF8String();
    if (const size_t at = text.find("~1"); at != std::string::npos) text.replace(at, 2, set);
    if (const size_t at = text.find("~2"); at != std::string::npos) text.replace(at, 2, where);
    CAlert::ErrorAlert(TBUIUntranslated(PMString(text.c_str(), PMString::kDontTranslateDuringCall)));
}

}  // namespace

void TBUIRightClickFormattingRulesMenuActionComponent::UpdateActionStates(IActiveContext*, IActionStateList* states,
                                                                          const PMPoint& where, IPMUnknown* widget)
{
    if (!states) return;
    InterfacePtr<IDocument> document(TBUIFormattingRulesActionComponent::QueryFrontDocument());
    const bool doc = document != nullptr;
    const TBUIRulesPanelSelection selection = TBUIRulesPanelSelection::Of(widget);
    const RulesCtxClick click = RulesCtxWhere(widget, where);
    InterfacePtr<ITBFormattingRulesMgr> rules(document, IID_ITBFORMATTINGRULESMGR);
    const bool rulesInDocument = doc && click.fInRules && rules && rules->EmbedInDocument();
    const size_t ruleCount = selection.fRulesIncluded.size();
    const size_t setCount = selection.fRuleSets.size();
    for (int32 i = 0; i < states->Length(); ++i) {
        const ActionID action = states->GetNthAction(i);
        bool on = false;
        if (action == kRulesCtxSort) on = rulesInDocument;
        else if (action == kRulesCtxDeleteRules || action == kRulesCtxPlaceRules)
            on = click.fRuleRowSelected && doc && ruleCount >= 1;
        else if (action == kRulesCtxEditRule || action == kRulesCtxDuplicateRule)
            on = click.fRuleRowSelected && doc && ruleCount == 1;
        else if (action == kRulesCtxExportSet) on = click.fSetRowSelected && doc && setCount == 1;
        else if (action == kRulesCtxSelectAllRules) on = doc && click.fInRules && click.fRulesHaveRows;
        else if (action == kRulesCtxSelectAllSets) on = doc && click.fInSets && click.fSetsHaveRows;
        else if (action == kRulesCtxDeleteSets) on = click.fSetRowSelected && doc && setCount >= 1;
        else continue;
        states->SetNthActionState(i, on ? kEnabledAction : kDisabledAction);
    }
}

void TBUIRightClickFormattingRulesMenuActionComponent::DoAction(IActiveContext*, ActionID action, const PMPoint&,
                                                                IPMUnknown* widget)
{
    InterfacePtr<IDocument> document(TBUIFormattingRulesActionComponent::QueryFrontDocument());
    const TBUIRulesPanelSelection selection = TBUIRulesPanelSelection::Of(widget);
    if (action == kRulesCtxSort) {
        InterfacePtr<ITBFormattingRulesMgr> rules(document, IID_ITBFORMATTINGRULESMGR);
        if (rules) rules->ProcessSortByNameCmd();
    } else if (action == kRulesCtxDeleteRules) {
        TBUIFormattingRulesActionComponent::DeleteRules(document, selection.fRules);
    } else if (action == kRulesCtxEditRule) {
        TBUIFormattingRulesActionComponent::EditRule(document, selection.fRulesIncluded);
    } else if (action == kRulesCtxPlaceRules) {
        TBUIFormattingRulesActionComponent::PlaceRules(document, selection.fRulesIncluded);
    } else if (action == kRulesCtxDuplicateRule) {
        TBUIFormattingRulesActionComponent::DuplicateRules(document, selection.fRulesIncluded);
    } else if (action == kRulesCtxExportSet) {
        RulesCtxExport(document, selection);
    } else if (action == kRulesCtxSelectAllRules) {
        RulesCtxSelectAll(widget, kTBUIRulesPanelRulesTableWidgetID, TBUIFormattingRulesGenericRow::kRuleRow);
    } else if (action == kRulesCtxSelectAllSets) {
        RulesCtxSelectAll(widget, kTBUIRulesPanelRuleSetTableWidgetID, TBUIFormattingRulesGenericRow::kRuleSetRow);
    } else if (action == kRulesCtxDeleteSets) {
        TBUIFormattingRulesActionComponent::DeleteRuleSets(document, selection.fRuleSets);
    }
}
