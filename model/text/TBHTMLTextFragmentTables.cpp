// Tables of a fragment: their models with a fragment per cell, their flattened text, the
// tabular-field walk and table measuring.

#include "TBHTMLTextFragment.h"
#include "TBHTMLTextFragmentElements.h"

#include "ITBCellFormattingOptions.h"
#include "ITBClassFactory.h"
#include "TBHTMLTableCell.h"
#include "TBStringUtils.h"

#include "base/PMReal.h"
#include "base/PMString.h"
#include "objectmodel/Utils.h"

#include <algorithm>

namespace {

// Guards access to v.element, which is valid for elements and templates alone; text, comments and
// white space use another member of the union. Null counts as no element.
bool IsTableElementNode(const GumboNode* node)
{
    return node && (node->type == GUMBO_NODE_ELEMENT || node->type == GUMBO_NODE_TEMPLATE);
}

// Works on its own copy, so callers can compare keywords in lower case and still store the value
// as it was written.
PMString LowerCasedTableValue(PMString value)
{
    value.ToLower();
    return value;
}

// Spans come from data: a span of thousands would make that many cells.
int32 ClampedSpan(int32 span, int32 most)
{
    // With a limit of 100, a span of 5000 becomes 100. Zero and negative spans become 1, so a cell
    // read from markup always covers at least its own place.
    return span < 1 ? 1 : std::min(span, most);
}

}  // namespace

// Without a class factory there is no table model, and fTable stays null; the methods that fill,
// insert or flatten the table test for that. Limits of zero or less mean the defaults.
TBHTMLTextFragment::Element_TABLE::Element_TABLE(const GumboNode* node, int32 start, const Parse* parse,
                                                 ITBTextStyler* styler, int32 maxRows, int32 maxColumns)
    : Element(kTable, node, start, parse), fTextStyler(styler)
{
    Utils<ITBClassFactory> factory;
    fTable = factory ? factory->NewHTMLTable() : nullptr;
    if (!fTable) return;
    fTable->AddRef();
    fMaxRows = maxRows > 0 ? maxRows : ITBHTMLTable::kDefaultMaxRows;
    fMaxColumns = maxColumns > 0 ? maxColumns : ITBHTMLTable::kDefaultMaxColumns;
}

TBHTMLTextFragment::Element_TABLE::~Element_TABLE()
{
    // Gives back the references taken in ConsumeCell, one for each fragment in the list, and then
    // the one the constructor took on the table.
    for (TBHTMLTextFragment* fragment : fCellFragments) fragment->Release();
    if (fTable) fTable->Release();
}

void TBHTMLTextFragment::Element_TABLE::Consume_TABLE(TBHTMLTextFragment* owner, bool16 embedTags, bool16 cleanupMode,
                                                      bool16 tablePlaceholders, bool16 forComparison)
{
    if (!fTable) return;
    PMString value;
    if (GetAttribute("style", value)) fTable->SetTableStyle(value);
    if (GetAttribute("width", value)) {
        value = LowerCasedTableValue(value);
        PMReal points;
        // A measurement is tried first and the keywords only when that fails. The value is already
        // in lower case, so "AUTO" works as well as "auto". Any other text leaves the table's
        // sizing unchanged.
        if (TBStringUtils::ConvertStringToPoints(value, points))
            fTable->SetTableWidth(points);
        else if (value == PMString("auto"))
            fTable->SetColumnSizing(ITBHTMLTable::kColumnsAuto);
        else if (value == PMString("automax"))
            fTable->SetColumnSizing(ITBHTMLTable::kColumnsAutoMax);
    }
    const GumboVector& children = fNode->v.element.children;
    for (unsigned int i = 0; i < children.length; ++i)
        Consume_TABLE_NODE(static_cast<const GumboNode*>(children.data[i]), owner, embedTags, cleanupMode,
                           tablePlaceholders, forComparison);
}

// Recursive walk that keeps the cursor: fRow and fColumn for the place, and two depth counters for
// head and foot. Sections such as "tbody" are simply passed through. The start and end of each
// node are logged around its children, so embedded tags come out in document order.
void TBHTMLTextFragment::Element_TABLE::Consume_TABLE_NODE(const GumboNode* node, TBHTMLTextFragment* owner,
                                                           bool16 embedTags, bool16 cleanupMode,
                                                           bool16 tablePlaceholders, bool16 forComparison)
{
    if (!IsTableElementNode(node)) {
        // Text between the cells has no place in the grid. With embedded tags it is kept as hidden
        // text in the root fragment, otherwise it is dropped.
        if (embedTags && (node->type == GUMBO_NODE_TEXT || node->type == GUMBO_NODE_CDATA))
            owner->GetRootFragment()->InsertHiddenConditional(fParse->Text(node->v.text.text));
        return;
    }
    owner->Log_StartTag(node, embedTags);
    const GumboTag tag = node->v.element.tag;
    if (tag == GUMBO_TAG_THEAD) ++fHeadDepth;
    if (tag == GUMBO_TAG_TFOOT) ++fFootDepth;
    bool walkChildren = true;
    if (tag == GUMBO_TAG_TR) {
        ++fRow;
        // The row counter runs on past the limit so that ConsumeCell can tell the cells there are
        // to be dropped, but the model gets no rows for them.
        if (fRow < fMaxRows) fTable->AddRowsThrough(fRow);
        // One before the first column, because ConsumeCell steps forward before it places a cell.
        fColumn = -1;
    } else if (tag == GUMBO_TAG_TD || tag == GUMBO_TAG_TH) {
        // The cell's content is read by its own fragment. Not walking it here also keeps the rows
        // of a table inside the cell from being counted as rows of this one.
        walkChildren = false;
        ConsumeCell(node, owner, embedTags, cleanupMode, tablePlaceholders, forComparison);
    }
    if (walkChildren) {
        const GumboVector& children = node->v.element.children;
        for (unsigned int i = 0; i < children.length; ++i)
            Consume_TABLE_NODE(static_cast<const GumboNode*>(children.data[i]), owner, embedTags, cleanupMode,
                               tablePlaceholders, forComparison);
    }
    owner->Log_EndTag(node, embedTags);
    if (tag == GUMBO_TAG_THEAD) --fHeadDepth;
    if (tag == GUMBO_TAG_TFOOT) --fFootDepth;
}

// Finds the next free place in the row, reads the cell's attributes into the model and gives the
// cell a fragment of its own for its content. The order matters: spans must be clamped and noted
// before the next cell looks for its place.
void TBHTMLTextFragment::Element_TABLE::ConsumeCell(const GumboNode* node, TBHTMLTextFragment* owner, bool16 embedTags,
                                                    bool16 cleanupMode, bool16 tablePlaceholders, bool16 forComparison)
{
    // A cell before any row starts the first.
    if (fRow < 0) fRow = 0;
    ++fColumn;
    int32 column = fColumn;
    int32 row = fRow;
    // Skips places taken by spans. After a 2 by 2 cell at column 0, row 0, the next row starts at
    // column 0, finds that anchor and moves to 0 + 2, so its first cell lands in column 2.
    // GetAnchorCell overwrites column and row with the anchor's, so both are set again for each
    // round.
    while (GetAnchorCell(column, row)) {
        const TBHTMLTableCell* anchor = fTable->PeekCell(column, row);
        fColumn = column + (anchor ? int32{anchor->fColSpan} : 1);
        column = fColumn;
        row = fRow;
    }
    Element element(kTag, node, 0, fParse);
    TBHTMLTableCell scratch;
    // A cell past the grid limits is left out, its content with it.
    const bool kept = fRow < fMaxRows && fColumn < fMaxColumns;
    // A cell outside the limits is read into a scratch cell, so the model is never asked for a
    // place beyond them.
    TBHTMLTableCell& cell = kept ? fTable->GetCell(fColumn, fRow) : scratch;
    if (!kept) fCut = true;
    Consume_TBHTMLTableCell(element, cell);
    if (!kept) return;
    // A span reaching past the limits ends at them.
    if (cell.fColSpan > fMaxColumns - fColumn) {
        // With a limit of 10 columns, a cell at column 8 with a span of 5 is cut to 2. This comes
        // before NoteSpans, so the covers and the model agree.
        cell.fColSpan = fMaxColumns - fColumn;
        fCut = true;
    }
    if (cell.fRowSpan > fMaxRows - fRow) {
        cell.fRowSpan = fMaxRows - fRow;
        fCut = true;
    }
    NoteSpans(fColumn, fRow, cell.fColSpan, cell.fRowSpan);

    auto* fragment = new TBHTMLTextFragment(owner->fFlags);
    fragment->AddRef();
    // The list holds a reference of its own, released in the destructor. It keeps the fragment
    // alive for as long as this element.
    fCellFragments.push_back(fragment);
    // The child nodes and their text belong to the owner's parse, so the fragment shares it
    // instead of parsing again. The table limits are handed on too, for tables inside the cell.
    fragment->fParse = owner->fParse;
    fragment->fParent = owner;
    fragment->fTextStyler = fTextStyler;
    fragment->fMaxTableRows = owner->fMaxTableRows;
    fragment->fMaxTableColumns = owner->fMaxTableColumns;
    cell.SetContentFragment(fragment);
    const GumboVector& children = node->v.element.children;
    for (unsigned int i = 0; i < children.length; ++i) {
        const auto* child = static_cast<const GumboNode*>(children.data[i]);
        if (cleanupMode)
            fragment->ConsumeNodes_eHTMLCleanup(child);
        else
            fragment->ConsumeNodes_eInsertion(child, embedTags, tablePlaceholders, forComparison);
    }
    if (cleanupMode) {
        // In cleanup mode the cell also gets its content as plain text. Otherwise InsertBreaks
        // runs once, after all children have been read.
        cell.fText = PMString(fragment->GetText());
        cell.fText.SetTranslatable(kFalse);
    } else {
        fragment->InsertBreaks();
    }
    // Only while the owner's walk runs.
    fragment->fParent = nullptr;
}

void TBHTMLTextFragment::Element_TABLE::Consume_TBHTMLTableCell(const Element& element, TBHTMLTableCell& cell)
{
    // The section decides before the tag does: a "td" inside "thead" is a header cell, and a "th"
    // inside "tfoot" is a footer cell. "th" counts by itself only outside both.
    if (fHeadDepth >= 1)
        cell.fHeader = kTrue;
    else if (fFootDepth > 0)
        cell.fFooter = kTrue;
    else if (element.GetTag() == GUMBO_TAG_TH)
        cell.fHeader = kTrue;

    cell.fColSpan = 1;
    cell.fRowSpan = 1;
    int32 number = 0;
    if (element.GetAttribute("colspan", number)) cell.fColSpan = ClampedSpan(number, ITBHTMLTable::kMaxColSpan);
    if (element.GetAttribute("rowspan", number)) cell.fRowSpan = ClampedSpan(number, ITBHTMLTable::kMaxRowSpan);

    PMString value;
    // Three names for one setting, and the last one present wins: "cellstyle" over "class" over
    // "style".
    for (const char* name : {"style", "class", "cellstyle"}) {
        if (!element.GetAttribute(name, value)) continue;
        cell.fStyleName = value;
        if (ITBCellFormattingOptions* options = cell.GetFormattingOptions()) options->SetCellStyleName(value);
    }
    PMReal points;
    // Keywords set only the mode. Anything else is kept as written in fWidthText, even if it is no
    // valid measurement; the formatting options get a width only when the conversion succeeds.
    if (element.GetAttribute("width", value)) {
        const PMString lower = LowerCasedTableValue(value);
        if (lower == PMString("fixed")) {
            cell.fWidthMode = TBHTMLTableCell::kWidthFixed;
        } else if (lower == PMString("variable")) {
            cell.fWidthMode = TBHTMLTableCell::kWidthVariable;
        } else if (lower == PMString("fittotext")) {
            cell.fWidthMode = TBHTMLTableCell::kWidthFitToText;
        } else {
            cell.fWidthText = value;
            if (TBStringUtils::ConvertStringToPoints(value, points))
                if (ITBCellFormattingOptions* options = cell.GetFormattingOptions()) options->SetCellWidth(points);
        }
    }
    if (element.GetAttribute("height", value)) {
        cell.fHeightText = value;
        if (TBStringUtils::ConvertStringToPoints(value, points))
            if (ITBCellFormattingOptions* options = cell.GetFormattingOptions()) options->SetCellHeight(points);
    }
    if (element.GetAttribute("index", number)) cell.fIndex = number;
    // An unknown word leaves the mode as it was. The same holds for "valign" below.
    if (element.GetAttribute("delete", value)) {
        const PMString lower = LowerCasedTableValue(value);
        if (lower == PMString("never")) cell.fDeleteMode = TBHTMLTableCell::kDeleteNever;
        if (lower == PMString("ifempty")) cell.fDeleteMode = TBHTMLTableCell::kDeleteIfEmpty;
    }
    if (element.GetAttribute("vmerge", value)) {
        value.ToUpper();
        cell.fVerticalMerge = ITBHTMLTable::GetMergeOption(value);
    }
    if (element.GetAttribute("hmerge", value)) {
        value.ToUpper();
        cell.fHorizontalMerge = ITBHTMLTable::GetMergeOption(value);
    }
    if (element.GetAttribute("valign", value)) {
        const PMString lower = LowerCasedTableValue(value);
        if (lower == PMString("top")) cell.fVerticalAlignment = TBHTMLTableCell::kAlignTop;
        if (lower == PMString("bottom")) cell.fVerticalAlignment = TBHTMLTableCell::kAlignBottom;
        if (lower == PMString("middle")) cell.fVerticalAlignment = TBHTMLTableCell::kAlignMiddle;
    }
    if (element.GetAttribute("rotation", value)) cell.fRotation = value.GetAsDouble();
}

// Each cell notes the columns it spans with the rows it reaches down to, so the cursor
// asks one entry per column instead of walking up the rows above it.
void TBHTMLTextFragment::Element_TABLE::NoteSpans(int32 column, int32 row, int32 colSpan, int32 rowSpan)
{
    // A cell of 1 by 1 covers nothing but itself, and the cursor leaves it by its normal step.
    if (colSpan <= 1 && rowSpan <= 1) return;
    const int32 through = std::min(column + colSpan, fMaxColumns);
    if (static_cast<int32>(fCovers.size()) < through) fCovers.resize(static_cast<size_t>(through));
    // One entry per column is enough because rows are read from top to bottom: a newer cell
    // replaces an entry whose rows have already been passed. A cell in row 2 with a row span of 3
    // reaches down to row 4, hence the - 1.
    for (int32 c = column; c < through; ++c) fCovers[static_cast<size_t>(c)] = Cover{column, row, row + rowSpan - 1};
}

// Tells whether the place belongs to a cell that starts elsewhere, and if so changes column and
// row to that cell's. On false both are left alone. A column past the end of the list was never
// spanned.
bool TBHTMLTextFragment::Element_TABLE::GetAnchorCell(int32& column, int32& row)
{
    if (column < 0 || column >= static_cast<int32>(fCovers.size())) return false;
    const Cover& cover = fCovers[static_cast<size_t>(column)];
    if (cover.fRow < 0 || row < cover.fRow || row > cover.fThroughRow) return false;
    // A spanning cell is its own anchor, so its first place doesn't count as covered.
    if (cover.fRow == row && cover.fColumn == column) return false;
    column = cover.fColumn;
    row = cover.fRow;
    return true;
}

// Looks at the tables of this fragment alone. A table within a cell belongs to that cell's
// fragment and isn't asked.
bool16 TBHTMLTextFragment::WasTableCut() const
{
    for (const auto& element : fElements)
        if (element->fKind == Element::kTable && static_cast<const Element_TABLE*>(element.get())->WasCut())
            return kTrue;
    return kFalse;
}

// ---- Flattening

namespace {

// The cast back is right as long as cells are given TBHTMLTextFragment objects, as ConsumeCell
// does. No cell gives null.
const TBHTMLTextFragment* CellFragment(const TBHTMLTableCell* cell)
{
    return cell ? static_cast<const TBHTMLTextFragment*>(cell->GetContentFragment()) : nullptr;
}

}  // namespace

// The first call replaces the table placeholders within fText itself; later calls return the same
// text.
std::u16string TBHTMLTextFragment::FlattenedText()
{
    TokenizeAnchors();
    return fText.Units();
}

// Writes the cells row by row, each followed by "|||", the last one included and with nothing
// extra between rows: a, b over c, d gives "a|||b|||c|||d|||". Columns to be left out are found in
// a first pass, since that depends on every row.
void TBHTMLTextFragment::Element_TABLE::Spit_TABLE(std::u16string& out)
{
    if (!fTable) return;
    const int32 columns = fTable->GetColCount();
    const int32 rows = fTable->GetRowCount();
    std::vector<bool> omitted(static_cast<size_t>(std::max(columns, 0)), false);
    for (int32 c = 0; c < columns; ++c) {
        const TBHTMLTableCell* first = fTable->PeekCell(c, 0);
        // The cell in the first row speaks for its column. Header cells are not tested for
        // content, so a column with a heading and no text below it is left out.
        if (!first || first->fDeleteMode != TBHTMLTableCell::kDeleteIfEmpty) continue;
        bool empty = true;
        for (int32 r = 0; r < rows && empty; ++r) {
            const TBHTMLTableCell* cell = fTable->PeekCell(c, r);
            if (!cell || cell->fHeader) continue;
            auto* fragment = const_cast<TBHTMLTextFragment*>(CellFragment(cell));
            empty = !fragment || fragment->FlattenedText().empty();
        }
        omitted[static_cast<size_t>(c)] = empty;
    }
    for (int32 r = 0; r < rows; ++r) {
        for (int32 c = 0; c < columns; ++c) {
            if (omitted[static_cast<size_t>(c)]) continue;
            const TBHTMLTableCell* cell = fTable->PeekCell(c, r);
            if (auto* fragment = const_cast<TBHTMLTextFragment*>(CellFragment(cell))) out += fragment->FlattenedText();
            out += u"|||";
            // Steps over the columns the cell covers, so a spanning cell writes one separator and
            // not one per column. The loop adds the last step itself.
            if (cell && cell->fColSpan > 1) c += cell->fColSpan - 1;
        }
    }
}

void TBHTMLTextFragment::TokenizeAnchors()
{
    // Must run only once: the placeholders are gone afterwards, and a second run would delete a
    // character of real text for each table.
    if (fTokenized) return;
    fTokenized = true;
    // Snapshot: the loop changes ranges, not the list.
    std::vector<Element_TABLE*> tables;
    for (const auto& element : fElements)
        if (element->fKind == Element::kTable) tables.push_back(static_cast<Element_TABLE*>(element.get()));
    for (Element_TABLE* table : tables) {
        std::u16string flat;
        table->Spit_TABLE(flat);
        std::u16string& text = fText.Units();
        // Read inside the loop, because the tables before this one have changed the text's length
        // and with it this table's start.
        const auto at = static_cast<size_t>(table->fStart);
        if (at < text.size()) text.erase(at, 1);
        text.insert(std::min(at, text.size()), flat);
        // One placeholder character gives way to the flat text. With 12 characters the range grows
        // by 11, and with an empty table it shrinks by 1.
        ExtendTagSize(table, static_cast<int32>(flat.size()) - 1);
    }
}

// ---- Tabular fields and measuring

void TBHTMLTextFragment::ConsumeNodes_eTabularField(const GumboNode* node)
{
    if (!IsTableElementNode(node)) return;
    if (node->v.element.tag == GUMBO_TAG_TABLE) {
        fContainsTable = true;
        auto table =
            std::make_unique<Element_TABLE>(node, Length(), fParse.get(), fTextStyler, fMaxTableRows, fMaxTableColumns);
        table->fTagName = TBHTMLFragmentNodeName(node, *fParse);
        auto* made = static_cast<Element_TABLE*>(AddElement(std::move(table)));
        made->Consume_TABLE(this, kFalse, kTrue, kFalse, kFalse);
        fLastTable = made;
        return;
    }
    const GumboVector& children = node->v.element.children;
    for (unsigned int i = 0; i < children.length; ++i)
        ConsumeNodes_eTabularField(static_cast<const GumboNode*>(children.data[i]));
}

bool16 TBHTMLTextFragment::ParseForTabularField(const WideString& html)
{
    const GumboNode* body = ParseHTML(html);
    if (!body) {
        // The error takes the place of the text, so a caller that shows the fragment shows the
        // reason. True means that the markup was parsed, not that it held a table.
        fText = WideString(fErrorText);
        return kFalse;
    }
    ConsumeNodes_eTabularField(body);
    return kTrue;
}

// Depth is passed by value, so leaving a table restores it without any bookkeeping. The counters
// are shared by reference through the whole walk. Only depth 1 is counted, which keeps tables
// inside cells out of the result.
void TBHTMLTextFragment::ConsumeNodes_TableDimensions(const GumboNode* node, int32 depth, int32& rowCount,
                                                      int32& cellCount, int32& columns, int32& rows)
{
    if (!IsTableElementNode(node)) return;
    const GumboTag tag = node->v.element.tag;
    if (tag == GUMBO_TAG_TABLE) {
        fContainsTable = true;
        if (++depth == 1) {
            rowCount = 0;
            cellCount = 0;
        }
    } else if (tag == GUMBO_TAG_TR && depth == 1) {
        // The results are the largest seen over all outermost tables. One table of 3 rows by 2
        // cells and another of 2 rows by 5 give 3 rows and 5 columns, a size neither of them has.
        rows = std::max(rows, ++rowCount);
        cellCount = 0;
    } else if ((tag == GUMBO_TAG_TD || tag == GUMBO_TAG_TH) && depth == 1) {
        // Counts the cells as written. Spans are not read, so a cell with a "colspan" of 3 counts
        // as one.
        columns = std::max(columns, ++cellCount);
    }
    const GumboVector& children = node->v.element.children;
    for (unsigned int i = 0; i < children.length; ++i)
        ConsumeNodes_TableDimensions(static_cast<const GumboNode*>(children.data[i]), depth, rowCount, cellCount,
                                     columns, rows);
}

bool16 TBHTMLTextFragment::ParseForTABLE(const WideString& html, int32& columns, int32& rows)
{
    const GumboNode* body = ParseHTML(html);
    // On a failed parse columns and rows keep the caller's values; they are reset only after this
    // point. A table without rows still returns true, with 0 for both.
    if (!body) return kFalse;
    columns = 0;
    rows = 0;
    int32 rowCount = 0;
    int32 cellCount = 0;
    ConsumeNodes_TableDimensions(body, 0, rowCount, cellCount, columns, rows);
    return fContainsTable ? kTrue : kFalse;
}
