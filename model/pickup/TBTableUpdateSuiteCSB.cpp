/*
 * Carries out the update operations on the cells of a table selection. QueryTableModel supplies
 * the table and the selected area, and WalkCell leads a tag processor through the text of a cell.
 * Processors collect during the walk and act afterwards, so a walk has to come before
 * ApplyPaginationRules, DownloadImages or UpdateFields. Update tries the larger units first: the
 * story's rule set, then the rule around the frame that shows the table, then the fields in the
 * selected cells. The methods store nothing in the suite; the selection is read again whenever an
 * operation needs it.
 */
#include "TBTableUpdateSuiteCSB.h"

#include "ITBCellSelectionPickup.h"
#include "ITBDSV.h"
#include "ITBFormattingRulesMgr.h"
#include "ITBFormattingRulesUtils.h"
#include "ITBProductGroupWrapper.h"
#include "ITBProductGroupWrapperFactory.h"
#include "ITBRecordSetsPersistData.h"
#include "ITBRuleFacade.h"
#include "ITBRuleSetFacade.h"
#include "ITBTablePopulationData.h"
#include "ITBTableUtils.h"
#include "ITBUtils.h"
#include "TBError.h"
#include "TBPreUpdateTagProcessor.h"
#include "TBRefCountedPtr.h"
#include "TBTextUtils.h"
#include "TBUpdateDocumentStats.h"
#include "TBUpdateDocumentTagProcessor.h"
#include "TBUpdateListFromDocumentTagProcessor.h"
#include "TBUpdateRelatedFieldsTagProcessor.h"

#include "base/RangeData.h"
#include "database/IDataBase.h"
#include "layout/IFrameList.h"
#include "layout/IHierarchy.h"
#include "layout/IMultiColumnTextFrame.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/Boss.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"
#include "objectmodel/Utils.h"
#include "tables/ITableModel.h"
#include "tables/ITableSpans.h"
#include "tables/ITableTarget.h"
#include "text/ITextModel.h"
#include "user/CAlert.h"

#include <memory>
#include <optional>

namespace {

constexpr int32 kCellWalk = TBTextUtils::eAllButTablesInsideFields;

// Walks the processor over the cell's text; false when it cannot be located.
bool16 WalkCell(ITextModel* story, ITableModel* table, const GridAddress& cell, ITBTagProcessor* processor)
{
    int32 start = 0, length = 0;
    if (!TBTextUtils::GetTableCellStartLength(cell, table, start, length)) return kFalse;
    // The processed range includes its last position, hence the minus one: a cell starting at 200
    // with length 12 is walked from 200 to 211.
    TBTextUtils::ProcessTextModelRange(story, start, start + length - 1, processor, kCellWalk);
    return kTrue;
}

// A merged cell keeps its text at its top left address, so an address inside the merged area is
// turned into that one. With columns 2 and 3 of row 1 merged, (1, 3) gives (1, 2). Without a spans
// interface the address comes back unchanged.
GridAddress AnchorOf(ITableModel* table, const GridAddress& cell)
{
    InterfacePtr<ITableSpans> spans(table, IID_ITABLESPANS);
    return spans ? spans->GetCellArea(cell).GetTopLeft() : cell;
}

// The frame (column) that shows the table's anchor position.
IHierarchy* QueryAnchorFrame(ITextModel* story, int32 anchor)
{
    InterfacePtr<IFrameList> frames(story->QueryFrameList());
    if (!frames) return nullptr;
    IDataBase* db = story->GetUIDRef().GetDataBase();
    for (int32 i = 0; i < frames->GetFrameCount(); ++i) {
        InterfacePtr<IMultiColumnTextFrame> frame(db, frames->GetNthFrameUID(i), IID_IMULTICOLUMNTEXTFRAME);
        // A frame holds the positions from its start up to, but not including, start plus span.
        // With start 100 and span 50 it owns 100 to 149; anchor 150 belongs to the frame that
        // follows.
        if (frame && frame->GetTextStart() <= anchor && anchor < frame->GetTextStart() + frame->GetTextSpan()) {
            InterfacePtr<IHierarchy> column(frame, IID_IHIERARCHY);
            // forget passes the reference on to the caller, who must release it. Returning the
            // bare pointer would let column drop the reference at the end of the scope.
            return column.forget();
        }
    }
    return nullptr;
}

void ShowError(const PMString& text)
{
    // A failure without text stays silent instead of raising an empty alert; the caller still gets
    // its error code.
    if (!text.IsEmpty()) CAlert::ErrorAlert(text);
}

}  // namespace

// The caller owns the returned reference. Null covers both a missing table target and an empty
// area, so callers need only this one test, and area may be used only when the result is not null.
ITableModel* TBTableUpdateSuiteCSB::QueryTableModel(GridArea& area) const
{
    InterfacePtr<ITableTarget> target(this, IID_ITABLETARGET);
    if (!target) return nullptr;
    area = target->GetRange();
    if (area.IsEmpty()) return nullptr;
    return target->QueryModel();
}

bool16 TBTableUpdateSuiteCSB::CanUpdate() const
{
    GridArea area;
    InterfacePtr<ITableModel> table(QueryTableModel(area));
    return table ? kTrue : kFalse;
}

// Stops at the first cell whose text cannot be located. The cells before it have been walked by
// then, so on kFailure the processor may hold part of the selection.
ErrorCode TBTableUpdateSuiteCSB::ProcessSelection(ITBTagProcessor* processor) const
{
    GridArea area;
    InterfacePtr<ITableModel> table(QueryTableModel(area));
    InterfacePtr<ITextModel> story(table ? TBTextUtils::QueryTextModelForTableModel(table) : nullptr);
    if (!story) return kFailure;
    for (const GridAddress& cell : table->GetCellsInArea(area))
        if (!WalkCell(story, table, cell, processor)) return kFailure;
    return kSuccess;
}

// A story may offer the rule set facade without having a rule set applied; the empty applied rule
// set tells the two apart.
bool16 TBTableUpdateSuiteCSB::InRuleSet() const
{
    GridArea area;
    InterfacePtr<ITableModel> table(QueryTableModel(area));
    InterfacePtr<ITextModel> story(table ? Utils<ITBTableUtils>()->QueryTextModel(table) : nullptr);
    InterfacePtr<ITBRuleSetFacade> ruleSet(story, IID_ITBRULESETFACADE);
    return ruleSet && !ruleSet->GetAppliedRuleSet().empty() ? kTrue : kFalse;
}

// Places the rule set again over a text range. The range starts as the one character that anchors
// the table, and grows to the surrounding rule when the table lies in one. An anchor at 40 gives
// the range 40 to 41; a rule found at 12 with span 30 gives 12 to 42.
ErrorCode TBTableUpdateSuiteCSB::Update_RuleSet() const
{
    GridArea area;
    InterfacePtr<ITableModel> table(QueryTableModel(area));
    Utils<ITBTableUtils> tables;
    InterfacePtr<ITextModel> story(table && tables ? tables->QueryTextModel(table) : nullptr);
    if (!story || !InterfacePtr<ITBRuleSetFacade>(story, IID_ITBRULESETFACADE)) return kFailure;
    int32 start = tables->GetAnchorIndex(table);
    int32 span = 1;
    if (start < 0) return kFailure;
    // The rule around the table, when the table lies in a formatting rule placed in text.
    Utils<ITBFormattingRulesUtils> rules;
    if (rules) {
        // The query works on copies, so a lookup that finds no outer rule leaves the anchor range
        // as it was.
        int32 ruleStart = start, ruleSpan = span;
        if (InterfacePtr<ITextModel> outer(rules->QueryRuleTextRange(story, ruleStart, ruleSpan)); outer) {
            story = outer;
            start = ruleStart;
            span = ruleSpan;
        }
    }
    // Asked for again because story may now be the outer one, whose rule set is the one that
    // matters. The earlier check looked at the table's own story.
    InterfacePtr<ITBRuleSetFacade> ruleSet(story, IID_ITBRULESETFACADE);
    if (!ruleSet || ruleSet->GetAppliedRuleSet().empty()) return kFailure;
    RangeData range(start, start + span);
    // Its answer is the update's: a rule set that could not be placed again changed nothing.
    return ruleSet->ReApplyRuleSet(nullptr, &range, nullptr);
}

// Goes from the table to its anchor position, from there to the frame showing it, and from the
// frame to the item holding the rule. An item found without an applied rule counts as no rule, so
// Update then leaves the rules manager out.
UIDRef TBTableUpdateSuiteCSB::GetRuleSplineForSelection() const
{
    GridArea area;
    InterfacePtr<ITableModel> table(QueryTableModel(area));
    InterfacePtr<ITextModel> story(table ? TBTextUtils::QueryTextModelForTableModel(table) : nullptr);
    Utils<ITBTableUtils> tables;
    if (!story || !tables) return UIDRef::gNull;
    InterfacePtr<IHierarchy> column(QueryAnchorFrame(story, tables->GetAnchorIndex(table)));
    Utils<ITBFormattingRulesUtils> rules;
    if (!column || !rules) return UIDRef::gNull;
    const UIDRef holder = rules->FindRuleSpline(column);
    InterfacePtr<ITBRuleFacade> facade(holder, IID_ITBRULEFACADE);
    return facade && facade->HasAppliedRule() ? holder : UIDRef::gNull;
}

// A table in a rule set story ends in Update_RuleSet: the field walk, the pagination rules and the
// summary belong to the other path. An error from the rules manager also returns before the fields
// are touched.
ErrorCode TBTableUpdateSuiteCSB::Update(const K2Vector<PMString>& fieldNames,
                                        eApplyPaginationRulesPrefs paginationRules,
                                        eApplyFormattingRulesPrefs formattingRules, bool16 showSummary) const
{
    if (formattingRules == kApplyFormattingRules && InRuleSet()) return Update_RuleSet();
    // The statistics exist only when a summary is wanted; otherwise the processor and the rules
    // manager receive a null pointer.
    std::optional<TBUpdateDocumentStats> stats;
    if (showSummary) stats.emplace();
    TBUpdateDocumentStats* counted = stats ? &*stats : nullptr;
    TBUpdateDocumentTagProcessor processor(fieldNames, counted);

    // For any other formatting preference the reference stays gNull, and the rules manager is not
    // asked.
    const UIDRef rule = formattingRules == kApplyFormattingRules ? GetRuleSplineForSelection() : UIDRef::gNull;
    if (IDataBase* db = rule.GetDataBase()) {
        InterfacePtr<ITBFormattingRulesMgr> manager(db, db->GetRootUID(), IID_ITBFORMATTINGRULESMGR);
        if (!manager) return kFailure;
        UIDList rules(rule);
        bool16 handled = kFalse;
        PMString error;
        if (const ErrorCode result = manager->UpdatePageItemIfNecesary(rules, handled, error, counted);
            result != kSuccess) {
            ShowError(error);
            return result;
        }
    }
    // At most one of the two flags is set, since they test the same preference for different
    // values. With neither value both are false and the pagination step below is skipped.
    processor.SetWantToApplyPaginationRules(paginationRules == kApplyPaginationRules ? kTrue : kFalse);
    processor.SetForceApplyPaginationRules(paginationRules == kForceApplyPaginationRules ? kTrue : kFalse);
    ProcessSelection(&processor);
    // Pagination waits until the walk is over, so it runs once for the whole selection and not
    // cell by cell.
    if (processor.GetWantToApplyPaginationRules() || processor.GetForceApplyPaginationRules())
        processor.ApplyPaginationRules();
    if (stats) CAlert::InformationAlert(stats->GetDocumentMessage());
    return kSuccess;
}

ErrorCode TBTableUpdateSuiteCSB::UpdatePanel(K2Vector<PMString>& fieldNames) const
{
    TBUpdateListFromDocumentTagProcessor processor(fieldNames);
    return ProcessSelection(&processor);
}

ErrorCode TBTableUpdateSuiteCSB::DownloadImages(int16 flag) const
{
    TBPreUpdateTagProcessor collector;
    // A failed walk returns before any download starts, so images are not fetched for half a
    // selection.
    if (const ErrorCode result = ProcessSelection(&collector); result != kSuccess) return result;
    collector.DownloadImages(flag);
    return kSuccess;
}

ErrorCode TBTableUpdateSuiteCSB::DoVessamarkPriceUpdate() const
{
    return DoSmartPickup();
}

// Tries every address of the selection as a possible key cell. The first failure ends the run, and
// products handled before it keep their updated fields, because ProcessTableCell updates at its
// end.
ErrorCode TBTableUpdateSuiteCSB::DoSmartPickup() const
{
    GridArea area;
    InterfacePtr<ITableModel> table(QueryTableModel(area));
    if (!table) return kFailure;
    // Bottom and Right lie one past the selection: with Top 2 and Bottom 5 the rows are 2, 3 and
    // 4.
    for (int32 row = area.Top(); row < area.Bottom(); ++row)
        for (int32 column = area.Left(); column < area.Right(); ++column)
            if (const ErrorCode result = ProcessTableCell(table, area, GridAddress(row, column)); result != kSuccess)
                return result;
    return kSuccess;
}

ErrorCode TBTableUpdateSuiteCSB::ProcessTableCell(ITableModel* table, const GridArea& area,
                                                  const GridAddress& cell) const
{
    InterfacePtr<ITextModel> story(TBTextUtils::QueryTextModelForTableModel(table));
    // An address the table does not accept is passed over with kSuccess, so that DoSmartPickup
    // goes on with the next one.
    if (!table->IsValidGridAddress(cell) || !story) return kSuccess;
    TBUpdateRelatedFieldsTagProcessor key;
    // A cell without a key is ordinary and needs no update of its own; its fields are taken in
    // when the key cell of its row or column is handled.
    if (!WalkCell(story, table, cell, &key) || !key.FoundKey()) return kSuccess;
    // The product's other cells: its row, then its column. A cell with a key of its own
    // belongs to another product.
    const auto ingest = [&](const GridAddress& other) {
        if (other == cell) return kTrue;
        TBUpdateRelatedFieldsTagProcessor related;
        // An address covered by a merged cell is read at that cell's top left. If it is covered by
        // the key cell itself, the walk finds the key again and the result is not ingested.
        if (!WalkCell(story, table, AnchorOf(table, other), &related)) return kFalse;
        if (!related.FoundKey()) key.Ingest(related);
        return kTrue;
    };
    // The loops stay inside the selection, so fields outside it take no part. For a key at (3, 1),
    // with rows 2 to 4 and columns 1 to 3 selected, the cells read are (3, 2) and (3, 3), then (2,
    // 1) and (4, 1).
    for (int32 column = area.Left(); column < area.Right(); ++column)
        if (!ingest(GridAddress(cell.Row(), column))) return kFailure;
    for (int32 row = area.Top(); row < area.Bottom(); ++row)
        if (!ingest(GridAddress(row, cell.Col()))) return kFailure;
    // Has to follow both loops, since the key must have taken in the related fields from the row
    // and the column first.
    key.UpdateFields();
    return kSuccess;
}

IHierarchy* TBTableUpdateSuiteCSB::QueryOwnerRule(IHierarchy* item)
{
    InterfacePtr<IHierarchy> current(item, IID_IHIERARCHY);
    while (current) {
        InterfacePtr<ITBRecordSetsPersistData> sets(current, IID_ITBRECORDSETSPERSISTDATA);
        // The item itself is tested before its parents. Having the interface is not enough: an
        // item without stored data is passed by and the climb goes on.
        if (sets && sets->HasRecordSetsData()) return current.forget();
        current = InterfacePtr<IHierarchy>(current->QueryParent());
    }
    return nullptr;
}

ErrorCode TBTableUpdateSuiteCSB::DoTorvickPickup(const PMString& firstLanguage, const PMString& secondLanguage) const
{
    GridArea area;
    InterfacePtr<ITableModel> table(QueryTableModel(area));
    InterfacePtr<ITextModel> story(table ? Utils<ITBTableUtils>()->QueryTextModel(table) : nullptr);
    InterfacePtr<IFrameList> frames(story ? story->QueryFrameList() : nullptr);
    if (!frames || frames->GetFrameCount() == 0) return kFailure;
    // The story's first frame stands for the whole table when looking for the owner, whichever
    // cells are selected.
    InterfacePtr<IHierarchy> first(story->GetUIDRef().GetDataBase(), frames->GetNthFrameUID(0), IID_IHIERARCHY);
    if (!first) return kFailure;
    InterfacePtr<IHierarchy> owner(QueryOwnerRule(first));
    if (!owner) return kFailure;
    // The features come from the records the rule box was placed from: without them the
    // table would be translated against nothing and its values emptied.
    InterfacePtr<ITBRecordSetsPersistData> stored(owner, IID_ITBRECORDSETSPERSISTDATA);
    Utils<ITBUtils> utils;
    TBError failure(0);
    InterfacePtr<ITBDSV> view(utils ? utils->QueryNonPersistentDSV(::GetUIDRef(owner.get()), failure, stored.get())
                                    : nullptr);
    InterfacePtr<ITBProductGroupWrapperFactory> factory(view, IID_ITBPRODUCTGROUPWRAPPERFACTORY);
    TBRefCountedPtr<ITBProductGroupWrapper> records(factory ? factory->QueryWrapperForAll() : nullptr, kFalse);
    // A null here also covers a missing utility, view or factory, as each of those steps passes
    // null on to the next.
    if (!records || records->TotalLength() == 0) {
        // The view's own error text is preferred, but only when the view could not be made and
        // gave one. A view without records leads to the general message.
        ShowError(!view && !failure.GetErrorText().IsEmpty() ? failure.GetErrorText()
                                                             : PMString("0x53500kTBTableUpdateNoRecordsKey"));
        return kFailure;
    }
    InterfacePtr<ITBTablePopulationData> population(
        static_cast<ITBTablePopulationData*>(CreateObject(kTBTablePopulationDataBoss, IID_ITBTABLEPOPULATIONDATA)));
    if (!population) return kFailure;
    // A TBError ends here as an alert and kFailure, so it does not travel on into the caller of
    // the suite.
    try {
        if (!population->UpdateTORVICK(firstLanguage, secondLanguage, table, records.get())) return kFailure;
    } catch (const TBError& error) {
        ShowError(error.GetErrorText());
        return kFailure;
    }
    return kSuccess;
}

ErrorCode TBTableUpdateSuiteCSB::DoCellSelectionPickup(ITBProject* project, const PMString& fieldNames,
                                                       const PMString& lookupFieldName, bool16 deleteSurroundingText,
                                                       const PMString& prefix, const PMString& suffix,
                                                       eCellSelectionAffectType mode) const
{
    InterfacePtr<ITBCellSelectionPickup> pickup(
        static_cast<ITBCellSelectionPickup*>(CreateObject(kTBCellSelectionPickupBoss, IID_ITBCELLSELECTIONPICKUP)));
    if (!pickup) return kFailure;
    GridArea area;
    InterfacePtr<ITableModel> table(QueryTableModel(area));
    // Checked before the pickup starts, because area holds a usable selection only when a table
    // came back.
    if (!table) return kFailure;
    try {
        pickup->Pickup(lookupFieldName, fieldNames, deleteSurroundingText, prefix, suffix, table, area, project, mode,
                       kTrue, nullptr, kFalse);
    } catch (const TBError& error) {
        ShowError(error.GetErrorText());
        return kFailure;
    }
    return kSuccess;
}

REGISTER_IMPLEMENTATION(TBTableUpdateSuiteCSB, kTBTableUpdateSuiteCSBImpl)
