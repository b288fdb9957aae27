/*
 * Sets column widths from rules in a table's label and copies a finished matrix table into another
 * table of the same story. For a matrix table, BestCase picks the rule set that fits the column
 * count and Apply works out all widths in memory before changing the table.
 * ProcessOptionalColumnResizing is the separate path for a "resizecolumns" label and shares a
 * fixed total by text width. CopyToTableWithScriptLabelID finds its target by the id in the label
 * and adds the source's columns at its right edge. Several steps clear the host's global error
 * code after a failure they tolerate, so that it does not carry over into later commands.
 */
#include "TBMatrixTableResizing.h"

#include "ITBXMLClassMapper.h"
#include "ITBXMLNode.h"
#include "ITBXMLParser.h"
#include "TBError.h"
#include "TBID.h"
#include "TBMatrixTableOptions.h"
#include "TBRefCountedList.h"
#include "TBRefCountedPtr.h"
#include "TBStringUtils.h"
#include "TBTableUtils.h"
#include "TBUntranslatable.h"
#include "TBXMLClassMapper.h"
#include "TBXMLHelpers.h"

#include "commands/CmdUtils.h"
#include "commands/ErrorUtils.h"
#include "commands/ICommand.h"
#include "objectmodel/Boss.h"
#include "objectmodel/IRealNumberData.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"
#include "tables/ICopyCellsCmdData.h"
#include "tables/ITableColumnWidths.h"
#include "tables/ITableModel.h"
#include "tables/ITableModelList.h"
#include "tables/TableCommandUtils.h"
#include "tables/TablesIDs.h"
#include "text/ITextModel.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

// Slack for comparing widths as doubles, so rounding alone neither triggers a clamp nor a resize.
constexpr double kTolerance = 1e-8;

// Takes over the reference to the command, so the result of a Create call can be passed in
// directly. The index serves the error message alone; where to insert is already part of the
// command.
void InsertAfter(ICommand* made, int32 after, const PMReal& size)
{
    InterfacePtr<ICommand> command(made);
    if (!command) throw TBError(__FILE__, __LINE__);
    InterfacePtr<IRealNumberData> extent(command, IID_IREALNUMBERDATA);
    if (extent) extent->Set(size);
    if (const ErrorCode inserted = CmdUtils::ProcessCommand(command); inserted != kSuccess)
        throw TBError(kTBInsertRowsFailedErr, TBErrorNumberParameter(after), TBTableUtils::TakeHostErrorText(inserted));
}

}  // namespace

PMString TBMatrixTableResizing::GetTableModelScriptLabelID(ITableModel* table)
{
    const PMString label = TBTableUtils::GetTablesScriptLabel(table);
    // The shortest matrix element, "<matrixtable/>", has 14 characters, so a label of 10 or fewer
    // cannot hold one and is not parsed.
    if (label.CharCount() <= 10) return PMString();
    PMString reason;
    InterfacePtr<ITBXMLParser> parser = ParseLabelXML(label, reason);
    if (!parser) {
        // A label that is no XML, for which the parser gives a reason, counts as having no id, so
        // one odd label does not stop a search through the story's tables. A failure without a
        // reason still throws.
        if (reason.IsEmpty()) throw TBError(__FILE__, __LINE__);
        return PMString();
    }
    ITBXMLNode* root = parser->GetRootNode();
    ITBXMLNode* matrix = root ? root->GetUniqueChildNode(TBMatrixName("matrixtable"), kFalse) : nullptr;
    PMString identifier;
    if (matrix) matrix->GetAttributeValueByName(TBMatrixName("id"), identifier);
    return identifier;
}

ITableModel* TBMatrixTableResizing::QueryTableByScriptLabelID(ITextModel* story, const PMString& identifier,
                                                              ITableModel* except)
{
    InterfacePtr<ITableModelList> tables(story, IID_ITABLEMODELLIST);
    if (!tables) throw TBError(__FILE__, __LINE__);
    // Runs from the last table to the first, so of several tables with the same id the one with
    // the highest index is found. Tables without an id answer an empty text and would match an
    // empty identifier.
    for (int32 i = tables->GetModelCount(); i-- > 0;) {
        InterfacePtr<ITableModel> table(tables->QueryNthModel(i));
        if (!table) throw TBError(__FILE__, __LINE__);
        // A table that names itself would be copied into and then deleted: no target.
        if (table.get() == except) continue;
        // forget() passes the reference on to the caller, who has to release it.
        if (GetTableModelScriptLabelID(table) == identifier) return table.forget();
    }
    return nullptr;
}

void TBMatrixTableResizing::CopyToTableWithScriptLabelID(ITableModel* source, const PMString& identifier)
{
    InterfacePtr<ITextModel> story(source ? TBTableUtils::QueryTextModel(source) : nullptr);
    if (!story) throw TBError(__FILE__, __LINE__);
    InterfacePtr<ITableModel> target(QueryTableByScriptLabelID(story, identifier, source));
    // Without a matching table in the story nothing is copied and no error is raised.
    if (!target) return;
    const UIDRef targetRef = ::GetUIDRef(target.get());
    const int32 sourceColumns = source->GetTotalCols().count;
    const int32 sourceRows = source->GetTotalRows().count;
    // Taken before the insert, as it marks where the new columns begin: a target of 4 columns has
    // 3 as its last, and 2 source columns become columns 4 and 5 with the copy anchored at row 0,
    // column 4.
    const int32 lastColumn = target->GetTotalCols().End() - 1;
    InsertAfter(TableCommandUtils::CreateInsertColsCmd(targetRef, lastColumn, sourceColumns, Tables::eAfter),
                lastColumn, PMReal(3));
    // A width that cannot be set does not stop the copy; the error is cleared and the work goes
    // on.
    if (TBTableUtils::ApplyColumnWidth(target, lastColumn + 1, sourceColumns, PMReal(3)) != kSuccess)
        ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    const int32 targetRows = target->GetTotalRows().count;
    // The target only grows: 3 rows against 5 in the source get 2 more, while surplus rows stay
    // and receive nothing.
    if (targetRows < sourceRows) {
        const int32 lastRow = target->GetTotalRows().End() - 1;
        InsertAfter(TableCommandUtils::CreateInsertRowsCmd(targetRef, lastRow, sourceRows - targetRows, Tables::eAfter),
                    lastRow, PMReal(3));
    }
    // Composes the target with its new rows and columns before cells are copied into it; a failure
    // here does throw.
    if (TBTableUtils::RecomposeThruRow(target, target->GetBodyRows().End() - 1) != kSuccess)
        throw TBError(__FILE__, __LINE__);
    InterfacePtr<ICommand> copy(CmdUtils::CreateCommand(kCopyCellsCmdBoss));
    InterfacePtr<ICopyCellsCmdData> data(copy, IID_ICOPYCELLSCMDDATA);
    if (!copy || !data) throw TBError(__FILE__, __LINE__);
    data->Set(::GetUIDRef(source), source->GetTotalArea(), targetRef, GridAddress(0, lastColumn + 1),
              ICopyCellsCmdData::kCopyEverything);
    // A failed copy is not reported to the caller: the error is cleared, and the inserted rows and
    // columns remain.
    if (CmdUtils::ProcessCommand(copy) != kSuccess) ErrorUtils::PMSetGlobalErrorCode(kSuccess);
}

void TBMatrixTableResizing::ProcessMatrixTableColumnResizing(ITableModel* table, ITBXMLClassMapper* columns)
{
    // BestCase returns a reference of its own, and kFalse makes the pointer adopt it without
    // adding another. Nil means that no rule applies, and the widths stay as they are.
    const TBRefCountedPtr<ITBXMLClassMapper> chosen(ProcessMatrixTableColumnResizing_BestCase(columns, table), kFalse);
    if (chosen) ProcessMatrixTableColumnResizing_Apply(table, chosen.get());
}

ITBXMLClassMapper* TBMatrixTableResizing::ProcessMatrixTableColumnResizing_BestCase(ITBXMLClassMapper* columns,
                                                                                    ITableModel* table)
{
    if (!columns || !table) return nullptr;
    const int32 n = table->GetTotalCols().count;
    try {
        const TBRefCountedPtr<ITBXMLClassMapper> resize(columns->GetChildNodeMapper(TBMatrixName("resize"), kFalse),
                                                        kFalse);
        if (!resize) return nullptr;
        TBRefCountedList<ITBXMLClassMapper> cases;
        resize->ReadCollectionOf(cases, TBMatrixName("case"), 0, kTBMatrixUnbounded);
        struct Case {
            // Borrowed from the list of cases, which lives until the end of the try block.
            ITBXMLClassMapper* fMapper;
            int32 fLower;
            int32 fUpper;
        };
        std::vector<Case> sorted;
        for (int32 i = 0; i < cases.Length(); ++i) {
            ITBXMLClassMapper* mapper = cases.GetAt(static_cast<uint32>(i));
            PMString count;
            mapper->ReadWriteAttribute(TBMatrixName("numberofcolumns"), count, kTrue);
            Case entry{mapper, 0, 0};
            // A count that cannot be read becomes 0 to 0, which no table with columns matches. A
            // reversed range such as "5-3" fails all three passes.
            TBMatrixTableOptions::GetColumnRangeFromString(count, entry.fLower, entry.fUpper);
            sorted.push_back(entry);
        }
        // Stable, so of two cases with the same lower bound the one later in the label stays later
        // and wins.
        std::stable_sort(sorted.begin(), sorted.end(),
                         [](const Case& a, const Case& b) { return a.fLower < b.fLower; });
        // An exact count first, then a closed range, then an open one; a later match (a
        // higher lower bound) replaces an earlier one.
        const auto matches = [n](const Case& c, int pass) {
            if (pass == 0) return c.fLower == c.fUpper && c.fLower == n;
            if (pass == 1)
                return c.fLower < c.fUpper && c.fUpper != kTBMatrixUnbounded && c.fLower <= n && n <= c.fUpper;
            return c.fUpper == kTBMatrixUnbounded && n >= c.fLower;
        };
        ITBXMLClassMapper* choice = nullptr;
        // For 4 columns and the cases "4", "2-5" and "3+" the first pass takes "4"; without it
        // "2-5" is next, then "3+". Within a pass the loop runs to the end, so for 6 columns "4+"
        // replaces "2+".
        for (int pass = 0; pass < 3 && !choice; ++pass)
            for (const Case& c : sorted)
                if (matches(c, pass)) choice = c.fMapper;
        if (choice) {
            // The list gives up its references on return, so the caller needs one that outlasts
            // it.
            choice->AddRef();
            return choice;
        }
        // Used when no case matched. It is optional, and without it the result is nil.
        return resize->GetChildNodeMapper(TBMatrixName("default"), kFalse);
    } catch (const TBXMLClassMapper::RuleViolationException&) {
        // A missing mandatory attribute, even in a case that would not have been chosen, gives up
        // resizing altogether instead of failing the table. Other errors pass through.
        return nullptr;
    }
}

void TBMatrixTableResizing::ProcessMatrixTableColumnResizing_Apply(ITableModel* table, ITBXMLClassMapper* chosen)
{
    InterfacePtr<ITableColumnWidths> geometry(table, IID_ITABLECOLUMNWIDTHS);
    if (!geometry || !chosen) throw TBError(__FILE__, __LINE__);
    const int32 n = table->GetTotalCols().count;
    std::vector<PMReal> widths;
    PMReal total = 0;
    for (int32 c = 0; c < n; ++c) {
        widths.push_back(geometry->GetColumnWidth(c));
        total += widths.back();
    }
    // Holds the sum of widths while they are worked out; total keeps the original sum. Each change
    // to widths has to update it too, or the shares below come out wrong.
    PMReal running = total;
    TBRefCountedList<ITBXMLClassMapper> columns;
    chosen->ReadCollectionOf(columns, TBMatrixName("column"), 0, kTBMatrixUnbounded);

    struct Rule {
        int32 fFirst;  // from 0
        int32 fLast;
        PMString fType;
        ITBXMLClassMapper* fFit;
    };
    std::vector<Rule> rules;
    // Owns the "fit" mappers that the rules point to, so it has to live as long as they are used.
    // The rules themselves are copied freely and hold plain pointers.
    std::vector<std::unique_ptr<TBRefCountedPtr<ITBXMLClassMapper>>> fits;
    // Every rule is read, and a wrong one refused, before any column changes.
    for (int32 i = 0; i < columns.Length(); ++i) {
        ITBXMLClassMapper* column = columns.GetAt(static_cast<uint32>(i));
        PMString number;
        column->ReadWriteAttribute(TBMatrixName("number"), number, kTrue);
        int32 lower = 0, upper = 0;
        TBMatrixTableOptions::GetColumnRangeFromString(number, lower, upper);
        // Columns count from 1, so this refuses both a written 0 and text without a number, which
        // reads as 0.
        if (lower < 1) throw TBError(kTBMatrixResizeColumnErr, Untranslatable(number));
        fits.push_back(std::make_unique<TBRefCountedPtr<ITBXMLClassMapper>>(
            column->GetChildNodeMapper(TBMatrixName("fit"), kTrue), kFalse));
        // Bounds are cut to the table and shifted to count from 0: "3+" in a table of 5 columns
        // becomes 2 to 4. A number beyond the table falls on its last column, so "7" becomes 4 to
        // 4.
        Rule rule{std::min(lower, n) - 1, std::min(upper, n) - 1, PMString(), fits.back()->get()};
        rule.fFit->ReadWriteAttribute(TBMatrixName("type"), rule.fType, kTrue);
        rules.push_back(rule);
    }
    // Content first.
    for (const Rule& rule : rules) {
        if (rule.fType != TBMatrixName("tocontent")) continue;
        PMString minText, maxText;
        rule.fFit->ReadWriteAttribute(TBMatrixName("min"), minText, kTrue);
        rule.fFit->ReadWriteAttribute(TBMatrixName("max"), maxText, kTrue);
        PMReal least = 0, most = 0;
        // A minimum that cannot be read counts as 0 and so sets no lower limit.
        if (TBStringUtils::ConvertStringToPoints(minText, least, kTrue, ::GetDataBase(table)) != kSuccess) least = 0;
        if (TBStringUtils::ConvertStringToPoints(maxText, most, kTrue, ::GetDataBase(table)) != kSuccess) most = 0;
        for (int32 j = rule.fFirst; j <= rule.fLast; ++j) {
            PMReal widest = 0, withOffset = 0;
            int16 lines = 0;
            TBTableUtils::GetWidestTextInColumn(table, j, widest, withOffset, lines, kTrue, kTrue, kTrue);
            // The minimum is applied before the maximum, so the maximum wins when they conflict:
            // with min 100 and max 80 a text 60 wide ends at 80.
            if (::ToDouble(widest) < ::ToDouble(least) - kTolerance) widest = least;
            if (::ToDouble(widest) > ::ToDouble(most) + kTolerance) widest = most;
            running = running - widths[static_cast<size_t>(j)] + widest;
            widths[static_cast<size_t>(j)] = widest;
        }
    }
    // Then the proportional columns share what keeps the total.
    int32 counted = 0;
    PMReal proportional = 0;
    for (const Rule& rule : rules) {
        if (rule.fType != TBMatrixName("proportionally")) continue;
        for (int32 j = rule.fFirst; j <= rule.fLast; ++j) {
            ++counted;
            proportional += widths[static_cast<size_t>(j)];
        }
    }
    if (counted > 0) {
        // All proportional columns get the same width. Three columns of 100 total 300; if the
        // first shrinks to 60, running is 260 and the other two hold 200, so each gets (300 - 260
        // + 200) / 2 = 120 and the sum is 300 again. Without proportional columns the table's
        // width changes with its content.
        const PMReal share = (total - running + proportional) / counted;
        for (const Rule& rule : rules) {
            if (rule.fType != TBMatrixName("proportionally")) continue;
            for (int32 j = rule.fFirst; j <= rule.fLast; ++j) {
                running = running - widths[static_cast<size_t>(j)] + share;
                widths[static_cast<size_t>(j)] = share;
            }
        }
    }
    for (int32 c = 0; c < n; ++c) {
        // A column given no width (nothing to measure and no minimum) keeps its own.
        if (::ToDouble(widths[static_cast<size_t>(c)]) < kTolerance) continue;
        // Spares a command for a column that already has its width.
        if (std::abs(::ToDouble(widths[static_cast<size_t>(c)] - geometry->GetColumnWidth(c))) < kTolerance) continue;
        if (const ErrorCode sized = TBTableUtils::ApplyColumnWidth(table, c, 1, widths[static_cast<size_t>(c)]);
            sized != kSuccess) {
            // The exception carries the code from here, so the global one is cleared. Columns
            // sized before this one are not set back.
            ErrorUtils::PMSetGlobalErrorCode(kSuccess);
            throw TBError(sized);
        }
    }
}

void TBMatrixTableResizing::TakeColumnWidths(ITableModel* table, int32 templateColumn, int32 copyColumn, int32 count)
{
    InterfacePtr<ITableColumnWidths> widths(table, IID_ITABLECOLUMNWIDTHS);
    if (!widths) throw TBError(__FILE__, __LINE__);
    // Pairs the columns by offset: template 1, copy 4 and count 2 give column 4 the width of 1 and
    // column 5 that of 2. Widths are read as the loop goes, so overlapping ranges would pick up
    // widths just set. A column that fails is skipped.
    for (int32 i = 0; i < count; ++i)
        if (TBTableUtils::ApplyColumnWidth(table, copyColumn + i, 1, widths->GetColumnWidth(templateColumn + i)) !=
            kSuccess)
            ErrorUtils::PMSetGlobalErrorCode(kSuccess);
}

void TBMatrixTableResizing::ProcessOptionalColumnResizing(const PMString& label, ITableModel* table)
{
    if (label.IsEmpty()) return;
    PMString reason;
    InterfacePtr<ITBXMLParser> parser = ParseLabelXML(label, reason);
    if (!parser) {
        if (reason.IsEmpty()) throw TBError(__FILE__, __LINE__);
        // Resizing is optional, so a label that is no XML is passed over without an error.
        return;
    }
    ITBXMLNode* root = parser->GetRootNode();
    ITBXMLNode* resize = root ? root->GetUniqueChildNode(TBMatrixName("resizecolumns"), kFalse) : nullptr;
    if (!resize) return;
    // Reads from the parser's tree. The parser is declared earlier and is therefore destroyed
    // after the mapper.
    TBXMLClassMapper mapper(resize, ITBXMLClassMapper::eRead);
    int32 first = 0, count = 0;
    bool16 includeHeader = kFalse;
    // Unlike in BestCase, a missing mandatory attribute is not caught here and reaches the caller.
    mapper.ReadWriteAttribute(TBMatrixName("firstcolumn"), first, kTrue);
    mapper.ReadWriteAttribute(TBMatrixName("numberofcolumns"), count, kTrue);
    mapper.ReadWriteAttribute(TBMatrixName("includeheader"), includeHeader, kFalse);
    // The label counts columns from 1, the method from 0.
    ResizeColumnsToFitContent(table, first - 1, count, includeHeader);
}

void TBMatrixTableResizing::ResizeColumnsToFitContent(ITableModel* table, int32 first, int32 count, int16 includeHeader)
{
    InterfacePtr<ITableColumnWidths> geometry(table, IID_ITABLECOLUMNWIDTHS);
    if (!table || !geometry) throw TBError(__FILE__, __LINE__);
    // Only columns the table has.
    const ColRange all = table->GetTotalCols();
    // In a table of 5 columns, first 3 and count 10 cover columns 3 and 4. A range wholly outside
    // the table leaves nothing to do.
    const int32 from = std::max(first, all.start);
    const int32 to = std::min(first + count, all.End());
    if (from >= to) return;
    PMReal total = 0, sum = 0;
    std::vector<PMReal> widest;
    // Measures all columns before any width changes, as a new width can rewrap the text still to
    // be measured.
    for (int32 c = from; c < to; ++c) {
        total += geometry->GetColumnWidth(c);
        PMReal width = 0, withOffset = 0;
        int16 lines = 0;
        TBTableUtils::GetWidestTextInColumn(table, c, width, withOffset, lines, kTrue, includeHeader, kFalse);
        widest.push_back(width);
        sum += width;
    }
    // Columns without any text give no proportion to share by.
    if (::ToDouble(sum) < kTolerance) return;
    for (int32 c = from; c < to; ++c) {
        // Splits the old total by text width: three columns of 100 with texts 20, 30 and 50 wide
        // become 60, 90 and 150, still 300 together.
        const PMReal width = widest[static_cast<size_t>(c - from)] / sum * total;
        if (const ErrorCode sized = TBTableUtils::ApplyColumnWidth(table, c, 1, width); sized != kSuccess) {
            ErrorUtils::PMSetGlobalErrorCode(kSuccess);
            throw TBError(sized);
        }
    }
}
