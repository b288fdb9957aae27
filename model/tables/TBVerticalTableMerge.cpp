#include "TBVerticalTableMerge.h"

#include "TBHTMLTable.h"
#include "ITBDebugUtils.h"
#include "ITBTableAttributeUtils.h"
#include "ITBTableUtils.h"
#include "ITBXMLAttribute.h"
#include "ITBXMLNode.h"
#include "ITBXMLParser.h"
#include "TBError.h"
#include "TBID.h"
#include "TBTableUtils.h"
#include "TBTemporaryTextModel.h"
#include "TBUntranslatable.h"
#include "TBXMLHelpers.h"

#include "commands/CmdUtils.h"
#include "commands/ErrorUtils.h"
#include "commands/ICommand.h"
#include "objectmodel/Boss.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "tables/ITableFrame.h"
#include "tables/ITableLayout.h"
#include "tables/ITableModel.h"
#include "tables/ITableSpans.h"
#include "tables/TableCommandUtils.h"
#include "text/IItemStrand.h"
#include "text/ITextModel.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

REGISTER_IMPLEMENTATION(TBVerticalTableMerge, kTBVerticalTableMergeImpl)

namespace {

// A layout that keeps changing after this many rounds is reported instead of merged forever.
constexpr int32 kMaxMergeRounds = 64;

// The merges' trace, written only while logging is on.
template <class... Arguments>
void LogMerge(const char* format, Arguments... arguments)
{
    Utils<ITBDebugUtils> debug;
    if (!debug || !debug->IsLogging()) return;
    // A text without arguments is written as it stands, never read as a format.
    if constexpr (sizeof...(Arguments) == 0)
        debug->SuperLog(ITBDebugUtils::kLogNormal, "%s", format);
    else
        debug->SuperLog(ITBDebugUtils::kLogNormal, format, arguments...);
}

bool16 CanMerge(ITableModel* table, const GridArea& area)
{
    InterfacePtr<ITableSpans> spans(table, IID_ITABLESPANS);
    return spans && area.GetRowCount() > 1 && spans->CanMerge(area) ? kTrue : kFalse;
}

// Merges the area and answers the rows it took away, numbered as before the merge.
K2Vector<int32> Merge(ITableModel* table, const GridArea& area, const GridArea& reported)
{
    K2Vector<int32> deleted;
    TBVerticalTableMerge::DetermineRowsThatWillBeDeletedByMerge(table, area, deleted);
    const int32 rowsBefore = table->GetTotalRows().count;
    InterfacePtr<ICommand> merge(TableCommandUtils::CreateMergeCellsCmd(::GetUIDRef(table), area));
    if (!merge) throw TBError(__FILE__, __LINE__);
    const ErrorCode result = CmdUtils::ProcessCommand(merge);
    if (result != kSuccess) {
        const PMString host = ErrorUtils::PMGetErrorString(result);
        ErrorUtils::PMSetGlobalErrorCode(kSuccess);
        throw TBError(kTBVerticalMergeFailedErr, TBTableUtils::GridAreaText(reported), host);
    }
    // Only rows the host really took away move the areas after this one.
    if (table->GetTotalRows().count == rowsBefore) deleted.clear();
    return deleted;
}

void AdjustFrom(K2Vector<GridArea>& areas, size_t index, const K2Vector<int32>& deleted)
{
    if (deleted.empty() || index >= areas.size()) return;
    TBVerticalTableMerge::AdjustRowRangesBasedOnDeletedRows(deleted, areas.data() + index, areas.data() + areas.size());
}

template <typename Body>
int32 Reported(PMString* error, Body body)
{
    try {
        body();
        return 0;
    } catch (const TBError& failure) {
        if (error) *error = failure.GetErrorText();
        return failure.GetErrorCode();
    } catch (...) {
        if (error) *error = PMString("0x53500kTBUnhandledExceptionStringKey");
        return kTBUnhandledExceptionErr;
    }
}

// The text frame showing the row, or an invalid UID when no frame does.
UID FrameOfRow(ITableLayout* layout, int32 row)
{
    for (const ITableLayout::Part& part : layout->GetParts())
        if (row >= part.fRows.start && row < part.fRows.End()) return part.fTextFrame;
    return kInvalidUID;
}

int32 EndOfFrameRows(ITableLayout* layout, UID frame, int32 fallback)
{
    for (const ITableLayout::Part& part : layout->GetParts())
        if (part.fTextFrame == frame) return part.fRows.End();
    return fallback;
}

// The body rows the n-th frame showing the table holds, as a row range; nil past the last.
std::optional<RowRange> BodyRowsShown(ITableModel* table, ITableLayout* layout, size_t frame)
{
    const RowRange body = table->GetBodyRows();
    const K2Vector<ITableLayout::Part> parts = layout->GetParts();
    if (frame >= parts.size()) return std::nullopt;
    const int32 start = std::max(parts[frame].fRows.start, body.start);
    const int32 end = std::min(parts[frame].fRows.End(), body.End());
    return RowRange(start, std::max(end - start, 0));
}

}  // namespace

void TBVerticalTableMerge::DetermineRowsThatWillBeDeletedByMerge(ITableModel* table, const GridArea& area,
                                                                 K2Vector<int32>& deleted)
{
    InterfacePtr<ITableSpans> spans(table, IID_ITABLESPANS);
    if (!spans) throw TBError(__FILE__, __LINE__);
    const int32 columns = table->GetTotalCols().count;
    const GridAddress anchor(area.Top(), area.Left());
    for (int32 r = area.Top(); r < area.Bottom(); ++r) {
        bool survives = false;
        for (int32 c = 0; c < columns && !survives; ++c) {
            const GridAddress cell(r, c);
            const bool inside = c >= area.Left() && c < area.Right();
            survives = cell == anchor || (!inside && spans->IsAnchor(cell));
        }
        if (!survives) deleted.push_back(r);
    }
}

void TBVerticalTableMerge::AdjustRowRangesBasedOnDeletedRows(const K2Vector<int32>& deleted, GridArea* first,
                                                             GridArea* last)
{
    if (!first || !last) throw TBError(__FILE__, __LINE__);
    for (auto d = deleted.rbegin(); d != deleted.rend(); ++d)
        for (GridArea* area = first; area != last; ++area) {
            if (*d < area->Top())
                *area = GridArea(area->Top() - 1, area->Left(), area->Bottom() - 1, area->Right());
            else if (*d < area->Bottom())
                *area = GridArea(area->Top(), area->Left(), area->Bottom() - 1, area->Right());
        }
}

int32 TBVerticalTableMerge::NormalVerticalMerge(ITableModel* table, K2Vector<GridArea>& areas, PMString* error) const
{
    return Reported(error, [&] {
        if (!table) throw TBError(__FILE__, __LINE__);
        Utils<ITBTableUtils> utils;
        int32 deepest = 0;
        bool graphic = false;
        for (size_t i = 0; i < areas.size(); ++i) {
            const GridArea area = areas[i];
            if (!CanMerge(table, area)) continue;
            TBTableUtils::PrepareAreaForMerge(table, area);
            const K2Vector<int32> deleted = Merge(table, area, area);
            AdjustFrom(areas, i, deleted);
            const GridAddress anchor(areas[i].Top(), areas[i].Left());
            if (utils && utils->ContainsGraphicCell(table, anchor)) {
                deepest = std::max(deepest, areas[i].Bottom());
                graphic = true;
            }
        }
        // The pictures are fitted to the merged cells as they are laid out now.
        if (!graphic) return;
        InterfacePtr<ITableLayout> layout(table, IID_ITABLELAYOUT);
        if (!layout) throw TBError(__FILE__, __LINE__);
        TBTableUtils::RecomposeThruRow(table, deepest);
        if (utils)
            for (const GridArea& area : areas)
                utils->ReapplyPictureOptionsToGraphicCell(table, GridAddress(area.Top(), area.Left()));
    });
}

bool16 TBVerticalTableMerge::SpecialVerticalTableMerge_AnyColumnsExcluded(ITableModel* table, const GridArea& area)
{
    if (!table || table->GetTotalRows().count < 1) return kFalse;
    int32 start = 0;
    int32 length = 0;
    if (!TBTableUtils::GetCellTextModelStartAndLength(table, GridAddress(0, area.Left()), start, length))
        return kFalse;
    PMString text = TBHTMLTable::GetCellText(table, GridAddress(0, area.Left()));
    text.StripWhiteSpace(PMString::kLeadingAndTrailingWhiteSpace);
    return text == PMString("keepmergedcellstogether") ? kTrue : kFalse;
}

void TBVerticalTableMerge::GetSpecialMergeGroupColumns(ITableModel* table, K2Vector<int32>& columns)
{
    PMString label = TBTableUtils::GetTablesScriptLabel(table);
    label.StripWhiteSpace(PMString::kLeadingAndTrailingWhiteSpace);
    if (!label.Contains(PMString("<tbscript>"))) return;
    PMString reason;
    InterfacePtr<ITBXMLParser> parser = ParseLabelXML(label, reason);
    if (!parser) throw reason.IsEmpty() ? TBError(__FILE__, __LINE__) : TBError(kTBTableLabelParseErr, reason);
    ITBXMLNode* root = parser->GetRootNode();
    ITBXMLNode* script = root ? root->GetUniqueChildNode(Untranslatable("tbscript"), kFalse) : nullptr;
    if (!script) return;
    for (int32 g = 0; g < script->NoOfChildren(); ++g) {
        ITBXMLNode* grouping = script->GetNthChild(g);
        if (!grouping || grouping->GetName() != PMString("grouping")) continue;
        for (int32 c = 0; c < grouping->NoOfChildren(); ++c) {
            ITBXMLNode* column = grouping->GetNthChild(c);
            if (!column || column->GetName() != PMString("column")) continue;
            PMString number;
            if (!column->GetAttributeValueByName(Untranslatable("number"), number))
                throw TBError(kTBUnhandledExceptionErr, Untranslatable("a grouping column without \"number\""));
            columns.push_back(number.GetAsNumber() - 1);
        }
        std::sort(columns.begin(), columns.end());
    }
}

void TBVerticalTableMerge::MergesToTheRightCantBeDeeperThanThoseToTheLeft(const K2Vector<GridArea>& input,
                                                                          K2Vector<GridArea>& output,
                                                                          const K2Vector<int32>& groupColumns)
{
    K2Vector<GridArea> sorted(input);
    std::sort(sorted.begin(), sorted.end(), [](const GridArea& a, const GridArea& b) {
        return a.Left() != b.Left() ? a.Left() < b.Left() : a.Top() < b.Top();
    });
    const auto constrains = [&](const GridArea& p) {
        return groupColumns.empty() ||
               std::find(groupColumns.begin(), groupColumns.end(), p.Left()) != groupColumns.end();
    };
    for (size_t i = 0; i < sorted.size(); ++i) {
        GridArea a = sorted[i];
        if (i == 0) {
            output.push_back(a);
            continue;
        }
        // The nearest area of a column further left.
        size_t restart = i;
        while (restart > 0 && sorted[restart - 1].Left() == a.Left()) --restart;
        if (restart == 0) {
            output.push_back(a);
            continue;
        }
        bool placed = false;
        for (size_t p = restart; p > 0 && !placed;) {
            const GridArea& left = sorted[p - 1];
            if (!constrains(left) || a.Top() < left.Top() || a.Top() >= left.Bottom()) {
                --p;
                continue;
            }
            if (a.Bottom() <= left.Bottom()) {
                output.push_back(a);
                placed = true;
            } else {
                output.push_back(GridArea(a.Top(), a.Left(), left.Bottom(), a.Right()));
                a = GridArea(left.Bottom(), a.Left(), a.Bottom(), a.Right());
                p = restart;
            }
        }
        if (!placed) output.push_back(a);
    }
    std::sort(output.begin(), output.end(), [](const GridArea& a, const GridArea& b) {
        return a.Top() != b.Top() ? a.Top() < b.Top() : a.Left() < b.Left();
    });
}

void TBVerticalTableMerge::PreProcessUnrestrictedMerges(ITableModel* table, K2Vector<GridArea>& work)
{
    Utils<ITBTableUtils> utils;
    K2Vector<GridArea> kept;
    for (size_t i = 0; i < work.size(); ++i) {
        if (!SpecialVerticalTableMerge_AnyColumnsExcluded(table, work[i])) {
            kept.push_back(work[i]);
            continue;
        }
        if (!CanMerge(table, work[i])) continue;
        TBTableUtils::PrepareAreaForMerge(table, work[i]);
        const K2Vector<int32> deleted = Merge(table, work[i], work[i]);
        if (utils) utils->ReapplyPictureOptionsToGraphicCell(table, GridAddress(work[i].Top(), work[i].Left()));
        AdjustFrom(work, i, deleted);
        // Areas kept before this one lie above it or beside it and keep their rows.
    }
    work = kept;
}

int32 TBVerticalTableMerge::SpecialVerticalTableMerge(ITableModel* table, const K2Vector<GridArea>& areas,
                                                      bool16 groupColumnsOnly, PMString* error) const
{
    return Reported(error, [&] {
        if (!table) throw TBError(__FILE__, __LINE__);
        K2Vector<GridArea> work;
        if (groupColumnsOnly) {
            K2Vector<int32> groupColumns;
            GetSpecialMergeGroupColumns(table, groupColumns);
            MergesToTheRightCantBeDeeperThanThoseToTheLeft(areas, work, groupColumns);
        } else {
            work = areas;
        }
        PreProcessUnrestrictedMerges(table, work);
        InterfacePtr<ITextModel> story(TBTableUtils::QueryTextModel(table));
        InterfacePtr<ITableLayout> layout(table, IID_ITABLELAYOUT);
        InterfacePtr<ITableSpans> spans(table, IID_ITABLESPANS);
        if (!story || !layout || !spans) throw TBError(__FILE__, __LINE__);

        // Every area's content is saved, and the area emptied, before anything merges.
        std::vector<std::unique_ptr<TBTemporaryTextModel>> saved;
        for (const GridArea& area : work) {
            if (area.GetRowCount() < 2) continue;
            const GridAddress anchor(area.Top(), area.Left());
            int32 row = area.Top() + spans->GetCellArea(anchor).GetRowCount();
            if (row >= area.Bottom()) row = area.Top();
            int32 start = 0;
            int32 length = 0;
            if (!TBTableUtils::GetCellTextModelStartAndLength(table, GridAddress(row, area.Left()), start, length))
                throw TBError(__FILE__, __LINE__);
            auto content = std::make_unique<TBTemporaryTextModel>(::GetDataBase(table));
            if (length > 1) content->CopyInto(story, start, length - 1);
            saved.push_back(std::move(content));
            // An area the host will not merge keeps its texts.
            if (CanMerge(table, area)) TBTableUtils::PrepareAreaForMerge(table, area);
        }

        size_t content = 0;
        for (size_t i = 0; i < work.size(); ++i) {
            if (work[i].GetRowCount() < 2) continue;
            UID remembered = kInvalidUID;
            bool haveFrame = false;
            int32 steps = 0;
            for (int32 r = work[i].Top(); r < work[i].Bottom();) {
                if (++steps > kMaxMergeRounds * 1024) throw TBError(__FILE__, __LINE__);
                // Every merge so far may have moved rows to other frames.
                TBTableUtils::RecomposeThruRow(table, work[i].Bottom() - 1);
                const UID frame = FrameOfRow(layout, r);
                if (!haveFrame) {
                    remembered = frame;
                    haveFrame = true;
                    ++r;
                    continue;
                }
                if (frame == remembered) {
                    ++r;
                    continue;
                }
                // The area crosses into the next frame at r: merge what the first one shows.
                const GridArea whole = work[i];
                GridArea part(whole.Top(), whole.Left(), std::min(EndOfFrameRows(layout, remembered, r), r),
                              whole.Right());
                K2Vector<int32> deleted;
                if (CanMerge(table, part)) {
                    LogMerge("TBVerticalTableMerge::SpecialVerticalTableMerge merging (%ld,%ld)\n",
                             static_cast<long>(part.Top()), static_cast<long>(part.Bottom()));
                    deleted = Merge(table, part, whole);
                }
                work[i] = GridArea(part.Bottom(), whole.Left(), whole.Bottom(), whole.Right());
                AdjustFrom(work, i, deleted);
                if (work[i].GetRowCount() > 0 && content < saved.size()) {
                    int32 start = 0;
                    int32 length = 0;
                    if (!TBTableUtils::GetCellTextModelStartAndLength(
                            table, GridAddress(work[i].Top(), work[i].Left()), start, length))
                        throw TBError(__FILE__, __LINE__);
                    saved[content]->CopyOut(story, start);
                }
                r = work[i].Top();
                haveFrame = false;
            }
            if (work[i].GetRowCount() > 0 && CanMerge(table, work[i])) {
                LogMerge("TBVerticalTableMerge::SpecialVerticalTableMerge merging2 (%ld,%ld)\n",
                         static_cast<long>(work[i].Top()), static_cast<long>(work[i].Bottom()));
                const K2Vector<int32> deleted = Merge(table, work[i], work[i]);
                AdjustFrom(work, i, deleted);
                work[i] = GridArea(work[i].Bottom(), work[i].Left(), work[i].Bottom(), work[i].Right());
            }
            ++content;
        }
        LogMerge("TBVerticalTableMerge::SpecialVerticalTableMerge RecomposeThruModelRow(%ld)\n",
                 static_cast<long>(table->GetTotalRows().End() - 1));
        TBTableUtils::RecomposeThruRow(table, table->GetTotalRows().End() - 1);
    });
}

TBError TBVerticalTableMerge::DoPageContrainedVerticalTableMergeForStory(const UIDRef& storyRef,
                                                                         const RangeData& range) const
{
    try {
        LogMerge("DoPageContrainedVerticalTableMergeForStory in - text range (%ld, %ld)\n",
                 static_cast<long>(range.Start()), static_cast<long>(range.Length()));
        InterfacePtr<ITextModel> story(storyRef, IID_ITEXTMODEL);
        if (!story) throw TBError(__FILE__, __LINE__);
        InterfacePtr<IItemStrand> items(static_cast<IItemStrand*>(story->QueryStrand(kOwnedItemStrandBoss, IID_IITEMSTRAND)));
        if (!items) throw TBError(__FILE__, __LINE__);
        IDataBase* db = storyRef.GetDataBase();
        OwnedItemDataList owned;
        items->CollectOwnedItems(range.Start(), range.Length(), &owned);
        Utils<ITBTableAttributeUtils> attributes;
        for (const OwnedItemData& item : owned) {
            InterfacePtr<ITableFrame> frame(db, item.fUID, IID_ITABLEFRAME);
            if (!frame) continue;
            InterfacePtr<ITableModel> table(frame->QueryModel());
            InterfacePtr<ITableLayout> layout(table, IID_ITABLELAYOUT);
            if (!table || !layout || !attributes) throw TBError(__FILE__, __LINE__);
            // Each frame showing part of the table is taken as its own table frame.
            for (size_t part = 0; BodyRowsShown(table, layout, part); ++part) {
                bool again = true;
                for (int32 round = 0; again; ++round) {
                    if (round == kMaxMergeRounds)
                        return TBError(kTBMessageErr,
                                       Untranslatable("The merged cells of a table did not settle within its frames"));
                    const int32 bodyRows = table->GetBodyRows().count;
                    RowRange rows = *BodyRowsShown(table, layout, part);
                    const int32 shown = rows.count;
                    LogMerge("DoPageContrainedVerticalTableMergeForStory rowRange = start:%ld, count:%ld\n",
                             static_cast<long>(rows.start), static_cast<long>(rows.count));
                    K2Vector<GridArea> areas;
                    if (shown > 0) attributes->GetMergeVerticalGridAreas(table, rows, areas, nullptr);
                    if (areas.empty()) LogMerge("DoPageContrainedVerticalTableMergeForStory No merge areas!\n");
                    if (!areas.empty()) {
                        PMString message;
                        if (SpecialVerticalTableMerge(table, areas, kTrue, &message) != 0)
                            return TBError(kTBMessageErr, message);
                    }
                    TBTableUtils::RecomposeThruRow(table, table->GetBodyRows().count);
                    const std::optional<RowRange> now = BodyRowsShown(table, layout, part);
                    again = table->GetBodyRows().count != bodyRows || (now && now->count > shown);
                    LogMerge("DoPageContrainedVerticalTableMergeForStory needToDoItAgain == %s\n",
                             again ? "kTrue" : "kFalse");
                }
            }
        }
        LogMerge("DoPageContrainedVerticalTableMergeForStory out\n");
        return TBError(0);
    } catch (const TBError& failure) {
        return failure;
    }
}
