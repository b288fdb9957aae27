/*
 * Builds a grid of cells from HTML table markup and edits it by row and column. PopTable splits
 * the markup into tokens, tracks rows, sections and nesting, and hands finished cells to
 * CloseCell, which spreads each span over the grid within the limits and budget. GetRow and
 * GetCell create what they are asked for, while PeekCell does not. Rows share fShape, which caches
 * the widest width for GetColCount, so they must come and go through AppendRow, RemoveRow and
 * ReleaseRows. SetGridLimits has to precede PopTable to affect it.
 */
#include "TBHTMLTable.h"

#include "ITBTablePopulationData.h"

#include "ITBClassFactory.h"
#include "ITBTextOptions.h"
#include "TBRefCountedPtr.h"
#include "TBStringUtils.h"

#include "objectmodel/IPMUnknown.h"
#include "objectmodel/Utils.h"

#include <algorithm>
#include <memory>

namespace {

bool IsWhite(char16_t c)
{
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == u'\f' || c == 0xA0;
}

char16_t Upper(char16_t c)
{
    return (c >= u'a' && c <= u'z') ? static_cast<char16_t>(c - u'a' + u'A') : c;
}

int32 Clamped(int32 value, int32 most)
{
    return value < 1 ? 1 : std::min(value, most);
}

}  // namespace

TBHTMLTable::~TBHTMLTable()
{
    ReleaseRows();
    SetLinkedObject(nullptr);
    SetSortLanguage(nullptr);
    SetPopulationData(nullptr);
}

void TBHTMLTable::SetPopulationData(ITBTablePopulationData* data)
{
    // AddRef before Release, so that setting the object already held does not destroy it in
    // between.
    if (data) data->AddRef();
    if (fPopulationData) fPopulationData->Release();
    fPopulationData = data;
}

void TBHTMLTable::Clear()
{
    // The linked object, sort language, population data and grid limits survive a clear.
    fTableWidth = 0.0;
    fTableStyle = PMString();
    ReleaseRows();
    fColumnSizing = kColumnsFixed;
}

int32 TBHTMLTable::GetColCount() const
{
    int32 columns = 0;
    // The walk runs when fShape has no current width; its result is stored there for the next
    // call.
    if (fShape.GetWidest(columns)) return columns;
    columns = WalkColCount();
    fShape.Found(columns);
    return columns;
}

int32 TBHTMLTable::WalkColCount() const
{
    int32 columns = 0;
    for (const TBHTMLTableRow* row : fRows) columns = std::max(columns, row->GetWidth());
    return columns;
}

void TBHTMLTable::AppendRow(TBHTMLTableRow* row, int32 after)
{
    fRows.Append(row, after);
    // From here on the row is tied to fShape; its present width is entered as a change from 0.
    row->SetShape(&fShape);
    fShape.RowChanged(0, row->GetWidth());
}

// Rows can outlive the table in their holders' references: none keeps pointing at its shape.
void TBHTMLTable::ReleaseRows()
{
    for (TBHTMLTableRow* row : fRows) row->SetShape(nullptr);
    fRows.EmptyList();
    fShape.Found(0);
}

TBHTMLTableRow* TBHTMLTable::GetRow(int32 row)
{
    // A negative index means row 0. Missing rows are appended empty: with 2 rows, a request for
    // row 4 adds 3.
    const int32 at = std::max(row, 0);
    while (fRows.Length() <= at) {
        TBRefCountedPtr<TBHTMLTableRow> added(new TBHTMLTableRow, kTrue);
        AppendRow(added.get(), fRows.Length() - 1);
    }
    return fRows.GetAt(static_cast<uint32>(at));
}

ITBHTMLTable::Cell& TBHTMLTable::GetCell(int32 column, int32 row)
{
    return GetRow(row)->GetCell(column);
}

const ITBHTMLTable::Cell* TBHTMLTable::PeekCell(int32 column, int32 row) const
{
    // Gives null for a missing row or cell instead of growing the table, so reading cannot change
    // its size.
    if (row < 0 || column < 0 || row >= fRows.Length()) return nullptr;
    const TBHTMLTableRow* cells = fRows.GetAt(static_cast<uint32>(row));
    return column < cells->GetCellCount() ? &cells->GetCells()[static_cast<size_t>(column)] : nullptr;
}

void TBHTMLTable::AddRowsThrough(int32 row)
{
    if (row >= 0) GetRow(row);
}

void TBHTMLTable::SetLinkedObject(IPMUnknown* object)
{
    if (object == fLinkedObject) return;
    if (object) object->AddRef();
    if (fLinkedObject) fLinkedObject->Release();
    fLinkedObject = object;
}

void TBHTMLTable::SetGridLimits(int32 rows, int32 columns)
{
    fMaxRows = std::max(rows, 1);
    fMaxColumns = std::max(columns, 1);
}

// ---- Tokens and attributes

void TBHTMLTable::HTMLTokenizer(const PMString& text, K2Vector<PMString>& tokens)
{
    // A tag becomes a token of its own, brackets included, and the text between tags stays whole.
    // A closing bracket outside a tag is plain text, so a TD tag, the text a > b and an end tag
    // make three tokens.
    std::u16string current;
    bool inTag = false;
    auto flush = [&] {
        if (current.empty()) return;
        tokens.push_back(PMString(current));
        current.clear();
    };
    for (const char16_t c : text.Units()) {
        if (c == u'<') {
            flush();
            current.push_back(c);
            inTag = true;
        } else if (c == u'>' && inTag) {
            current.push_back(c);
            flush();
            inTag = false;
        } else {
            current.push_back(c);
        }
    }
    flush();
}

bool16 TBHTMLTable::StartsWith(const PMString& token, const char16_t* prefix)
{
    // The prefix must be given in capitals. It also matches longer names, as TH matches THEAD, so
    // PopTable has to test the longer ones first.
    const std::u16string& units = token.Units();
    size_t i = 0;
    for (; prefix[i]; ++i)
        if (i >= units.size() || Upper(units[i]) != prefix[i]) return kFalse;
    return kTrue;
}

void TBHTMLTable::ParseTagsParams(const PMString& attributes, K2Vector<std::pair<PMString, PMString>>& pairs)
{
    // Characters build a name up to the equals sign, then a value up to white space outside
    // quotes. The text colspan="2" class="big one" gives colspan with 2 and class with big one;
    // the quotes are dropped.
    std::u16string key;
    std::u16string value;
    bool afterEquals = false;
    bool inQuote = false;
    for (const char16_t c : attributes.Units()) {
        if (!afterEquals) {
            if (c == u'=')
                afterEquals = true;
            else if (!IsWhite(c))
                key.push_back(c);
        } else if (!inQuote && IsWhite(c)) {
            pairs.emplace_back(PMString(key), PMString(value));
            key.clear();
            value.clear();
            afterEquals = false;
        } else if (c == u'"') {
            inQuote = !inQuote;
        } else if (c != u'>' && c != u'/') {
            value.push_back(c);
        }
    }
    if (afterEquals) pairs.emplace_back(PMString(key), PMString(value));
}

void TBHTMLTable::ExtractCell(const PMString& attributes, Cell& cell)
{
    // The spans restart at 1 for each cell; other fields keep their values unless an attribute
    // names them.
    cell.fColSpan = 1;
    cell.fRowSpan = 1;
    K2Vector<std::pair<PMString, PMString>> pairs;
    ParseTagsParams(attributes, pairs);
    for (const auto& [name, value] : pairs) {
        PMString key(name);
        // Names match in any case. Values are compared as written, except for VALIGN.
        key.ToUpper();
        if (key == PMString("COLSPAN")) {
            cell.fColSpan = Clamped(value.GetAsNumber(), kMaxColSpan);
        } else if (key == PMString("ROWSPAN")) {
            cell.fRowSpan = Clamped(value.GetAsNumber(), kMaxRowSpan);
        } else if (key == PMString("CLASS") || key == PMString("STYLE") || key == PMString("CELLSTYLE")) {
            // Three attributes feed one field, so the last of them in the markup wins.
            cell.fStyleName = value;
        } else if (key == PMString("WIDTH")) {
            if (value == PMString("FIXED"))
                cell.fWidthMode = Cell::kWidthFixed;
            else if (value == PMString("VARIABLE"))
                cell.fWidthMode = Cell::kWidthVariable;
            else if (value == PMString("FITTOTEXT"))
                cell.fWidthMode = Cell::kWidthFitToText;
            else
                cell.fWidthText = value;
        } else if (key == PMString("HEIGHT")) {
            cell.fHeightText = value;
        } else if (key == PMString("VMERGE")) {
            cell.fVerticalMerge = GetMergeOption(value);
        } else if (key == PMString("HMERGE")) {
            cell.fHorizontalMerge = GetMergeOption(value);
        } else if (key == PMString("DELETE")) {
            if (value == PMString("NEVER")) cell.fDeleteMode = Cell::kDeleteNever;
            if (value == PMString("IFEMPTY")) cell.fDeleteMode = Cell::kDeleteIfEmpty;
        } else if (key == PMString("INDEX")) {
            cell.fIndex = value.GetAsNumber();
        } else if (key == PMString("VALIGN")) {
            PMString upper(value);
            upper.ToUpper();
            if (upper == PMString("TOP")) cell.fVerticalAlignment = Cell::kAlignTop;
            if (upper == PMString("BOTTOM")) cell.fVerticalAlignment = Cell::kAlignBottom;
            if (upper == PMString("MIDDLE")) cell.fVerticalAlignment = Cell::kAlignMiddle;
        } else if (key == PMString("ROTATION")) {
            cell.fRotation = value.GetAsDouble();
        }
    }
}

// ---- The markup parser

int32 TBHTMLTable::GetNextFreeCell(int32 column, int32 row)
{
    // Steps over places taken by spans of earlier cells: with column 0 covered from the row above,
    // a start at 0 gives 1. Cells past the row's end are created on the way, and the loop relies
    // on a new cell being free.
    TBHTMLTableRow* cells = GetRow(row);
    int32 at = std::max(column, 0);
    while (!cells->GetCell(at).fFree) ++at;
    return at;
}

void TBHTMLTable::CloseCell(int32 column, int32 row, int32 colSpan, int32 rowSpan, const PMString& text, bool header,
                            bool footer)
{
    // Nothing is written past the limits; fCut records that content was cut.
    if (column >= fMaxColumns || row >= fMaxRows) {
        fCut = true;
        return;
    }
    // Written as a subtraction so that a large span cannot overflow a sum. With fMaxColumns at 10,
    // a span of 5 at column 8 becomes 2.
    if (colSpan > fMaxColumns - column || rowSpan > fMaxRows - row) {
        fCut = true;
        colSpan = std::min(colSpan, fMaxColumns - column);
        rowSpan = std::min(rowSpan, fMaxRows - row);
    }
    if (colSpan > 1 || rowSpan > 1) FitSpanToBudget(column, row, colSpan, rowSpan);
    for (int32 j = 0; j < rowSpan; ++j) {
        TBHTMLTableRow* cells = GetRow(row + j);
        for (int32 i = 0; i < colSpan; ++i) {
            Cell& cell = cells->GetCell(column + i);
            if (i == 0 && j == 0) cell.fText = text;
            cell.fSecondaryText = PMString();
            // Covered cells are taken as well, which makes GetNextFreeCell pass over them when
            // later rows are read.
            cell.fFree = kFalse;
            if (header)
                cell.fHeader = kTrue;
            else if (footer)
                cell.fFooter = kTrue;
            // Zero marks a cell covered from the left or from above. As column and row span, a 2
            // by 2 span gives 2/2 and 0/2 in its first row, 2/0 and 0/0 in its second.
            cell.fColSpan = i == 0 ? colSpan : 0;
            cell.fRowSpan = j == 0 ? rowSpan : 0;
        }
    }
}

void TBHTMLTable::FitSpanToBudget(int32 column, int32 row, int32& colSpan, int32& rowSpan)
{
    // Counts the cells a row would have to gain: with 3 cells, a span of 4 at column 2 needs 2 + 4
    // - 3 = 3. Cells already there cost nothing.
    const auto made = [&](int32 at, int32 span) {
        const int32 have = at < GetRowCount() ? GetRow(at)->GetCellCount() : 0;
        return std::max(column + span - have, 0);
    };
    int32 rows = 0;
    // Pays for whole rows from the top until one costs more than is left; the span ends above that
    // row.
    for (; rows < rowSpan; ++rows) {
        const int32 cells = made(row + rows, colSpan);
        if (cells > fSpannedCellsLeft) break;
        fSpannedCellsLeft -= cells;
    }
    if (rows == rowSpan) return;
    fCut = true;
    if (rows == 0) {
        // Not even the span's own row: it narrows to what is left of the budget.
        colSpan = std::max(colSpan - (made(row, colSpan) - fSpannedCellsLeft), 1);
        // For a span of 10 needing 8 new cells with 5 left, the width became 10 - (8 - 5) = 7,
        // which needs exactly the 5.
        fSpannedCellsLeft -= made(row, colSpan);
        rows = 1;
    }
    rowSpan = rows;
}

int32 TBHTMLTable::PopTable(const PMString& markup, bool16 skipOuter)
{
    fCut = false;
    fSpannedCellsLeft = kMostSpannedCells;
    K2Vector<PMString> tokens;
    HTMLTokenizer(markup, tokens);
    // New markup goes below the rows already there: a table of 3 rows gains row 3, and parsing
    // starts in it.
    GetRow(GetRowCount());

    bool skip = skipOuter != kFalse;
    int32 depth = 0;
    int32 row = GetRowCount() - 1;
    int32 column = 0;
    int32 colSpan = 1;
    int32 rowSpan = 1;
    bool inCell = false;
    bool inRow = false;
    bool inHead = false;
    bool inFoot = false;
    // The open cell lies past the grid limits: its text goes nowhere.
    bool dropped = false;
    bool cellHeader = false;
    bool cellFooter = false;
    std::u16string text;

    for (const PMString& token : tokens) {
        // With skipOuter the first table tag is the table being read; each further one raises the
        // depth until its end tag.
        if (StartsWith(token, u"<TABLE")) {
            if (skip)
                skip = false;
            else
                ++depth;
        } else if (StartsWith(token, u"</TABLE")) {
            // The end tag that brings the depth back to 0 still belongs to the nested table, which
            // is why the test below looks for it too.
            --depth;
        }
        // A nested table stays as markup in the cell's text.
        if (depth >= 1 || (depth == 0 && StartsWith(token, u"</TABLE"))) {
            text += token.Units();
            continue;
        }
        if (StartsWith(token, u"<THEAD")) {
            inHead = true;
            inFoot = false;
            continue;
        }
        if (StartsWith(token, u"<TFOOT")) {
            inFoot = true;
            inHead = false;
            continue;
        }
        if (StartsWith(token, u"</TFOOT") || StartsWith(token, u"</THEAD")) {
            inHead = inFoot = false;
            continue;
        }
        const bool opensCell = StartsWith(token, u"<TD") || StartsWith(token, u"<TH") || StartsWith(token, u"<TF");
        const bool opensRow = StartsWith(token, u"<TR");
        bool handled = false;
        // End tags may be missing, so an open cell is also ended by the next cell, the next row or
        // the row's end.
        if (StartsWith(token, u"</TD") || StartsWith(token, u"</TH") || StartsWith(token, u"</TF") ||
            (inCell && (opensCell || opensRow || StartsWith(token, u"</TR")))) {
            if (!dropped)
                CloseCell(column, row, colSpan, rowSpan, PMString(text), cellHeader || inHead, cellFooter || inFoot);
            column += colSpan;
            inCell = false;
            dropped = false;
            cellHeader = cellFooter = false;
            handled = true;
            text.clear();
        }
        if (opensCell) {
            colSpan = rowSpan = 1;
            text.clear();
            inCell = true;
            // The section decides before the tag does: in a foot section a TH cell is a footer,
            // and the two flags exclude each other.
            cellHeader = inHead || (!inFoot && StartsWith(token, u"<TH"));
            cellFooter = !cellHeader && (inFoot || StartsWith(token, u"<TF"));
            // Checked before the search for a free cell, which would create rows and cells past
            // the limits.
            dropped = row >= fMaxRows || column >= fMaxColumns;
            if (!dropped) column = GetNextFreeCell(column, row);
            dropped = dropped || column >= fMaxColumns;
            // A dropped cell is still parsed, into a throwaway, because its column span moves the
            // cells after it.
            Cell scratch;
            Cell& cell = dropped ? scratch : GetCell(column, row);
            if (!dropped) {
                cell.fHeader = cellHeader ? kTrue : kFalse;
                cell.fFooter = cellFooter ? kTrue : kFalse;
            }
            ExtractCell(PMString(token.Units().substr(3)), cell);
            colSpan = cell.fColSpan;
            rowSpan = cell.fRowSpan;
            if (dropped) fCut = true;
            handled = true;
        }
        // A new row tag also ends a row left open. The open cell was stored above, while row still
        // had its old number.
        if (StartsWith(token, u"</TR") || (inRow && opensRow)) {
            ++row;
            column = 0;
            inRow = false;
            inCell = false;
            handled = true;
        }
        if (opensRow) {
            if (row < fMaxRows)
                GetRow(row)->fRowAttributes = PMString(token.Units().substr(3));
            else
                fCut = true;
            inRow = true;
            handled = true;
        }
        if (!handled) text += token.Units();
    }
    if (inCell && !dropped && !text.empty()) GetCell(column, row).fText = PMString(text);
    StipCellWhiteSpace();
    return 1;
}

// ---- Rows and columns

void TBHTMLTable::SquareUp()
{
    const int32 columns = GetColCount();
    for (int32 r = 0; r < fRows.Length(); ++r) {
        TBHTMLTableRow* row = fRows.GetAt(static_cast<uint32>(r));
        // Asking for the last column lengthens the row to full width; with 0 columns no row is
        // short.
        if (row->GetCellCount() < columns) row->GetCell(columns - 1);
    }
}

void TBHTMLTable::RemoveColumn(int32 column)
{
    if (column < 0) return;
    for (int32 r = 0; r < fRows.Length(); ++r) {
        TBHTMLTableRow* row = fRows.GetAt(static_cast<uint32>(r));
        row->RemoveCell(column);
    }
}

void TBHTMLTable::RemoveRow(int32 row)
{
    if (row < 0 || row >= fRows.Length()) return;
    TBHTMLTableRow* leaving = fRows.GetAt(static_cast<uint32>(row));
    // Detached and counted out before the list lets go of the row, since the list may hold the
    // last reference.
    leaving->SetShape(nullptr);
    fShape.RowLeft(leaving->GetWidth());
    fRows.Remove(static_cast<uint32>(row));
}

void TBHTMLTable::CopyColumn(int32 from, int32 to)
{
    SquareUp();
    for (int32 r = 0; r < fRows.Length(); ++r) {
        TBHTMLTableRow* row = fRows.GetAt(static_cast<uint32>(r));
        // Taken as a copy, because GetCell(to) can add cells to the row while a reference to the
        // source is held.
        const Cell copy(row->GetCell(from));
        row->GetCell(to) = copy;
    }
}

int32 TBHTMLTable::CopyRow(int32 from, int32 to)
{
    SquareUp();
    const int32 columns = GetColCount();
    TBHTMLTableRow* source = GetRow(from);
    TBHTMLTableRow* target = GetRow(to);
    for (int32 c = 0; c < columns; ++c) {
        const Cell copy(source->GetCell(c));
        target->GetCell(c) = copy;
    }
    return columns;
}

void TBHTMLTable::InsertColumn(int32 index)
{
    // Without this an index would fall inside some rows and past the end of others, and the new
    // cells would not line up.
    SquareUp();
    const int32 columns = GetColCount();
    if (index == columns) {
        AppendColumn();
        return;
    }
    if (index < 0 || index > columns) return;
    for (int32 r = 0; r < fRows.Length(); ++r) {
        TBHTMLTableRow* row = fRows.GetAt(static_cast<uint32>(r));
        row->InsertCell(index, Cell());
    }
}

void TBHTMLTable::AppendColumn()
{
    SquareUp();
    for (TBHTMLTableRow* row : fRows) row->AppendCell(Cell());
}

int32 TBHTMLTable::InsertRows(int32 after, int32 count)
{
    for (int32 i = 0; i < count; ++i) {
        TBRefCountedPtr<TBHTMLTableRow> row(new TBHTMLTableRow, kTrue);
        AppendRow(row.get(), after);
    }
    return count;
}

int32 TBHTMLTable::InsertCols(int32 after, int32 count)
{
    SquareUp();
    for (int32 i = 0; i < count; ++i) InsertColumn(after + 1);
    return count;
}

int32 TBHTMLTable::InitRowsCols(int32 lastRow, int32 cellsPerRow)
{
    // Rows already there are left as they are: 1 row, lastRow 3 and cellsPerRow 5 add 3 rows of 5
    // cells and return 4.
    while (GetRowCount() <= lastRow) {
        TBRefCountedPtr<TBHTMLTableRow> added(new TBHTMLTableRow, kTrue);
        TBHTMLTableRow* row = added.get();
        AppendRow(row, fRows.Length() - 1);
        if (cellsPerRow > 0) row->GetCell(cellsPerRow - 1);
    }
    return GetRowCount();
}

void TBHTMLTable::MarkRowAsHidden(int32 row)
{
    if (row < 0 || row >= GetRowCount()) return;
    for (Cell& cell : GetRow(row)->EditCells()) cell.fHidden = kTrue;
}

void TBHTMLTable::MarkColAsHidden(int32 column)
{
    for (int32 r = 0; r < fRows.Length(); ++r) {
        TBHTMLTableRow* row = fRows.GetAt(static_cast<uint32>(r));
        if (column >= 0 && row->GetCellCount() > column) row->GetCell(column).fHidden = kTrue;
    }
}

void TBHTMLTable::StipCellWhiteSpace()
{
    for (int32 r = 0; r < fRows.Length(); ++r)
        for (Cell& cell : fRows.GetAt(static_cast<uint32>(r))->EditCells()) TBStringUtils::StripWhiteSpace(cell.fText);
}

void TBHTMLTable::ApplyCleansing(ITBRecord* record, const PMString& cleansing)
{
    Utils<ITBClassFactory> factory;
    std::unique_ptr<ITBTextOptions> options(factory ? factory->NewTextOptions() : nullptr);
    if (!options) return;
    options->SetCleansingOptions(cleansing);
    // The replace set depends on the cleansing options, so they are set first, and both steps
    // precede the first cell.
    options->BuildReplaceSet();
    for (int32 r = 0; r < fRows.Length(); ++r) {
        for (Cell& cell : fRows.GetAt(static_cast<uint32>(r))->EditCells()) {
            PMString out;
            if (options->ApplyCleansing(PMString(), record, cell.fText, out)) cell.fText = out;
        }
    }
}

// ---- Sections and columns by content

void TBHTMLTable::SetHeaderRowCount(int32 count)
{
    // Fills short rows first, so that each row has a first cell to carry the flag
    // GetHeaderBodyCount reads.
    SquareUp();
    for (int32 r = 0; r < fRows.Length(); ++r) {
        for (Cell& cell : fRows.GetAt(static_cast<uint32>(r))->EditCells()) {
            cell.fHeader = r < count ? kTrue : kFalse;
            if (r < count) cell.fFooter = kFalse;
        }
    }
}

void TBHTMLTable::SetFooterRowCount(int32 count)
{
    SquareUp();
    const int32 rows = fRows.Length();
    for (int32 r = 0; r < rows; ++r) {
        for (Cell& cell : fRows.GetAt(static_cast<uint32>(r))->EditCells()) {
            // With 10 rows and a count of 2, rows 8 and 9 become footer. They lose any header
            // flag, so the later of two overlapping calls wins.
            cell.fFooter = r >= rows - count ? kTrue : kFalse;
            if (r >= rows - count) cell.fHeader = kFalse;
        }
    }
}

void TBHTMLTable::GetHeaderBodyCount(int32& header, int32& body, int32& footer) const
{
    const int32 rows = fRows.Length();
    int32 h = 0;
    int32 b = 0;
    int32 f = 0;
    bool seenHeader = false;
    bool seenBody = false;
    for (int32 r = 0; r < rows; ++r) {
        // The first cell speaks for its row. Footer rows before anything else and header rows
        // after body rows count as body.
        const Cell* first = PeekCell(0, r);
        if (first && first->fFooter) {
            if (seenHeader || seenBody) {
                ++f;
            } else {
                ++b;
                seenBody = true;
            }
        } else if (first && first->fHeader) {
            if (seenBody) {
                ++b;
            } else if (first->fRowSpan > 0) {
                h += first->fRowSpan;
                // A header cell spanning 3 rows adds 3, and the loop steps over the 2 rows it
                // covers.
                r += first->fRowSpan - 1;
                seenHeader = true;
            } else {
                ++h;
                seenHeader = true;
            }
        } else {
            ++b;
            seenBody = true;
        }
    }
    // Headers with no body: the rest becomes body, so 2 header and 3 footer rows give 2, 3 and 0.
    if (h > 0 && h < rows && b == 0) {
        header = h;
        body = rows - h;
        footer = 0;
    } else if (h > 0 && b > 0) {
        header = h;
        body = b;
        footer = f;
    } else {
        // Without header rows, or with nothing but header rows, the whole table is body, footers
        // included.
        header = 0;
        footer = 0;
        body = rows;
    }
}

int32 TBHTMLTable::GetHeaderRowColumnData(int32 column, PMString& name)
{
    // The fallback name counts from 1, so column 2 is cell3. The bounds are checked before
    // GetCell, which would otherwise add cells.
    name = PMString("cell");
    name.AppendNumber(column + 1);
    if (GetRowCount() <= 0 || column < 0 || column >= GetColCount()) return 0;
    const Cell& cell = GetCell(column, 0);
    if (!cell.fHeader) return 0;
    name = cell.fText;
    return 1;
}

void TBHTMLTable::RemoveEmptyColumns()
{
    RemoveEmptyColumns(false);
}

void TBHTMLTable::RemoveEmptyColumnsIfFlagged()
{
    RemoveEmptyColumns(true);
}

void TBHTMLTable::RemoveEmptyColumns(bool flaggedOnly)
{
    // Goes from the right, so a removal does not shift the columns still to be checked.
    for (int32 column = GetColCount() - 1; column >= 0; --column) {
        if (flaggedOnly) {
            const Cell* first = PeekCell(column, 0);
            if (!first || first->fDeleteMode != Cell::kDeleteIfEmpty) continue;
        }
        bool empty = true;
        for (int32 row = 0; row < GetRowCount() && empty; ++row) {
            const Cell* cell = PeekCell(column, row);
            // Header text does not keep a column: one with a heading over empty body cells is
            // removed.
            if (!cell || cell->fHeader) continue;
            PMString text(cell->fText);
            // White space counts as empty for flagged columns alone; otherwise a single space
            // keeps the column.
            if (flaggedOnly) TBStringUtils::StripWhiteSpace(text);
            empty = text.IsEmpty();
        }
        if (empty) RemoveColumn(column);
    }
}
