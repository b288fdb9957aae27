/*
 * Edits the population settings of a table through a working copy, an ITBTablePopulationData on
 * the dialog's own object. InitializeDialogFields resets the copy, loads the selection's settings
 * into it and fills the widgets from it; CollectDialogFields takes the widgets' values back into
 * it. ValidateDialogFields and ApplyDialogFields both collect first, and ApplyDialogFields then
 * gives the copy to the selection's attribute suite. The kind of table decides which of four
 * panels is visible and which group of settings is collected.
 */
#include "TBUITableDialogController.h"

#include "ITBDSV.h"
#include "ITBDSVUtils.h"
#include "ITBFieldDefinition.h"
#include "ITBFieldDefinitionList.h"
#include "ITBFormattingRulesMgr.h"
#include "ITBProject.h"
#include "ITBTableAttrSuite.h"
#include "ITBTablePopulationData.h"
#include "ITBUIUtils.h"
#include "TBID.h"
#include "TBUIID.h"
#include "layout/IDocument.h"
#include "layout/ILayoutUIUtils.h"
#include "objectmodel/IUIDData.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"
#include "objectmodel/Utils.h"
#include "selection/ISelectionUtils.h"
#include "user/CAlert.h"

#include <cmath>

REGISTER_IMPLEMENTATION(TBUITableDialogController, kTBUITableDialogControllerImpl)

namespace {

constexpr WidgetID kTableDlgKind{0x146c3c};
// Indexed by the kind list's entry: ShowKindPanel shows the panel whose index equals the kind, so
// the order here has to match that list and the stored types 0 to 3.
constexpr WidgetID kTableDlgKindPanels[] = {WidgetID(0x146c3e), WidgetID(0x146c3d), WidgetID(0x146caa),
                                            WidgetID(0x146c3f)};
constexpr WidgetID kTableDlgFixed{0x146c59};
constexpr WidgetID kTableDlgMinMax{0x146c5a};
constexpr WidgetID kTableDlgMinWidth{0x146c4c};
constexpr WidgetID kTableDlgMaxWidth{0xe543d};
constexpr WidgetID kTableDlgAllocation{0x146c5d};
constexpr WidgetID kTableDlgExpansion{0x146c5e};
constexpr WidgetID kTableDlgSourceRecords{0x146c48};
constexpr WidgetID kTableDlgSourceField{0x146c47};
constexpr WidgetID kTableDlgSourceQuery{0x146c4e};
constexpr WidgetID kTableDlgField{0x146c40};
constexpr WidgetID kTableDlgQuery{0x146c4f};
constexpr WidgetID kTableDlgResultType{0x146c50};
constexpr WidgetID kTableDlgRemoveEmpty{0x146c41};
constexpr WidgetID kTableDlgHTMLHeader{0x146c43};
constexpr WidgetID kTableDlgHTMLFooter{0x146c44};
constexpr WidgetID kTableDlgStartingColumn{0x146c4d};
constexpr WidgetID kTableDlgTemplate{0x146c45};
constexpr WidgetID kTableDlgSourceButton{0x146c4a};
constexpr WidgetID kTableDlgXSLButton{0x146c4b};
constexpr WidgetID kTableDlgScript{0x146c49};
constexpr WidgetID kTableDlgTabularField{0x146cab};
constexpr WidgetID kTableDlgTabularHeader{0x146cac};
constexpr WidgetID kTableDlgTabularFooter{0x146cad};
constexpr WidgetID kTableDlgOrientation{0x146cb0};
constexpr WidgetID kTableDlgStrategy{0x146ce6};
constexpr WidgetID kTableDlgRule{0xa4296};
constexpr WidgetID kTableDlgApplyFilter{0xa42d1};
// First ID of a range that is enabled or disabled as a whole with the filter option. The column,
// 0xa42d3, lies inside it, and the value field, 0xa42d5, is its upper end.
constexpr WidgetID kTableDlgFilterFirst{0xa42d2};
constexpr WidgetID kTableDlgFilterLast{0xa42d5};
constexpr WidgetID kTableDlgFilterColumn{0xa42d3};
constexpr WidgetID kTableDlgFilterValue{0xa42d5};
// Entries of the strategy list, by entry: the stored strategy.
constexpr int32 kTableDlgStrategies[] = {4, 2, 1, 3};

PMString TableDlgLiteral(const PMString& text)
{
    PMString literal(text);
    literal.SetTranslatable(kFalse);
    return literal;
}

// Asks the selection anew on each call, so opening and applying each work with the suite of the
// moment. The pointer may be empty, which callers have to check.
InterfacePtr<ITBTableAttrSuite> TableDlgSuite()
{
    Utils<ISelectionUtils> selection;
    return InterfacePtr<ITBTableAttrSuite>(selection ? selection->QueryActiveSuite<ITBTableAttrSuite>() : nullptr);
}

InterfacePtr<ITBTablePopulationData> TableDlgFreshData()
{
    return InterfacePtr<ITBTablePopulationData>(
        static_cast<ITBTablePopulationData*>(CreateObject(kTBTablePopulationDataBoss, IID_ITBTABLEPOPULATIONDATA)));
}

void TableDlgSelectRadio(ITBUIUtils* utils, const WidgetID& chosen, std::initializer_list<WidgetID> group)
{
    for (const WidgetID& radio : group) utils->SetChecked(radio, radio == chosen, kFalse);
}

// The entry of a strategy, -1 for one the list doesn't offer.
int32 TableDlgStrategyEntry(int32 strategy)
{
    // Reverse lookup of the table above: strategy 4 is entry 0, strategy 1 is entry 2, and
    // strategy 0 isn't found.
    for (int32 entry = 0; entry < 4; ++entry)
        if (kTableDlgStrategies[entry] == strategy) return entry;
    return -1;
}

// The front document's formatting rule names, empty without a document.
K2Vector<PMString> TableDlgRuleNames()
{
    K2Vector<PMString> names;
    Utils<ILayoutUIUtils> layout;
    InterfacePtr<IDocument> front(layout ? layout->QueryFrontDocument() : nullptr);
    InterfacePtr<ITBFormattingRulesMgr> rules(front, IID_ITBFORMATTINGRULESMGR);
    if (!rules) return names;
    K2Vector<WideString> wide;
    rules->GetRulesList(wide, nullptr);
    for (const WideString& name : wide) names.push_back(TableDlgLiteral(PMString(name)));
    return names;
}

}  // namespace

// QueryInterface adds a reference, so each caller puts the result into an InterfacePtr, which
// releases it. All of them reach the same object, which is how values collected in one method are
// seen by the next.
ITBTablePopulationData* TBUITableDialogController::QueryWorkingCopy() const
{
    return static_cast<ITBTablePopulationData*>(QueryInterface(IID_ITBTABLEPOPULATIONDATA));
}

void TBUITableDialogController::ShowKindPanel(ITBUIUtils* utils, int32 kind)
{
    for (int32 i = 0; i < 4; ++i) {
        utils->EnableWidget(kTableDlgKindPanels[i], i == kind);
        utils->ShowWidget(kTableDlgKindPanels[i], i == kind);
    }
}

void TBUITableDialogController::GetViewFieldNames(K2Vector<PMString>& names) const
{
    InterfacePtr<IUIDData> reference(this, IID_IUIDDATA);
    const UIDRef view = reference ? reference->Get() : UIDRef();
    // Without a view or its definitions the list is left as it came. Names are appended and
    // nothing is cleared, so callers pass an empty list.
    if (!view.GetDataBase()) return;
    InterfacePtr<ITBDSV> dsv(view, IID_ITBDSV);
    InterfacePtr<ITBFieldDefinitionList> fields(dsv ? dsv->QueryFieldDefinitions() : nullptr);
    if (!fields) return;
    for (int32 i = 0; i < fields->Length(); ++i)
        if (const ITBFieldDefinition* field = fields->GetByIndex(static_cast<uint32>(i)); field)
            names.push_back(TableDlgLiteral(field->GetName()));
}

// Clears the list before filling it, so repeated calls don't double the entries. An empty name
// selects entry 0; any other goes through SelectOrAddString, since the stored field may be missing
// from the view.
void TBUITableDialogController::FillFieldList(const WidgetID& list, const PMString& name)
{
    InterfacePtr<ITBUIUtils> utils(this, IID_ITBUIUTILS);
    if (!utils) return;
    utils->ClearList(list);
    K2Vector<PMString> names;
    GetViewFieldNames(names);
    utils->AddStrings(list, names, kFalse);
    if (name.IsEmpty())
        utils->SelectIndex(list, 0, kTrue, kFalse);
    else
        utils->SelectOrAddString(list, TableDlgLiteral(name), kTrue);
}

void TBUITableDialogController::InitializeDialogFields(IActiveContext* context)
{
    CDialogController::InitializeDialogFields(context);
    InterfacePtr<ITBUIUtils> utils(this, IID_ITBUIUTILS);
    InterfacePtr<IUIDData> reference(this, IID_IUIDDATA);
    InterfacePtr<ITBTablePopulationData> data(QueryWorkingCopy());
    const UIDRef view = reference ? reference->Get() : UIDRef();
    if (!utils || !data || !view.GetDataBase()) return;
    InterfacePtr<ITBDSV> dsv(view, IID_ITBDSV);
    InterfacePtr<ITBDSVUtils> dsvUtils(view, IID_ITBDSVUTILS);
    InterfacePtr<ITBProject> project(dsvUtils ? dsvUtils->QueryProject() : nullptr);
    InterfacePtr<ITBFieldDefinitionList> projectFields(project, IID_ITBFIELDDEFINITIONLIST);
    if (!dsv || !projectFields) return;

    utils->EnableWidget(kTableDlgSourceButton, kTrue);
    utils->EnableWidget(kTableDlgXSLButton, kTrue);
    // Nothing of an earlier opening survives.
    if (InterfacePtr<ITBTablePopulationData> fresh(TableDlgFreshData()); fresh) data->Copy(fresh);
    // Settings are loaded over the fresh defaults; when no suite can supply any, the defaults stay
    // and the dialog opens with them.
    if (InterfacePtr<ITBTableAttrSuite> suite(TableDlgSuite()); suite && suite->CanGetTablePopulationData())
        suite->GetTablePopulationData(data);
    PMString error;
    // Read has to follow the load, as the type and settings shown below are taken from the copy
    // after it. A non-zero result falls back to label only, and the user is told just when there
    // is a message.
    if (data->Read(error) != 0) {
        if (!error.IsEmpty()) CAlert::ErrorAlert(TableDlgLiteral(error));
        data->SetType(ITBTablePopulationData::kLabelOnly);
    }
    // Types 0, 1 and 2 are list entries as they stand; anything else, a negative type included, is
    // shown as entry 3.
    const int32 kind = data->GetType() >= 0 && data->GetType() <= 2 ? data->GetType() : 3;
    utils->SelectIndex(kTableDlgKind, kind, kTrue, kFalse);

    const ITBTablePopulationData::TableSettings& general = data->GetTableSettings();
    TableDlgSelectRadio(utils, general.fFixedWidth ? kTableDlgFixed : kTableDlgMinMax,
                        {kTableDlgFixed, kTableDlgMinMax});
    utils->EnableWidget(kTableDlgMinWidth, !general.fFixedWidth);
    utils->EnableWidget(kTableDlgMaxWidth, !general.fFixedWidth);
    utils->SetValue(kTableDlgMinWidth, general.fMinWidth, kFalse);
    utils->SetValue(kTableDlgMaxWidth, general.fMaxWidth, kFalse);
    const int32 expansion = data->GetExpansion();
    utils->SelectIndex(kTableDlgExpansion, expansion == 1 || expansion == 2 ? expansion : 0, kTrue, kFalse);
    utils->SelectIndex(kTableDlgAllocation, general.fSpaceAllocation == 1 ? 1 : 0, kTrue, kFalse);
    ShowKindPanel(utils, kind);

    const ITBTablePopulationData::HTMLTableSettings html = data->GetHTMLTableSettings();
    FillFieldList(kTableDlgField, html.fField);
    utils->EnableWidget(kTableDlgField, html.fSourceType == 1);
    utils->EnableWidget(kTableDlgQuery, html.fSourceType == 2);
    utils->EnableWidget(kTableDlgResultType, html.fSourceType == 2);
    const WidgetID sources[] = {kTableDlgSourceRecords, kTableDlgSourceField, kTableDlgSourceQuery};
    // The type is used as an index into sources, so it has to be 0 to 2; for other values the
    // buttons keep their state.
    if (html.fSourceType >= 0 && html.fSourceType <= 2)
        TableDlgSelectRadio(utils, sources[html.fSourceType],
                            {kTableDlgSourceRecords, kTableDlgSourceField, kTableDlgSourceQuery});
    utils->SetUntranslatedText(kTableDlgQuery, html.fQuery, kFalse);
    utils->SelectIndex(kTableDlgResultType, html.fResultType == 1 ? 1 : 0, kTrue, kFalse);
    utils->SetChecked(kTableDlgRemoveEmpty, html.fRemoveEmptyColumns, kFalse);
    utils->SetChecked(kTableDlgHTMLHeader, html.fUseDesignHeader, kFalse);
    utils->SetChecked(kTableDlgHTMLFooter, html.fUseDesignFooter, kFalse);
    utils->SetValue(kTableDlgStartingColumn, PMReal(html.fStartingColumn), kFalse);
    utils->SetUntranslatedText(kTableDlgTemplate, html.fXSL, kFalse);

    utils->SetUntranslatedText(kTableDlgScript, data->GetScriptLabel(), kFalse);

    const ITBTablePopulationData::TabularFieldSettings tabular = data->GetTabularFieldSettings();
    // The first two entries belong to the list itself; cutting it back to them drops fields
    // appended at an earlier opening, so none appears twice.
    utils->TruncateList(kTableDlgTabularField, 2);
    int32 tabularEntry = 0;
    for (int32 i = 0, appended = 0; i < projectFields->Length(); ++i) {
        const ITBFieldDefinition* field = projectFields->GetByIndex(static_cast<uint32>(i));
        if (!field || field->GetType() != ITBFieldDefinition::kTabular) continue;
        utils->AddString(kTableDlgTabularField, TableDlgLiteral(field->GetName()), kFalse, kFalse);
        // The position counts appended tabular fields, not project fields. If the project fields
        // at index 1 and 4 are the first two tabular ones and the second matches, appended is 1
        // and the entry is 3. A later field of the same name is ignored, and without a match entry
        // 0 stays.
        if (tabularEntry == 0 && !tabular.fFieldName.IsEmpty() && field->GetName() == tabular.fFieldName)
            tabularEntry = appended + 2;
        ++appended;
    }
    utils->SelectIndex(kTableDlgTabularField, tabularEntry, kTrue, kFalse);
    utils->SetChecked(kTableDlgTabularHeader, tabular.fUseDesignHeader, kFalse);
    utils->SetChecked(kTableDlgTabularFooter, tabular.fUseDesignFooter, kFalse);
    utils->SetChecked(kTableDlgApplyFilter, tabular.fApplyFilter, kFalse);
    utils->EnableWidgetRange(kTableDlgFilterFirst, kTableDlgFilterLast, tabular.fApplyFilter);
    utils->SetUntranslatedText(kTableDlgFilterValue, tabular.fFilterValue, kFalse);
    utils->SetValue(kTableDlgFilterColumn, PMReal(tabular.fFilterColumn), kFalse);
    utils->SelectIndex(kTableDlgOrientation, tabular.fVertical ? 0 : 1, kTrue, kFalse);

    utils->ClearList(kTableDlgRule);
    utils->AddStrings(kTableDlgRule, TableDlgRuleNames(), kFalse);
    if (tabular.fRuleName.IsEmpty())
        utils->SelectIndex(kTableDlgRule, 0, kTrue, kFalse);
    else
        utils->SelectOrAddString(kTableDlgRule, TableDlgLiteral(tabular.fRuleName), kTrue);

    // A strategy missing from the list changes neither the selection nor the visible widgets.
    if (const int32 entry = TableDlgStrategyEntry(tabular.fUpdateStrategy); entry >= 0) {
        utils->SelectIndex(kTableDlgStrategy, entry, kTrue, kFalse);
        TBUITableDialogController::ShowStrategy(utils, entry);
    }
}

// Takes the list position, not the stored strategy: strategy 4 has to come in as 0. Entry 0 hides
// header, footer and orientation, entry 1 shows them with the two boxes disabled, entries 2 and 3
// enable the boxes, and entry 3 also shows the rule list.
void TBUITableDialogController::ShowStrategy(ITBUIUtils* utils, int32 entry)
{
    const bool16 rule = entry == 3;
    const bool16 design = entry != 0;
    utils->ShowWidget(WidgetID(0xa4295), rule);
    utils->ShowWidget(kTableDlgRule, rule);
    for (const WidgetID& box : {kTableDlgTabularHeader, kTableDlgTabularFooter}) {
        utils->ShowWidget(box, design);
        utils->EnableWidget(box, entry >= 2);
    }
    utils->ShowWidget(WidgetID(0xa42d6), design);
    utils->ShowWidget(kTableDlgOrientation, design);
}

void TBUITableDialogController::CollectDialogFields()
{
    InterfacePtr<ITBUIUtils> utils(this, IID_ITBUIUTILS);
    InterfacePtr<ITBTablePopulationData> data(QueryWorkingCopy());
    if (!utils || !data) return;
    // Taken by reference, as are the settings of each kind below: the assignments must reach the
    // working copy and not a local one.
    ITBTablePopulationData::TableSettings& general = data->GetTableSettings();
    if (utils->IsChecked(kTableDlgFixed))
        general.fFixedWidth = kTrue;
    else if (utils->IsChecked(kTableDlgMinMax))
        general.fFixedWidth = kFalse;
    general.fMinWidth = utils->GetValue(kTableDlgMinWidth);
    general.fMaxWidth = utils->GetValue(kTableDlgMaxWidth);
    if (const int32 allocation = utils->GetSelectedIndex(kTableDlgAllocation); allocation == 0 || allocation == 1)
        general.fSpaceAllocation = allocation;
    if (const int32 kind = utils->GetSelectedIndex(kTableDlgKind); kind >= 0 && kind <= 3) data->SetType(kind);
    // Read back from the copy, so that a list without a selection falls back to the type loaded
    // before; the kind above exists just inside its if.
    const int32 kind = data->GetType();
    if (kind == ITBTablePopulationData::kHTMLTable) {
        ITBTablePopulationData::HTMLTableSettings& html = data->GetHTMLTableSettings();
        html.fRemoveEmptyColumns = utils->IsChecked(kTableDlgRemoveEmpty);
        html.fUseDesignHeader = utils->IsChecked(kTableDlgHTMLHeader);
        html.fUseDesignFooter = utils->IsChecked(kTableDlgHTMLFooter);
        // Field and query exclude each other: each branch clears what belongs to the other source,
        // so no outdated text is stored beside the new type.
        if (utils->IsChecked(kTableDlgSourceQuery)) {
            html.fSourceType = 2;
            html.fQuery = TableDlgLiteral(utils->GetText(kTableDlgQuery));
            html.fField = PMString();
        } else if (utils->IsChecked(kTableDlgSourceField)) {
            html.fSourceType = 1;
            html.fField = TableDlgLiteral(utils->GetSelectedString(kTableDlgField));
            html.fQuery = PMString();
        } else {
            html.fSourceType = 0;
            html.fField = PMString();
            html.fQuery = PMString();
        }
        if (const int32 result = utils->GetSelectedIndex(kTableDlgResultType); result == 0 || result == 1)
            html.fResultType = result;
        // The fraction is cut off, not rounded: 2.9 becomes 2.
        html.fStartingColumn = static_cast<int32>(std::trunc(ToDouble(utils->GetValue(kTableDlgStartingColumn))));
    } else if (kind == ITBTablePopulationData::kSimpleTable) {
        if (const int32 expansion = utils->GetSelectedIndex(kTableDlgExpansion); expansion >= 0 && expansion <= 2)
            data->GetExpansion() = expansion;
    } else if (kind == ITBTablePopulationData::kTabularField) {
        ITBTablePopulationData::TabularFieldSettings& tabular = data->GetTabularFieldSettings();
        // Entry 0 and no selection both store an empty name, the counterpart of
        // InitializeDialogFields, which shows an empty or unknown name as entry 0.
        tabular.fFieldName = utils->GetSelectedIndex(kTableDlgTabularField) < 1
                                 ? PMString()
                                 : TableDlgLiteral(utils->GetSelectedString(kTableDlgTabularField));
        tabular.fUseDesignHeader = utils->IsChecked(kTableDlgTabularHeader);
        tabular.fUseDesignFooter = utils->IsChecked(kTableDlgTabularFooter);
        tabular.fVertical = utils->GetSelectedIndex(kTableDlgOrientation) == 0;
        if (const int32 entry = utils->GetSelectedIndex(kTableDlgStrategy); entry >= 0 && entry <= 3) {
            tabular.fUpdateStrategy = kTableDlgStrategies[entry];
            // The rule list is on show for entry 3 alone, so the other strategies leave the stored
            // rule name as it was.
            if (entry == 3) tabular.fRuleName = TableDlgLiteral(utils->GetSelectedString(kTableDlgRule));
        }
        tabular.fApplyFilter = utils->IsChecked(kTableDlgApplyFilter);
        tabular.fFilterValue = TableDlgLiteral(utils->GetText(kTableDlgFilterValue));
        tabular.fFilterColumn = static_cast<int32>(std::trunc(ToDouble(utils->GetValue(kTableDlgFilterColumn))));
    }
    // Label-only tables store the script label and skip Write, which the other kinds go through
    // once their settings are collected.
    if (kind == ITBTablePopulationData::kLabelOnly || kind < 0 || kind > 3) {
        data->SetScriptLabel(utils->GetText(kTableDlgScript));
        return;
    }
    PMString error;
    if (data->Write(error) != 0 && !error.IsEmpty()) CAlert::ErrorAlert(TableDlgLiteral(error));
}

WidgetID TBUITableDialogController::ValidateDialogFields(IActiveContext*)
{
    // Collecting first is needed because the check reads the working copy; without it the widths
    // from before the user's edits would be compared.
    CollectDialogFields();
    InterfacePtr<ITBTablePopulationData> data(QueryWorkingCopy());
    if (!data) return kInvalidWidgetID;
    const ITBTablePopulationData::TableSettings& general = data->GetTableSettings();
    // The tolerance lets widths through that differ by rounding alone. Minimum 50 and maximum 50
    // pass; 50 and 40 differ by 10, so the maximum field is returned. The check runs in fixed
    // width mode too.
    if (ToDouble(general.fMinWidth) - ToDouble(general.fMaxWidth) > 1e-8) return kTableDlgMaxWidth;
    return kInvalidWidgetID;
}

void TBUITableDialogController::ApplyDialogFields(IActiveContext*, const WidgetID&)
{
    CollectDialogFields();
    InterfacePtr<ITBTablePopulationData> data(QueryWorkingCopy());
    InterfacePtr<ITBTableAttrSuite> suite(TableDlgSuite());
    // If the selection can't take the settings, they stay in the working copy, which the next
    // opening resets.
    if (data && suite && suite->CanSetTablePopulationData()) suite->SetTablePopulationData(data);
}
