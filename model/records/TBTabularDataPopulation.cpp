// TBTabularData's population of host tables: data rows to table rows (sections growing to
// the data's), or data rows to table columns, each cell's content between field markers of
// the table's field, with its command as marker data and its placement counted.

#include "TBTabularData.h"
#include "ITBClassFactory.h"
#include "ITBDocumentRuns.h"
#include "ITBProductGroupWrapper.h"

#include "ITBCellFormattingOptions.h"
#include "ITBCommands.h"
#include "ITBField.h"
#include "ITBProductStyle.h"
#include "ITBProject.h"
#include "ITBRecord.h"
#include "ITBTableAttributeUtils.h"
#include "ITBTablePopulationData.h"
#include "ITBTableUtils.h"
#include "ITBTagBoundsAttrData.h"
#include "ITBTagProcessorFactory.h"
#include "ITBTextCommandHooks.h"
#include "ITBTextMarkers.h"
#include "ITBTextStyler.h"
#include "ITBTextUtils.h"
#include "ITBUtils.h"
#include "TBFieldContentContext.h"
#include "TBID.h"
#include "TBProjectProductFieldString.h"
#include "TBRefCountedPtr.h"
#include "TBError.h"
#include "TBRuleFieldData.h"

#include "base/RangeData.h"
#include "commands/CmdUtils.h"
#include "commands/ErrorUtils.h"
#include "commands/IAbortableCmdSeq.h"
#include "commands/ICommand.h"
#include "database/IDataBase.h"
#include "layout/AncestorWalk.h"
#include "layout/IFrameList.h"
#include "layout/IFrameListCompanion.h"
#include "layout/IGeometry.h"
#include "layout/IGraphicFrameData.h"
#include "layout/IHierarchy.h"
#include "objectmodel/Boss.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"
#include "objectmodel/Utils.h"
#include "scripting/IScriptLabel.h"
#include "tables/ITableLayout.h"
#include "tables/ITableModel.h"
#include "tables/ITableSpans.h"
#include "tables/TableAnchorUtils.h"
#include "tables/TableCommandUtils.h"
#include "tables/TableStyleUtils.h"
#include "tables/TableUtils.h"
#include "text/IStyleGroupManager.h"
#include "text/ITextModel.h"
#include "text/ITextModelCmds.h"
#include "text/StyleUtils.h"
#include "text/TextRange.h"

#include <boost/make_shared.hpp>

#include <algorithm>
#include <memory>

namespace {

using ICell = ITBTabularData::ICell;

constexpr textchar kMarkerChar = 0xFEFF;

ErrorCode Process(ICommand* command)
{
    InterfacePtr<ICommand> held(command);
    if (!held) return kFailure;
    return CmdUtils::ProcessCommand(held);
}

// Deletes [start, start + length) of the story; nothing for an empty range.
// The sides of a one-cell area that a stroke of an edge key goes to. For one cell the
// interior lines are nothing, so the weight's and the tint's masks name the same edges.
int32 StrokeSides(int32 key)
{
    static constexpr int32 kSides[] = {
        Tables::eLeftSide | Tables::eInteriorCols, Tables::eRightSide | Tables::eInteriorCols,
        Tables::eTopSide | Tables::eInteriorRows, Tables::eBottomSide | Tables::eInteriorRows, Tables::eAllSides};
    return kSides[key];
}

int32 TintSides(int32 key)
{
    static constexpr int32 kSides[] = {Tables::eLeftSide, Tables::eRightSide, Tables::eTopSide, Tables::eBottomSide,
                                       Tables::eAllSides};
    return kSides[key];
}

bool16 DeleteText(ITextModel* story, int32 start, int32 length)
{
    if (length <= 0) return kTrue;
    InterfacePtr<ITextModelCmds> commands(story, IID_ITEXTMODELCMDS);
    return commands && Process(commands->DeleteCmd(start, length)) == kSuccess ? kTrue : kFalse;
}

// Empties the cell text [start, start + length) but for the characters that carry the cell's
// table options, so that they outlive a repopulation; answers where new content goes: after
// the attribute character at the cell's start, when there is one.
int32 ClearCellText(ITextModel* story, int32 start, int32 length)
{
    Utils<ITBTableAttributeUtils> attributes;
    if (!attributes) {
        DeleteText(story, start, length);
        return start;
    }
    K2Vector<RangeData> pieces;
    attributes->GetTextRanges2(story, RangeData(start, start + length), pieces);
    for (auto piece = pieces.rbegin(); piece != pieces.rend(); ++piece)
        DeleteText(story, piece->Start(), piece->Length());
    return length > 0 && attributes->IsTableAttributeChar(story, start) ? start + 1 : start;
}

// Whether the cell text [start, start + length), but for the character carrying the cell's
// table options at its start, runs from a marker character to a marker character: a field the
// population may fill again in place (which checks the markers themselves).
bool HoldsOneFieldOnly(ITextModel* story, int32 start, int32 length)
{
    Utils<ITBTableAttributeUtils> attributes;
    if (!attributes || length < 3) return false;
    K2Vector<RangeData> pieces;
    attributes->GetTextRanges2(story, RangeData(start, start + length), pieces);
    if (pieces.size() != 1 || pieces[0].End() != start + length) return false;
    const int32 from = pieces[0].Start();
    if (from != start && from != start + 1) return false;
    const WideString text = story->GetText(from, pieces[0].Length());
    const std::u16string_view units(text.Units());
    return units.size() >= 3 && units.front() == kMarkerChar && units.back() == kMarkerChar;
}

// Collapses the populated table; `deleted` tells whether the table itself went. A merged cell
// that cannot be moved off a collapsing column takes back what the collapse did and ends the
// population with the error's code.
int32 Collapse(ITBTableAttributeUtils* attributes, ITableModel* table, bool16& deleted)
{
    IAbortableCmdSeq* sequence = CmdUtils::BeginAbortableCmdSeq();
    try {
        deleted = attributes->HandleCollapsing(table);
    } catch (const TBError& failure) {
        CmdUtils::AbortCommandSequence(sequence);
        ErrorUtils::PMSetGlobalErrorCode(kSuccess);
        return failure.GetErrorCode();
    }
    CmdUtils::EndCommandSequence(sequence);
    return 0;
}

}  // namespace

int32 TBTabularData::DynamicCell::InsertContent(ITBTabularData* table, ITextModel* story, int32 index)
{
    if (!table || !story || !table->GetProject() || !table->GetRecord() || !table->GetField()) return 1;
    ITBProject* project = table->GetProject();
    ITBRecord* record = table->GetRecord();
    ITBField* field = table->GetField();
    // What goes in after the cell's option character takes that character's look, options and
    // all; the options stay on the character alone, and the field keeps its own attributes.
    Utils<ITBTableAttributeUtils> optionChars;
    const bool afterOptions = optionChars && index > 0 && optionChars->IsTableAttributeChar(story, index - 1);
    const int32 spanBefore = story->GetStoryThreadSpan(index);
    const auto dropInheritedOptions = [&] {
        return !afterOptions ||
               optionChars->ClearTableAttributes(story, index, story->GetStoryThreadSpan(index) - spanBefore);
    };
    // An image cell holds the image its content names, inline, carrying the cell's command.
    if (HasState(kCellImage)) {
        Utils<ITBUtils> utils;
        if (!utils) return 1;
        return utils->InsertComputedFieldImage(story, RangeData(index, index), project, record, field, fCommand) ==
                           kSuccess &&
                       dropInheritedOptions()
                   ? 0
                   : 1;
    }

    InterfacePtr<ITBTextStyler> styler(static_cast<ITBTextStyler*>(CreateObject(kTBTextStylerBoss, IID_ITBTEXTSTYLER)));
    Utils<ITBTextMarkers> markers;
    if (!styler || !markers) return 1;
    const PMString content(fContent);
    TBRuleFieldData rule;
    rule.SetCommand(WideString(fCommand));
    const PMString data = fCommand.IsEmpty() ? PMString() : rule.GetAsString();
    // The start marker at the index, the end right after it; a cell's command goes on the start
    // marker as it is made (a deleted record's markers carry the error, so they take it after).
    const bool deleted = record->GetSynchroniseStatus() == ITBRecord::kDeleted;
    // Flat content takes the place of a space made with the markers: one edit fewer, and
    // none taking the start marker's attribute off the content again.
    const bool standIn =
        !data.IsEmpty() && !deleted && styler->ReplacesInOneEdit(field->GetFieldDefinition(), content, kTrue);
    const bool16 placed =
        standIn ? markers->InsertStartAndEndFieldMarkerAroundSpace(story, index, project->GetProjectName(),
                                                                   record->GetUniqueIdentifier(), field->GetName(),
                                                                   data)
        : !data.IsEmpty() && !deleted
            ? markers->InsertStartAndEndFieldMarker(story, index, project->GetProjectName(),
                                                    record->GetUniqueIdentifier(), field->GetName(), data)
            : markers->InsertStartEndFieldMarkerPair(story, index, project, record, field, 0);
    if (!placed) return 1;
    // The content goes through the styler, so a cell holding markup shows it formatted.
    int32 inserted = 0;
    if (standIn)
        styler->ReplaceText(field->GetFieldDefinition(), record, story, project, index + 1, 1, content, inserted, kTrue);
    else
        styler->InsertText(field->GetFieldDefinition(), record, story, project, index + 1, content, inserted, kTrue,
                           kTrue);
    if (!data.IsEmpty() && deleted) markers->SetAdditionalMarkerData(story, index, data);
    if (!dropInheritedOptions()) return 1;

    // A cell linked to a field shows that field's content as a placed field would.
    const ITBCellFormattingOptions* options = GetFormattingOptions();
    const TBProjectProductFieldString* linked = options ? options->GetLinkedFieldReference() : nullptr;
    if (linked && !linked->GetFieldName().IsEmpty()) {
        Utils<ITBDocumentRuns> runs;
        if (!runs) return 1;
        InterfacePtr<ITBTagBoundsAttrData> marker(markers->QueryMarkerDataAt(story, index));
        TBFieldContentContext context(story, index, project, record, field);
        InDesign::TextRange range(story, index + 1, inserted);
        bool16 changed = kFalse;
        bool16 removeMarkers = kFalse;
        runs->PopulateFieldContent(range, project, record, field, marker.get(), kFalse, changed, &context,
                                   removeMarkers, nullptr);
    }
    // Whoever suspended the hooks counts the placement (or means it not to count).
    Utils<ITBTextCommandHooks> hooks;
    if (!hooks) return 1;
    if (hooks->IsPostProcessSuspended()) return 0;

    Utils<ITBCommands> factory;
    IDataBase* db = ::GetUIDRef(story).GetDataBase();
    if (!factory || !db) return 1;
    InterfacePtr<ICommand> count(
        factory->QueryTBIncrementPlacedCountCmd(UIDRef(db, db->GetRootUID()), project, record, field, &fCommand));
    if (!count) return 1;
    return CmdUtils::ProcessCommand(count) == kSuccess ? 0 : 1;
}

bool16 TBTabularData::DynamicCell::RefillContent(ITBTabularData* table, ITextModel* story, int32 start, int32 end)
{
    if (!table || !story || HasState(kCellImage) || fCommand.IsEmpty()) return kFalse;
    ITBProject* project = table->GetProject();
    ITBRecord* record = table->GetRecord();
    ITBField* field = table->GetField();
    if (!project || !record || !field || record->GetSynchroniseStatus() == ITBRecord::kDeleted) return kFalse;
    // A linked cell's content comes from another field's update: it is made anew.
    const ITBCellFormattingOptions* options = GetFormattingOptions();
    const TBProjectProductFieldString* linked = options ? options->GetLinkedFieldReference() : nullptr;
    if (linked && !linked->GetFieldName().IsEmpty()) return kFalse;
    // Keeping the markers keeps their placement, which is right only where deleting them would
    // have taken it off the count that InsertContent puts back.
    Utils<ITBTextCommandHooks> hooks;
    if (!hooks || hooks->IsPostProcessSuspended() || !hooks->CountsUnplacing(story)) return kFalse;
    InterfacePtr<ITBTextStyler> styler(static_cast<ITBTextStyler*>(CreateObject(kTBTextStylerBoss, IID_ITBTEXTSTYLER)));
    Utils<ITBTextMarkers> markers;
    if (!styler || !markers) return kFalse;
    const PMString content(fContent);
    for (const char16_t c : content.Units())
        if (c < 0x20 || c == 0x2028 || c == 0x2029) return kFalse;
    if (!styler->ReplacesInOneEdit(field->GetFieldDefinition(), content, kTrue)) return kFalse;
    TBRuleFieldData rule;
    rule.SetCommand(WideString(fCommand));
    // The old content must be there: over nothing the replacement would be an insertion.
    if (end - start < 3 || !markers->HoldsInsertedFieldMarkers(story, start, end - 1, project->GetProjectName(),
                                                               record->GetUniqueIdentifier(), field->GetName(),
                                                               rule.GetAsString()))
        return kFalse;
    int32 inserted = 0;
    styler->ReplaceText(field->GetFieldDefinition(), record, story, project, start + 1, end - start - 2, content,
                        inserted, kTrue);
    return kTrue;
}

// What the cell's options carry of its look, in the order that lets a later step win over an
// earlier one that touches the same property (the scripts' fill over the cell colour). The
// steps are independent: a step the host refuses leaves the others to run and fails neither
// the population nor its command.
void TBTabularData::DynamicCell::ApplyFormattingOptions(ITableModel* table, const GridAddress& address)
{
    const ITBCellFormattingOptions* options = GetFormattingOptions();
    Utils<ITBTableAttributeUtils> attributes;
    Utils<ITBTableUtils> tables;
    if (!options || !table || !attributes || !tables) return;
    const auto clearError = [] { ErrorUtils::PMSetGlobalErrorCode(kSuccess); };
    if (!options->GetCellStyleName().IsEmpty()) {
        attributes->ApplyCellStyle(table, address, options->GetCellStyleName(), kTrue, nullptr, nullptr, kTrue, kTrue);
        clearError();
    }
    if (!options->GetCellColor().IsEmpty()) {
        attributes->ApplyCellColor(table, address, options->GetCellColor());
        clearError();
    }
    const GridArea cell(address);
    for (int32 i = 0; i < options->GetStrokeWeightCount(); ++i) {
        int32 key = 0;
        PMReal weight;
        // Keys from 5 on hold the panels' display colour, which is no stroke.
        if (!options->GetStrokeWeight(i, key, weight) || key < 0 || key > ITBCellFormattingOptions::kAllEdges) continue;
        tables->SetCellStrokeWeight(table, weight, cell, StrokeSides(key));
        clearError();
    }
    for (int32 i = 0; i < options->GetStrokeSwatchCount(); ++i) {
        int32 key = 0;
        PMString swatch;
        if (!options->GetStrokeSwatch(i, key, swatch) || key < 0 || key > ITBCellFormattingOptions::kAllEdges) continue;
        tables->SetCellStrokeSwatch(table, swatch, cell, StrokeSides(key));
        clearError();
    }
    for (int32 i = 0; i < options->GetStrokeTintCount(); ++i) {
        int32 key = 0;
        PMReal tint;
        if (!options->GetStrokeTint(i, key, tint) || key < 0 || key > ITBCellFormattingOptions::kAllEdges) continue;
        tables->SetCellStrokeTint(table, tint, cell, TintSides(key));
        clearError();
    }
    constexpr double kTolerance = 1e-8;
    if (options->GetCellHeight() > PMReal(kTolerance)) {
        tables->ApplyRowExactHeight(table, RowRange(address.Row(), 1), options->GetCellHeight());
        clearError();
    }
    if (options->GetRowFlags() & ITBCellFormattingOptions::kKeepWithNextRow) {
        tables->ApplyRowKeepWithNext(table, RowRange(address.Row(), 1), 1);
        clearError();
    }
    if (options->GetCellWidth() > PMReal(kTolerance) && GetColSpan() > 0) {
        tables->ApplyColumnWidth(table, address.Col(), GetColSpan(), options->GetCellWidth() / GetColSpan());
        clearError();
    }
    if (options->GetVerticalJustification() >= 0) {
        tables->ApplyCellVerticalJustification(table, address, options->GetVerticalJustification());
        clearError();
    }
    // A minimum of 0 is a minimum; only the unset -1 is left out.
    if (options->GetMinimumHeight() >= PMReal(-kTolerance)) {
        tables->ApplyRowMinimumHeight(table, RowRange(address.Row(), 1), options->GetMinimumHeight());
        clearError();
    }
    if (options->GetParagraphAlignment() >= 0) {
        // A cell whose text cannot be found takes none of the options that follow.
        int32 start = 0, length = 0;
        InterfacePtr<ITextModel> story(tables->QueryTextModel(table));
        Utils<ITBTextUtils> textUtils;
        if (!story || !textUtils || !textUtils->GetTableCellStartLength(address, table, start, length)) return;
        textUtils->ApplyJustifyParagraph(story, start, length, static_cast<int16>(options->GetParagraphAlignment()));
        clearError();
    }
    const TBTableCellOptions& merges = options->GetCellOptions();
    if (merges.GetVerticalMergeOption() != TBTableCellOptions::eDontMerge)
        attributes->SetVertMergeOption(table, address, merges.GetVerticalMergeOption());
    if (merges.GetHorizontalMergeOption() != TBTableCellOptions::eDontMerge)
        attributes->SetHorizMergeOption(table, address, merges.GetHorizontalMergeOption());
    if (!options->GetFill().IsEmpty()) {
        attributes->ApplyCellColor(table, address, options->GetFill());
        clearError();
    }
    if (!options->GetScriptLabel().IsEmpty()) {
        tables->SetCellScriptLabel(table, address, options->GetScriptLabel());
        clearError();
    }
}

ITableModel* TBTabularData::QueryNewTable(ITextModel* story, int32 index)
{
    if (!story) return nullptr;
    // The table spans the frame that shows the index (the story's last frame when none does).
    IDataBase* db = ::GetDataBase(story);
    InterfacePtr<IFrameList> frames(story->QueryFrameList());
    if (!frames || frames->GetFrameCount() == 0) return nullptr;
    InterfacePtr<IFrameListCompanion> shown(story, IID_IFRAMELISTCOMPANION);
    const int32 frameIndex = shown ? shown->GetFrameIndex(index) : -1;
    const UID frame = frames->GetNthFrameUID(frameIndex >= 0 ? frameIndex : frames->GetFrameCount() - 1);
    InterfacePtr<IHierarchy> textFrame(db, frame, IID_IHIERARCHY);
    if (!textFrame) return nullptr;
    UID graphicFrame = kInvalidUID;
    for (AncestorWalk up(textFrame.get()); up && !graphicFrame.IsValid(); up.Next())
        if (InterfacePtr<IGraphicFrameData>(up.Get(), IID_IGRAPHICFRAMEDATA)) graphicFrame = up.GetUID();
    if (!graphicFrame.IsValid()) return nullptr;
    // A text frame without geometry of its own has the bounds of the frame holding it.
    InterfacePtr<IGeometry> bounds(db, frame, IID_IGEOMETRY);
    if (!bounds) bounds = InterfacePtr<IGeometry>(db, graphicFrame, IID_IGEOMETRY);
    if (!bounds) return nullptr;
    if (RowCount() < 1 || ColCount() < 1) return nullptr;

    int32 header = 0, body = 0, footer = 0;
    const int32 rows = GetHeaderBodyFooterCount(header, body, footer);
    const UIDRef table = TableAnchorUtils::CreateAnchoredTable(::GetUIDRef(story), index, rows, ColCount());
    if (table == UIDRef::gNull) {
        ErrorUtils::PMSetGlobalErrorCode(kSuccess);
        return nullptr;
    }
    if (Process(TableCommandUtils::CreateSetTableSectionsCmd(table, header, footer)) != kSuccess)
        ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    const PMReal width = bounds->GetPathBoundingBox().Width() / ColCount();
    if (Process(TableCommandUtils::CreateResizeColumnsCmd(table, 0, ColCount(), width)) != kSuccess)
        ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    return InterfacePtr<ITableModel>(table, IID_ITABLEMODEL).forget();
}

// The document's table style of that name with its regions' cell styles; a style the
// document lacks is skipped. 1 when the document has no table style manager.
int32 TBTabularData::ApplyTableStyle(ITableModel* table)
{
    InterfacePtr<IStyleGroupManager> manager(
        StyleUtils::QueryStyleGroupManager(::GetDataBase(table), IStyleInfo::kTableStyle));
    if (!manager) return 1;
    Utils<ITBTableUtils> tables;
    if (tables) tables->ApplyTableStyle(table, fTableStyle);
    return 0;
}

int32 TBTabularData::DeleteCellContent(ITableModel* table, const GridArea& area, std::vector<char>* kept)
{
    if (area.IsEmpty()) return 1;
    InterfacePtr<ITextModel> story(Utils<ITBTableUtils>()->QueryTextModel(table));
    Utils<ITBTextUtils> textUtils;
    if (!story || !textUtils) return 1;
    InterfacePtr<ITableSpans> spans(table, IID_ITABLESPANS);
    if (kept) kept->assign(static_cast<size_t>(area.GetRowCount()) * area.GetColCount(), 0);
    for (const GridAddress& cell : table->GetCellsInArea(area)) {
        if (spans && !spans->IsAnchor(cell)) continue;
        int32 start = 0, length = 0;
        if (!textUtils->GetTableCellStartLength(cell, table, start, length)) continue;
        if (kept && HoldsOneFieldOnly(story, start, length - 1)) {
            (*kept)[static_cast<size_t>(cell.Row() - area.Top()) * area.GetColCount() + (cell.Col() - area.Left())] =
                1;
            continue;
        }
        ClearCellText(story, start, length - 1);
    }
    return 0;
}

bool TBTabularData::HasSpans()
{
    for (int32 i = 0; i < RowCount(); ++i) {
        const IRow* row = GetRow(i);
        if (!row) continue;
        for (const ICell* cell : *row)
            if (cell && (cell->GetColSpan() != 1 || cell->GetRowSpan() != 1)) return true;
    }
    return false;
}

int32 TBTabularData::ApplyColumnOptions(ITableModel* table)
{
    Utils<ITBTableAttributeUtils> attributes;
    if (!table || !attributes) return 0;
    const int32 columns = std::min(static_cast<int32>(fColumnOptions.size()), table->GetTotalCols().count);
    for (int32 column = 0; column < columns; ++column) {
        const TBTableColumnOptions& options = fColumnOptions[column];
        // A column nobody gave options keeps whatever its template says.
        if (options == TBTableColumnOptions()) continue;
        attributes->SetWidthOption(table, column, options.GetWidthOption());
        attributes->SetMinWidthColumnOption(table, column, options.GetMinimumWidth());
        attributes->SetMaxWidthColumnOption(table, column, options.GetMaximumWidth());
    }
    return 0;
}

void TBTabularData::MergeSections(ITableModel* table, ITBTableAttributeUtils* attributes)
{
    for (RowRange rows : {table->GetHeaderRows(), table->GetBodyRows(), table->GetFooterRows()})
        if (rows.count > 0) attributes->MergeCells(table, rows);
}

int32 TBTabularData::MergeSpan(ITableModel* table, const GridAddress& address, const ICell* cell)
{
    InterfacePtr<ITableSpans> spans(table, IID_ITABLESPANS);
    if (!spans || !cell || (cell->GetColSpan() <= 1 && cell->GetRowSpan() <= 1)) return 0;
    const GridArea area(address.Row(), address.Col(), address.Row() + cell->GetRowSpan(),
                        address.Col() + cell->GetColSpan());
    const int32 before = table->GetTotalCols().count;
    if (spans->CanMerge(area) && Process(TableCommandUtils::CreateMergeCellsCmd(::GetUIDRef(table), area)) != kSuccess)
        ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    return std::max(0, before - table->GetTotalCols().count);
}

int32 TBTabularData::PopulateTableRows_Range(ITableModel* table, int32 tableRow, int32 dataRow, int32 rowCount,
                                             int16 deleteContent, int32& populatedCells, int16 designRows,
                                             std::vector<char>* kept)
{
    InterfacePtr<ITextModel> story(Utils<ITBTableUtils>()->QueryTextModel(table));
    InterfacePtr<ITableSpans> spans(table, IID_ITABLESPANS);
    Utils<ITBTextUtils> textUtils;
    if (!story || !spans || !textUtils) return 1;
    const int32 columns = table->GetTotalCols().count;
    const int32 rows = table->GetTotalRows().count;
    // The data's shape is read once: counting its columns walks every row.
    const int32 dataRows = RowCount();
    const int32 dataColumns = ColCount();
    K2Vector<int32> removed;
    Utils<ITBClassFactory> factory;
    Utils<ITBTagProcessorFactory> processors;
    if (!processors) return 1;
    // Whether the cell's text stayed for it to be filled again; asking takes the flag off.
    const auto takeKept = [&](int32 row, int32 column) {
        if (!kept || row < tableRow || column < 0 || column >= columns) return false;
        const size_t at = static_cast<size_t>(row - tableRow) * columns + column;
        if (at >= kept->size() || !(*kept)[at]) return false;
        (*kept)[at] = 0;
        return true;
    };
    const auto clearKept = [&](const GridAddress& address) {
        int32 start = 0, length = 0;
        if (takeKept(address.Row(), address.Col()) &&
            textUtils->GetTableCellStartLength(address, table, start, length))
            ClearCellText(story, start, length - 1);
    };
    for (int32 j = tableRow; j < tableRow + rowCount && j < rows; ++j) {
        const int32 i = designRows ? dataRow : dataRow + (j - tableRow);
        // The row's record: template text around field specifiers is filled from it rather
        // than replaced. A static first cell has no record to fill from: its row is written anew.
        ICell* first = i >= 0 && i < dataRows ? GetCell(i, 0) : nullptr;
        PMString fieldID, recordID;
        if (first && first->IsStatic())
            deleteContent = kTrue;
        else if (first)
            GetCellIDAt(i, 0, fieldID, recordID);
        // A new wrapper comes without a reference: this scope holds one.
        TBRefCountedPtr<ITBProductGroupWrapper> wrapper(factory ? factory->NewProductWrapper(fProject, fRecord, 0)
                                                                : nullptr,
                                                        kTrue);
        const std::unique_ptr<ITBTagProcessor> specifiers(
            processors->NewFieldSpecifierFiller(wrapper.get(), recordID, 1));
        const auto fillSpecifiers = [&](int32 start, int32 length) {
            if (length > 1)
                textUtils->ProcessTextModelRange(story, start, start + length - 1, specifiers.get(),
                                                 ITBTextUtils::eAllButTablesInsideFields);
        };
        for (int32 c = 0; c < columns; ++c) {
            const int32 t = GetColumnIndex(c, removed);
            if (t < 0) continue;
            const GridAddress address(j, t);
            int32 start = 0, length = 0;
            if (i < 0 || i >= dataRows || t >= dataColumns) {
                // A template cell the data does not reach keeps its text; its specifiers are filled.
                clearKept(address);
                if (textUtils->GetTableCellStartLength(address, table, start, length)) fillSpecifiers(start, length);
                continue;
            }
            ICell* cell = GetCell(i, c);
            if (!cell || cell->IsCovered() || !spans->IsAnchor(address)) continue;
            if (!designRows)
                for (int32 lost = 1, count = MergeSpan(table, address, cell); lost <= count; ++lost)
                    removed.push_back(c + lost);
            if (!textUtils->GetTableCellStartLength(address, table, start, length)) continue;
            ++populatedCells;
            auto* dynamic = static_cast<DynamicCell*>(cell);
            if (deleteContent) {
                const bool stayed = takeKept(j, t);
                int32 from = start;
                if (Utils<ITBTableAttributeUtils> optionChars;
                    stayed && optionChars && optionChars->IsTableAttributeChar(story, start))
                    from = start + 1;
                if (!stayed || !dynamic->RefillContent(this, story, from, start + length - 1)) {
                    const int32 at = ClearCellText(story, start, length - 1);
                    dynamic->InsertContent(this, story, at);
                }
            } else {
                fillSpecifiers(start, length);
            }
            if (!designRows && first && !first->IsStatic()) {
                Utils<ITBTableAttributeUtils> attributes;
                if (attributes && attributes->ReapplyCellStyle(table, address, fRecord, nullptr, nullptr) != kSuccess)
                    ErrorUtils::PMSetGlobalErrorCode(kSuccess);
                dynamic->ApplyFormattingOptions(table, address);
            }
        }
    }
    // Kept cells the rows never reached are emptied as every other cell was.
    if (kept)
        for (int32 j = tableRow; j < tableRow + rowCount && j < rows; ++j)
            for (int32 t = 0; t < columns; ++t) clearKept(GridAddress(j, t));
    return 0;
}

int32 TBTabularData::PopulateTable(ITableModel* table, ITBTablePopulationData* populationData, int16 deleteContent,
                                   int32& populatedCells)
{
    populatedCells = 0;
    if (!table || !fProject || !fRecord || !fField) return 1;
    // A table placed without population data is the field's own: every row comes from the
    // data, and the table keeps where they came from for the updates to find.
    InterfacePtr<ITBTablePopulationData> own;
    if (!populationData) {
        own.reset(
            static_cast<ITBTablePopulationData*>(CreateObject(kTBTablePopulationDataBoss, IID_ITBTABLEPOPULATIONDATA)));
        if (!own) return 1;
        own->SetType(ITBTablePopulationData::kTabularField);
        ITBTablePopulationData::TabularFieldSettings& settings = own->GetTabularFieldSettings();
        settings.fFieldName = fField->GetName();
        settings.fRecord = fRecord->GetUniqueIdentifier();
        settings.fDataSource = fProject->GetProjectName();
        settings.fUseDesignHeader = kFalse;
        settings.fUseDesignFooter = kFalse;
        populationData = own.get();
        populationData->Assign(table);
    }
    // Data made from a table that had population data of its own keeps that table's strategy.
    if (InterfacePtr<ITBTablePopulationData> linked(fAttachedObject, IID_ITBTABLEPOPULATIONDATA); linked) {
        populationData->GetTabularFieldSettings().fUpdateStrategy = linked->GetTabularFieldSettings().fUpdateStrategy;
        populationData->Assign(table);
    }
    const ITBTablePopulationData::TabularFieldSettings& settings = populationData->GetTabularFieldSettings();
    const bool16 designHeader = settings.fUseDesignHeader;
    const bool16 designFooter = settings.fUseDesignFooter;
    // The width the table had before its sections changed is the one its columns share.
    Utils<ITBTableUtils> tables;
    const PMReal tableWidth = tables->GetTableWidth(table);

    tables->UnmergeCells(table, !designHeader, kTrue, !designFooter);
    if (!fScriptLabel.IsEmpty() && tables->SetTableScriptLabel(
                                       table, fScriptLabel, PMString(IScriptLabel::kDefaultScriptLabelKey)) != kSuccess)
        ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    if (!fTableStyle.IsEmpty() && ApplyTableStyle(table) != 0) return 1;
    if (!settings.fVertical) return PopulateTableHorizontally(table, populationData, deleteContent);

    int32 h = 0, b = 0, f = 0;
    if (GetHeaderBodyFooterCount(h, b, f) != RowCount() || b == 0) return 1;
    const int32 H = table->GetHeaderRows().count;
    const int32 F = table->GetFooterRows().count;

    const int32 columns = table->GetTotalCols().count;
    auto area = [columns](const RowRange& rows) { return GridArea(rows.start, 0, rows.End(), columns); };
    int32 bodyStart = h;
    if (designHeader && H > 0) {
        PopulateTableRows_Range(table, 0, 0, H, 0, populatedCells, 1);
        bodyStart = H;
    } else {
        if (deleteContent && H > 0) DeleteCellContent(table, area(table->GetHeaderRows()));
        if (tables->SetHeaderRowCount(table, h) != kSuccess) ErrorUtils::PMSetGlobalErrorCode(kSuccess);
        if (h > 0) PopulateTableRows_Range(table, 0, 0, h, deleteContent, populatedCells, 0);
        bodyStart = table->GetBodyRows().start;
    }

    // Body cells that already hold their field are filled again in place, where the rows stay
    // as they are: no row is added (added rows copy the rows above them), no span merges.
    const RowRange body = table->GetBodyRows();
    std::vector<char> kept;
    const bool keep = deleteContent && body.start == bodyStart && b <= body.count && !HasSpans();
    if (keep) {
        DeleteCellContent(table, area(RowRange(body.start, b)), &kept);
        if (body.count > b) DeleteCellContent(table, area(RowRange(body.start + b, body.count - b)));
    } else if (deleteContent) {
        DeleteCellContent(table, area(body));
    }
    if (tables->SetBodyRowCount(table, b) != kSuccess) {
        ErrorUtils::PMSetGlobalErrorCode(kSuccess);
        return 1;
    }
    PopulateTableRows_Range(table, bodyStart, h, b, deleteContent, populatedCells, 0, keep ? &kept : nullptr);

    if (!designFooter) {
        if (deleteContent && F > 0) DeleteCellContent(table, area(table->GetFooterRows()));
        if (tables->SetFooterRowCount(table, f) != kSuccess) ErrorUtils::PMSetGlobalErrorCode(kSuccess);
        if (f > 0)
            PopulateTableRows_Range(table, table->GetFooterRows().start, h + b, f, deleteContent, populatedCells, 0);
    } else if (F > 0) {
        PopulateTableRows_Range(table, table->GetFooterRows().start, h + b, F, 0, populatedCells, 1);
    }
    ApplyColumnOptions(table);
    Utils<ITBTableAttributeUtils> attributes;
    if (!attributes) return 1;
    MergeSections(table, attributes.get());
    bool16 deleted = kFalse;
    if (const int32 failed = Collapse(attributes.get(), table, deleted); failed != 0) return failed;
    if (deleted) return kTBTableCollapsedErr;
    attributes->ApplyColumnAttributes(table, static_cast<ITBProductStyle::eTableType>(1), tableWidth);
    return 0;
}

int32 TBTabularData::PopulateTableHorizontally(ITableModel* table, ITBTablePopulationData*, int16 deleteContent)
{
    if (!table || !fProject || !fRecord || !fField) return 1;
    InterfacePtr<ITBProductStyle> style(
        static_cast<ITBProductStyle*>(CreateObject(kTBProductStyleBoss, IID_ITBPRODUCTSTYLE)));
    if (!style) return 1;
    // Data rows become table columns: a column is added, a copy of the template's, for each
    // row the table has no column for.
    // A table that refuses its extra columns would drop the data rows it has no column for:
    // the population fails instead of answering success over part of the data.
    if (RowCount() > table->GetTotalCols().count &&
        style->CreateMatrixTable2(table, RowCount() - table->GetTotalCols().count, 0) != kSuccess) {
        ErrorUtils::PMSetGlobalErrorCode(kSuccess);
        return 1;
    }
    InterfacePtr<ITextModel> story(Utils<ITBTableUtils>()->QueryTextModel(table));
    InterfacePtr<ITableSpans> spans(table, IID_ITABLESPANS);
    Utils<ITBTextUtils> textUtils;
    Utils<ITBClassFactory> factory;
    Utils<ITBTagProcessorFactory> processors;
    if (!story || !spans || !textUtils || !processors) return 1;
    const int32 columns = table->GetTotalCols().count;
    const int32 rows = table->GetTotalRows().count;
    const int32 dataRows = RowCount();
    const int32 dataColumns = ColCount();
    for (int32 i = 0; i < columns; ++i) {
        if (!CanGetCell(i, 0)) continue;
        ICell* first = GetCell(i, 0);
        PMString fieldID, recordID;
        if (first && first->IsStatic())
            deleteContent = kTrue;
        else if (first)
            GetCellIDAt(i, 0, fieldID, recordID);
        TBRefCountedPtr<ITBProductGroupWrapper> wrapper(factory ? factory->NewProductWrapper(fProject, fRecord, 0)
                                                                : nullptr,
                                                        kTrue);
        const std::unique_ptr<ITBTagProcessor> specifiers(
            processors->NewFieldSpecifierFiller(wrapper.get(), recordID, 1));
        for (int32 j = 0; j < rows && j < dataColumns; ++j) {
            ICell* cell = i < dataRows ? GetCell(i, j) : nullptr;
            const GridAddress address(j, i);
            int32 start = 0, length = 0;
            if (!cell || !spans->IsAnchor(address) ||
                !textUtils->GetTableCellStartLength(address, table, start, length))
                continue;
            auto* dynamic = static_cast<DynamicCell*>(cell);
            if (deleteContent) {
                // The old text goes first, as in vertical population: otherwise every
                // repopulation would add the content once more.
                const int32 at = ClearCellText(story, start, length - 1);
                dynamic->InsertContent(this, story, at);
            } else if (length > 1) {
                // The template's text stays; the field specifiers in it are filled.
                textUtils->ProcessTextModelRange(story, start, start + length - 1, specifiers.get(),
                                                 ITBTextUtils::eAllButTablesInsideFields);
            }
            if (first && !first->IsStatic()) dynamic->ApplyFormattingOptions(table, address);
        }
    }
    // Nothing is answered for a table collapsed away here: the caller finds it gone.
    Utils<ITBTableAttributeUtils> attributes;
    if (!attributes) return 1;
    MergeSections(table, attributes.get());
    bool16 deleted = kFalse;
    if (const int32 failed = Collapse(attributes.get(), table, deleted); failed != 0) return failed;
    if (deleted) return 0;
    InterfacePtr<ITableLayout> layout(table, IID_ITABLELAYOUT);
    if (!layout) return 1;
    const RowRange body = table->GetBodyRows();
    if (body.count > 0 && layout->RecomposeThruModelRow(body.start + body.count - 1) != kSuccess)
        ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    return 0;
}
