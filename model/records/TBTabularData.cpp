/*
 * Keeps a table as ref-counted rows of ref-counted cells that grow on demand, and gives cells an
 * address built from a field ID and a record ID. Text enters through Ingest, SetData or a stream.
 * InitializeCellInternals or RebuildCommands then derives the IDs from cell positions or from
 * heading content, and stores them with a command string made from both. Look-ups by command,
 * clipping and local updates read those stored values, so they depend on that step having run
 * first. One change count, shared by all tables, tells RebuildCommands when stored commands may be
 * stale. Filtering shares rows with the source table, while a selection gets rows of its own that
 * share the cells.
 */
#include "TBTabularData.h"

#include "ITBBase64Utils.h"
#include "ITBClassFactory.h"
#include "ITBField.h"
#include "ITBFieldDefinition.h"
#include "ITBHTMLTable.h"
#include "ITBProject.h"
#include "ITBRecord.h"
#include "ITBRegExUtils.h"
#include "TBProjectProductField.h"
#include "TBProjectProductFieldString.h"
#include "TBProjectRecordHelper.h"
#include "TBRefCountedPtr.h"

#include "base/IPMStream.h"
#include "base/MemoryStream.h"
#include "base/StreamUtil.h"
#include "objectmodel/IPMUnknown.h"
#include "objectmodel/Utils.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <limits>

namespace {

using ICell = ITBTabularData::ICell;
using IRow = ITBTabularData::IRow;

// Field ID a and record ID b give TABLESTR('a','b'). _GetComputedFieldCommand builds with these
// pieces and _GetComputedFieldCommandIDs parses with them, so both follow a change made here.
const PMString kCommandPrefix("TABLESTR('");
const PMString kCommandSeparator("','");
const PMString kCommandEnd("')");

// Writes an apostrophe inside an ID twice, so O'Neil goes into the command as O''Neil;
// UndoubleApostrophes turns it back.
PMString DoubleApostrophes(const PMString& id)
{
    PMString out;
    for (int32 i = 0; i < id.CharCount(); ++i) {
        out.AppendW(id[i]);
        if (id[i] == u'\'') out.AppendW(static_cast<textchar>(u'\''));
    }
    return out;
}

// The first cell alone decides for the whole row. The dynamic look-up gives an empty row one blank
// cell, which carries no header state.
bool RowIsHeader(IRow* row)
{
    ICell* first = row ? row->GetCell(0, ICell::kDynamic) : nullptr;
    return first && first->HasState(ITBTabularData::kCellHeader);
}

// Header wins over footer: a first cell with both states makes a header row, so no row is counted
// as both.
bool RowIsFooter(IRow* row)
{
    ICell* first = row ? row->GetCell(0, ICell::kDynamic) : nullptr;
    return first && !first->HasState(ITBTabularData::kCellHeader) && first->HasState(ITBTabularData::kCellFooter);
}

// A span of the HTML cell as the tabular cell keeps it: the 16-bit value, held within the
// table (0 stays 0 for a covered cell).
int16 ClampedSpan(int32 span)
{
    // Clamping comes before the cast so that a large span cannot wrap: 40000 becomes 32767, and -2
    // becomes 0.
    return static_cast<int16>(std::clamp<int32>(span, 0, std::numeric_limits<int16>::max()));
}

// One call serves both directions. After a read the string is marked as not translatable, because
// it holds table data and not a key for the string tables.
void XferString(IPMStream* stream, PMString& text)
{
    text.ReadWrite(stream);
    if (stream->IsReading()) text.SetTranslatable(kFalse);
}

// A function-local static is constructed on first use, so the counter is ready even if a table is
// touched during static initialisation.
std::atomic<uint64>& TabularDataChangeCount()
{
    static std::atomic<uint64> count{0};
    return count;
}

}  // namespace

// Must be called for a change to cells or rows that can alter IDs; otherwise RebuildCommands may
// keep old commands. Relaxed ordering is enough because the number is only compared and guards no
// other memory.
void TBTabularData::NoteChange()
{
    TabularDataChangeCount().fetch_add(1, std::memory_order_relaxed);
}

// The value says that some table changed, not which one. Compare it for equality with a value
// saved earlier.
uint64 TBTabularData::GetChangeCount()
{
    return TabularDataChangeCount().load(std::memory_order_relaxed);
}

// ---------------------------------------------------------------------------------------
// Cells

ITBTabularData::ICell::~ICell()
{
    SetFormattingOptions(nullptr);
}

// The cell owns one reference to its options, and null gives it up, which is how the destructor
// releases them. The new object is referenced before the old one is released, so an object kept
// alive only through the old one survives the switch.
void ITBTabularData::ICell::SetFormattingOptions(ITBCellFormattingOptions* options)
{
    if (options == fFormattingOptions) return;
    if (options) options->AddRef();
    if (fFormattingOptions) fFormattingOptions->Release();
    fFormattingOptions = options;
}

// Keeps the text twice: fData as it was given, and fContent after the regex replacements of the
// options. Options therefore have to be set before this call, as Ingest does; setting them later
// leaves fContent unchanged until the next SetData.
void TBTabularData::DynamicCell::SetData(const PMString& data)
{
    NoteChange();
    fData = data;
    fData.SetTranslatable(kFalse);
    fContent = fData;
    if (!fFormattingOptions || fFormattingOptions->GetRegExReplacementCount() == 0) return;
    Utils<ITBRegExUtils> regex;
    if (!regex) return;
    // Replacements run in list order over the same string, so each one sees the result of those
    // before it.
    for (int32 i = 0; i < fFormattingOptions->GetRegExReplacementCount(); ++i) {
        PMString pattern, replacement;
        if (fFormattingOptions->GetRegExReplacement(i, pattern, replacement))
            regex->ProcessRegExReplacement_NEW(pattern, replacement, fContent);
    }
}

// Compares the command only. Contains checks project, record and field before it asks the cells.
bool16 TBTabularData::DynamicCell::Matches(const TBProjectProductFieldString& reference) const
{
    return fCommand == reference.GetCommand() ? kTrue : kFalse;
}

// The options go in first because SetData applies their replacements. States are only added: a
// flag that is false in the HTML cell does not clear a state this cell already has.
void TBTabularData::DynamicCell::Ingest(TBHTMLTableCell& cell)
{
    SetFormattingOptions(cell.PeekFormattingOptions());
    fColSpan = ClampedSpan(cell.fColSpan);
    fRowSpan = ClampedSpan(cell.fRowSpan);
    SetData(cell.fText);
    if (cell.fImage) AddState(kCellImage);
    if (cell.fHeader) AddState(kCellHeader);
    if (cell.fHidden) AddState(kCellHidden);
    if (cell.fFooter) AddState(kCellFooter);
}

// Makes an independent cell, except for the formatting options: both cells point to the same
// object, so replacements cleared through one are gone for the other. The text members are copied
// directly, which keeps fContent as it is instead of running the replacements again.
TBTabularData::DynamicCell* TBTabularData::DynamicCell::Copy() const
{
    auto* copy = new DynamicCell;
    copy->fState = fState;
    copy->fColSpan = fColSpan;
    copy->fRowSpan = fRowSpan;
    copy->fReserved = fReserved;
    copy->SetFormattingOptions(fFormattingOptions);
    copy->fCommand = fCommand;
    copy->fRecordID = fRecordID;
    copy->fFieldID = fFieldID;
    copy->fData = fData;
    copy->fContent = fContent;
    return copy;
}

// The order of these calls is the file layout, for reading and writing alike. Reading fills the
// members without SetData, so the change is noted here, and fContent comes back as stored with no
// replacement run.
void TBTabularData::DynamicCell::ReadWrite_ToFormattedContentFile(IPMStream* stream)
{
    if (stream->IsReading()) NoteChange();
    stream->XferInt32(fState);
    stream->XferInt16(fColSpan);
    stream->XferInt16(fRowSpan);
    stream->XferInt32(fReserved);
    bool16 hasOptions = fFormattingOptions ? kTrue : kFalse;
    // On reading, the flag from the stream overwrites the one computed above, and from here on it
    // tells whether an options block follows.
    stream->XferBool(hasOptions);
    if (hasOptions) {
        // The options object reads itself from the stream, so a cell that has none yet needs one
        // created before its block is reached.
        if (stream->IsReading() && !fFormattingOptions) {
            Utils<ITBClassFactory> factory;
            if (factory) SetFormattingOptions(factory->NewCellFormattingOptions());
        }
        if (fFormattingOptions) fFormattingOptions->ReadWrite_ToFormattedContentFile(stream);
    }
    XferString(stream, fCommand);
    XferString(stream, fRecordID);
    XferString(stream, fFieldID);
    XferString(stream, fData);
    XferString(stream, fContent);
}

// ---------------------------------------------------------------------------------------
// Rows

ICell* TBTabularData::Row::FindCell(const PMString& content) const
{
    const int32 index = FindCellIndex(content);
    return index < 0 ? nullptr : GetCell(index);
}

// Exact comparison with the processed content, from the left: with duplicates the first index is
// returned, and -1 means no match.
int32 TBTabularData::Row::FindCellIndex(const PMString& content) const
{
    for (int32 i = 0; i < fCells.Length(); ++i)
        if (fCells.GetAt(static_cast<uint32>(i))->GetContent() == content) return i;
    return -1;
}

// Strict look-up: an index outside the row gives null and the row keeps its length.
ICell* TBTabularData::Row::GetCell(int32 index) const
{
    if (index < 0 || index >= fCells.Length()) return nullptr;
    return fCells.GetAt(static_cast<uint32>(index));
}

// Growing look-up: blank cells are appended until the index exists, so index 4 on a row of two
// cells adds three. The content type is ignored, and only a negative index gives null.
ICell* TBTabularData::Row::GetCell(int32 index, ICell::eContentType)
{
    if (index < 0) return nullptr;
    while (fCells.Length() <= index) AddCell();
    return GetCell(index);
}

// The row's list holds the cell; no reference is added for the caller, who must add one to keep
// the cell beyond its removal from the row.
ICell* TBTabularData::Row::AddCell()
{
    auto* cell = new DynamicCell;
    fCells.Append(cell);
    NoteChange();
    return cell;
}

// Cells to the right move down one index, so loops that remove several cells run from the highest
// index. An index the row does not have is ignored, which lets RemoveColumn work on rows of
// unequal length.
void TBTabularData::Row::RemoveCell(int32 index)
{
    if (index < 0 || index >= fCells.Length()) return;
    fCells.Remove(static_cast<uint32>(index));
    NoteChange();
}

// Looks for the cell object itself, not for equal content.
int32 TBTabularData::Row::IndexOf(const ICell* cell) const
{
    for (int32 i = 0; i < fCells.Length(); ++i)
        if (fCells.GetAt(static_cast<uint32>(i)) == cell) return i;
    return -1;
}

bool16 TBTabularData::Row::HasSelectedCells() const
{
    for (ICell* cell : fCells)
        if (cell->HasState(kCellSelected)) return kTrue;
    return kFalse;
}

// A row without cells does not count as hidden, so RemoveHidden leaves it in place.
bool16 TBTabularData::Row::CellsMarkedAsHidden() const
{
    if (fCells.Length() == 0) return kFalse;
    for (ICell* cell : fCells)
        if (!cell->HasState(kCellHidden)) return kFalse;
    return kTrue;
}

// ---------------------------------------------------------------------------------------
// The table

TBTabularData::~TBTabularData()
{
    SetAttachedData(nullptr);
    SetAttachedObject(nullptr);
}

// Adds empty rows up to the index: with two rows, index 4 adds three. The new rows have no cells
// until something asks for one, so rows can differ in length.
ITBTabularData::IRow* TBTabularData::GetRow(int32 index)
{
    if (index < 0) return nullptr;
    while (fRows.Length() <= index) {
        fRows.Append(new Row);
        NoteChange();
    }
    return fRows.GetAt(static_cast<uint32>(index));
}

ICell* TBTabularData::GetCell(int32 row, int32 col) const
{
    if (row < 0 || row >= fRows.Length()) return nullptr;
    return fRows.GetAt(static_cast<uint32>(row))->GetCell(col);
}

// Creates the missing rows and cells on the way to the position. Merely looking can therefore
// enlarge the table, which matters to code that holds on to a row or column count.
ICell* TBTabularData::GetCell(int32 row, int32 col, ICell::eContentType type)
{
    if (row < 0 || col < 0) return nullptr;
    return GetRow(row)->GetCell(col, type);
}

// Tests against the widest row. In a shorter row the position can pass this test while the strict
// GetCell still returns null.
bool16 TBTabularData::CanGetCell(int32 row, int32 col) const
{
    return row >= 0 && row < RowCount() && col >= 0 && col < ColCount() ? kTrue : kFalse;
}

// Width of the longest row, counted afresh on each call; loops here usually take it once
// beforehand.
int32 TBTabularData::ColCount() const
{
    int32 columns = 0;
    for (IRow* row : fRows) columns = std::max(columns, row->CellCount());
    return columns;
}

// A null definition keeps the ID types already set.
void TBTabularData::Setup(const ITBFieldDefinition* definition)
{
    if (!definition) return;
    fFieldIDType = definition->GetTabularFieldID();
    fRecordIDType = definition->GetTabularRecordID();
}

void TBTabularData::SetCellIDTypes(int32 fieldIDType, int32 recordIDType)
{
    fFieldIDType = fieldIDType;
    fRecordIDType = recordIDType;
}

// Produces one half of a cell's address. Number types append the zero-based position; content
// types replace out with the text of a heading cell in the same column or row. With five rows,
// kSecondLastRowContent reads row 3. With two rows, kThirdLastRowContent gives -1, no cell is
// found, and out stays as it came in, which is why GetCellIDAt clears it first.
void TBTabularData::GetCellID(int32 idType, PMString& out, int32 col, int32 row)
{
    const int32 rows = RowCount();
    // The column count walks every row: only the types counted from the last column need it.
    const bool fromLastColumn = idType == kLastColumnContent || idType == kSecondLastColumnContent ||
                                idType == kThirdLastColumnContent;
    const int32 cols = fromLastColumn ? ColCount() : 0;
    int32 r = -1;
    int32 c = -1;
    switch (idType) {
    case kColumnNumber: out.AppendNumber(col); return;
    case kRowNumber: out.AppendNumber(row); return;
    case kFirstRowContent: r = 0, c = col; break;
    case kLastRowContent: r = rows - 1, c = col; break;
    case kSecondRowContent: r = 1, c = col; break;
    case kSecondLastRowContent: r = rows - 2, c = col; break;
    case kThirdRowContent: r = 2, c = col; break;
    case kThirdLastRowContent: r = rows - 3, c = col; break;
    case kFirstColumnContent: r = row, c = 0; break;
    case kLastColumnContent: r = row, c = cols - 1; break;
    case kSecondColumnContent: r = row, c = 1; break;
    case kSecondLastColumnContent: r = row, c = cols - 2; break;
    case kThirdColumnContent: r = row, c = 2; break;
    case kThirdLastColumnContent: r = row, c = cols - 3; break;
    default: return;
    }
    // The look-up grows the table: kThirdRowContent on a table of one row adds two rows and yields
    // an empty ID.
    ICell* cell = GetCell(r, c, ICell::kDynamic);
    if (cell) out = cell->GetContent();
}

// Searches by object identity. When the cell is not in this table, row and col keep their values.
bool16 TBTabularData::FindCell(const ICell* cell, int32& row, int32& col) const
{
    for (int32 r = 0; r < fRows.Length(); ++r) {
        const int32 index = fRows.GetAt(static_cast<uint32>(r))->IndexOf(cell);
        if (index < 0) continue;
        row = r;
        col = index;
        return kTrue;
    }
    return kFalse;
}

// Has to search the table for the cell's position first; loops that already know row and column
// use GetCellIDAt instead.
bool16 TBTabularData::GetCellID(ICell* cell, PMString& fieldID, PMString& recordID)
{
    fieldID.clear();
    recordID.clear();
    int32 row = 0, col = 0;
    if (!FindCell(cell, row, col)) return kFalse;
    GetCellIDAt(row, col, fieldID, recordID);
    return kTrue;
}

void TBTabularData::GetCellIDAt(int32 row, int32 col, PMString& fieldID, PMString& recordID)
{
    fieldID.clear();
    recordID.clear();
    GetCellID(fFieldIDType, fieldID, col, row);
    GetCellID(fRecordIDType, recordID, col, row);
}

// Reverse of the ID derivation, and it settles one axis only: column number and row content types
// set col, row number and column content types set row. What is not found or not convertible
// leaves the variable alone, so callers preset it.
void TBTabularData::GetCellCoordinate(int32 idType, const PMString& id, int32& col, int32& row)
{
    const int32 rows = RowCount();
    // The column count walks every row: the look-ups by number, cell by cell through a
    // placed table, need none.
    const auto columns = [this] { return ColCount(); };
    // Walks along a heading row to find a column; with equal headings the leftmost one wins. A
    // negative row, as from kThirdLastRowContent on a short table, finds nothing.
    auto searchRow = [&](int32 r) {
        if (r < 0) return;
        const int32 cols = columns();
        for (int32 i = 0; i < cols; ++i) {
            ICell* cell = GetCell(r, i, ICell::kDynamic);
            if (cell && cell->GetContent() == id) {
                col = i;
                return;
            }
        }
    };
    // Walks down a heading column to find a row; the topmost match wins.
    auto searchColumn = [&](int32 c) {
        if (c < 0) return;
        for (int32 i = 0; i < rows; ++i) {
            ICell* cell = GetCell(i, c, ICell::kDynamic);
            if (cell && cell->GetContent() == id) {
                row = i;
                return;
            }
        }
    };
    bool conversionError = false;
    switch (idType) {
    case kColumnNumber: {
        // The number is not checked against the table size here. GetCellByID relies on the strict
        // GetCell to turn a position outside the table into null.
        const int32 number = id.GetAsNumber(&conversionError);
        if (!conversionError) col = number;
        return;
    }
    case kRowNumber: {
        const int32 number = id.GetAsNumber(&conversionError);
        if (!conversionError) row = number;
        return;
    }
    case kFirstRowContent: return searchRow(0);
    case kSecondRowContent: return searchRow(1);
    case kThirdRowContent: return searchRow(2);
    case kLastRowContent: return searchRow(rows - 1);
    case kSecondLastRowContent: return searchRow(rows - 2);
    case kThirdLastRowContent: return searchRow(rows - 3);
    case kFirstColumnContent: return searchColumn(0);
    case kSecondColumnContent: return searchColumn(1);
    case kThirdColumnContent: return searchColumn(2);
    case kLastColumnContent: return searchColumn(columns() - 1);
    case kSecondLastColumnContent: return searchColumn(columns() - 2);
    case kThirdLastColumnContent: return searchColumn(columns() - 3);
    default: return;
    }
}

// The two ID types have to address different axes, or one coordinate stays -1 and nothing is
// found. With headings in the first row and keys in the first column, field ID Price at column 1
// and record ID A7 at row 2 lead to the cell at row 2, column 1.
ICell* TBTabularData::GetCellByID(const PMString& fieldID, const PMString& recordID)
{
    int32 col = -1, row = -1;
    GetCellCoordinate(fFieldIDType, fieldID, col, row);
    GetCellCoordinate(fRecordIDType, recordID, col, row);
    if (col < 0 || row < 0) return nullptr;
    return GetCell(row, col);
}

// A given fieldID decides alone and recordID is then ignored; recordID counts only when fieldID is
// null. The IDs are derived anew for each cell, not read from the stored ones, and the search goes
// row by row.
ICell* TBTabularData::MatchCellByID(const PMString* fieldID, const PMString* recordID)
{
    for (int32 r = 0; r < RowCount(); ++r) {
        const int32 cols = ColCount();
        for (int32 c = 0; c < cols; ++c) {
            ICell* cell = GetCell(r, c, ICell::kDynamic);
            PMString field, record;
            GetCellIDAt(r, c, field, record);
            if (fieldID) {
                if (*fieldID == field) return cell;
            } else if (recordID && *recordID == record) {
                return cell;
            }
        }
    }
    return nullptr;
}

PMString TBTabularData::_GetComputedFieldCommand(const PMString& fieldID, const PMString& recordID)
{
    PMString command(kCommandPrefix);
    command.Append(DoubleApostrophes(fieldID));
    command.Append(kCommandSeparator);
    command.Append(DoubleApostrophes(recordID));
    command.Append(kCommandEnd);
    command.SetTranslatable(kFalse);
    return command;
}

namespace {

// A pair of apostrophes becomes one, and a single one is kept: the second of a pair is skipped
// after the first was copied.
PMString UndoubleApostrophes(const PMString& id)
{
    PMString out;
    for (int32 i = 0; i < id.CharCount(); ++i) {
        out.AppendW(id[i]);
        if (id[i] == u'\'' && i + 1 < id.CharCount() && id[i + 1] == u'\'') ++i;
    }
    return out;
}

}  // namespace

// Takes a command apart by prefix, end mark and separator. For TABLESTR('a','b') the text between
// prefix and end mark is a','b, which splits into a and b. Both outputs are left untouched when
// kFalse is returned.
bool16 TBTabularData::_GetComputedFieldCommandIDs(const PMString& command, PMString& fieldID, PMString& recordID)
{
    if (!command.StartsWith(kCommandPrefix)) return kFalse;
    PMString rest = command.Substring(kCommandPrefix.CharCount());
    const int32 end = rest.IndexOfString(kCommandEnd);
    if (end < 0) return kFalse;
    rest.Remove(end, kCommandEnd.CharCount());
    // Every separator adds a part, the last one too: an empty record ID ('a','') is an ID.
    K2Vector<PMString> parts;
    int32 start = 0;
    for (;;) {
        const int32 at = rest.IndexOfString(kCommandSeparator, start);
        if (at < 0) {
            parts.push_back(rest.Substring(start));
            break;
        }
        parts.push_back(rest.Substring(start, at - start));
        start = at + kCommandSeparator.CharCount();
    }
    // A command names exactly two IDs; one part or three parts are refused.
    if (parts.size() != 2) return kFalse;
    // The command doubles an apostrophe inside an ID; the ID read back is the one it was made from.
    fieldID = UndoubleApostrophes(parts[0]);
    recordID = UndoubleApostrophes(parts[1]);
    fieldID.SetTranslatable(kFalse);
    recordID.SetTranslatable(kFalse);
    return kTrue;
}

// A cell that is not in this table leaves both IDs empty, so the result is TABLESTR('','') and not
// an empty string.
PMString TBTabularData::GetComputedFieldCommand(ICell* cell)
{
    PMString fieldID, recordID;
    GetCellID(cell, fieldID, recordID);
    return _GetComputedFieldCommand(fieldID, recordID);
}

// Touching the last column of a row pads the row up to it: rows of three and one cells both end
// with three.
void TBTabularData::SquareUp()
{
    const int32 cols = ColCount();
    for (IRow* row : fRows)
        if (cols > 0) row->GetCell(cols - 1, ICell::kDynamic);
}

// Run after the content is loaded, since IDs can come from heading cells. It pads the rows first,
// then stores IDs and command in each cell.
void TBTabularData::InitializeCellInternals(ITBProject* project, ITBRecord* record, int16 runEmbeddedCommands)
{
    SquareUp();
    const int32 cols = ColCount();
    for (int32 r = 0; r < RowCount(); ++r) {
        for (int32 c = 0; c < cols; ++c) {
            ICell* cell = GetCell(r, c, ICell::kDynamic);
            PMString fieldID, recordID;
            GetCellIDAt(r, c, fieldID, recordID);
            cell->SetRecordID(recordID);
            cell->SetFieldID(fieldID);
            cell->SetCommand(_GetComputedFieldCommand(fieldID, recordID));
            // Embedded commands of cells are run only when a caller asks; none does yet,
            // and without a command language for cells the content is left as it is.
            (void)project;
            (void)record;
            (void)runEmbeddedCommands;
            // The replacements have already shaped fContent, so clearing them does not change what
            // is shown. It makes a later SetData, such as one from ApplyLocalUpdates, keep its
            // text as given.
            ITBCellFormattingOptions* options = cell->GetFormattingOptions();
            if (options && options->GetRegExReplacementCount() > 0) options->ClearRegExReplacements();
        }
    }
}

// Does the whole table at once because one heading cell can supply the ID of a full column or row:
// renaming it changes the command of each cell that refers to it.
void TBTabularData::RebuildCommands(const ITBFieldDefinition* definition)
{
    // Must come before the test below, which compares the ID types this call may have changed.
    Setup(definition);
    // Asked for at every look-up of a field's table, cell by cell through a placed table:
    // commands are made again only when a table or the ID types changed since.
    if (fCommandsMade && !fRowsHandedOut && fCommandsChangeCount == GetChangeCount() &&
        fCommandsFieldIDType == fFieldIDType && fCommandsRecordIDType == fRecordIDType)
        return;
    const int32 rows = RowCount();
    const int32 cols = ColCount();
    for (int32 r = 0; r < rows; ++r) {
        for (int32 c = 0; c < cols; ++c) {
            ICell* cell = GetCell(r, c, ICell::kDynamic);
            PMString fieldID, recordID;
            GetCellIDAt(r, c, fieldID, recordID);
            cell->SetRecordID(recordID);
            cell->SetFieldID(fieldID);
            cell->SetCommand(_GetComputedFieldCommand(fieldID, recordID));
        }
    }
    // Taken after the rows were padded above.
    fCommandsMade = kTrue;
    fCommandsChangeCount = GetChangeCount();
    fCommandsFieldIDType = fFieldIDType;
    fCommandsRecordIDType = fRecordIDType;
}

// Puts each row into one group by its first cell, wherever the row stands, so the returned sum is
// the number of rows.
int32 TBTabularData::GetHeaderBodyFooterCount(int32& header, int32& body, int32& footer)
{
    header = body = footer = 0;
    for (IRow* row : fRows) {
        if (RowIsHeader(row)) ++header;
        else if (RowIsFooter(row)) ++footer;
        else ++body;
    }
    return header + body + footer;
}

void TBTabularData::ClearCellState(int32 mask)
{
    for (IRow* row : fRows)
        for (ICell* cell : *row) cell->ClearState(mask);
}

// Reaches the cells that exist; short rows are not padded, so a cell added later does not have the
// state.
void TBTabularData::AddCellState(int32 mask)
{
    for (IRow* row : fRows)
        for (ICell* cell : *row) cell->AddState(mask);
}

// Goes from right to left so that a removal does not shift columns still to be tested. A cell
// covered by a span is no evidence of content, so a column made up of covered cells is removed as
// well. The result is kTrue whether or not anything was removed.
bool16 TBTabularData::RemoveEmptyColumns()
{
    for (int32 c = ColCount() - 1; c >= 0; --c) {
        bool empty = true;
        for (int32 r = 0; r < RowCount() && empty; ++r) {
            ICell* cell = GetCell(r, c, ICell::kDynamic);
            if (!cell->IsCovered() && !cell->IsDataEmpty()) empty = false;
        }
        if (empty) RemoveColumn(c);
    }
    return kTrue;
}

// Overwrites the target column and moves nothing aside. A row too short for either index is
// padded.
void TBTabularData::CopyColumn(int32 from, int32 to)
{
    if (from < 0 || to < 0) return;
    for (IRow* row : fRows) {
        auto* source = static_cast<DynamicCell*>(row->GetCell(from, ICell::kDynamic));
        // Called for its padding only: the slot has to exist before ReplaceCell can fill it.
        row->GetCell(to, ICell::kDynamic);
        TBRefCountedPtr<DynamicCell> copy(source->Copy(), kTrue);
        static_cast<Row*>(row)->ReplaceCell(to, copy.get());
    }
}

// Later columns move left by one, so stored IDs and commands based on column numbers are outdated
// until they are made again.
void TBTabularData::RemoveColumn(int32 col)
{
    if (col < 0 || col >= ColCount()) return;
    for (IRow* row : fRows) row->RemoveCell(col);
}

// Rows go before columns: a fully hidden row shorter than the table lacks cells, and a missing
// cell would stop a column from counting as hidden.
void TBTabularData::RemoveHidden()
{
    for (int32 r = RowCount() - 1; r >= 0; --r)
        if (fRows.GetAt(static_cast<uint32>(r))->CellsMarkedAsHidden()) {
            fRows.Remove(static_cast<uint32>(r));
            NoteChange();
        }
    for (int32 c = ColCount() - 1; c >= 0; --c)
        if (IsColumnHidden(c)) RemoveColumn(c);
}

// A missing cell counts as visible, and a table without rows has no hidden columns.
bool16 TBTabularData::IsColumnHidden(int32 col) const
{
    if (col < 0 || col >= ColCount() || RowCount() == 0) return kFalse;
    for (IRow* row : fRows) {
        ICell* cell = row->GetCell(col);
        if (!cell || !cell->HasState(kCellHidden)) return kFalse;
    }
    return kTrue;
}

// Keeps cells whose stored field ID matches, so IDs must have been set beforehand. Each row closes
// up on its own, and the remaining cells move left.
void TBTabularData::ClipToField(const PMString& fieldID)
{
    for (int32 r = RowCount() - 1; r >= 0; --r) {
        IRow* row = fRows.GetAt(static_cast<uint32>(r));
        for (int32 c = ColCount() - 1; c >= 0; --c) {
            ICell* cell = GetCell(r, c, ICell::kDynamic);
            if (cell->GetFieldID() == fieldID) continue;
            row->RemoveCell(c);
            if (row->CellCount() == 0) {
                // Dropping the row can destroy it, so the inner loop must end here without
                // touching row again.
                fRows.Remove(static_cast<uint32>(r));
                NoteChange();
                break;
            }
        }
    }
}

// The record ID stored in the first cell stands for the entire row.
void TBTabularData::ClipToRecordID(const PMString& recordID)
{
    // Without columns there is no first cell to ask, and the dynamic look-up below would create
    // one. No row can match, so all of them go.
    if (ColCount() == 0) {
        RemoveAllRows();
        return;
    }
    for (int32 r = RowCount() - 1; r >= 0; --r) {
        ICell* first = GetCell(r, 0, ICell::kDynamic);
        if (first->GetRecordID() != recordID) {
            fRows.Remove(static_cast<uint32>(r));
            NoteChange();
        }
    }
}

// Which cells of a table stand for its field: the identity test of Contains and the
// command lookups apply only to a bound table.
bool16 TBTabularData::Contains(const TBProjectProductFieldString& reference)
{
    // Project, record and field are compared by name or key before any cell is visited, and one
    // that is null rules nothing out.
    if (!fFieldBound) return kFalse;
    if (fProject && fProject->GetProjectName() != reference.GetProjectName()) return kFalse;
    if (fRecord && fRecord->GetUniqueIdentifier() != reference.GetRecordKey()) return kFalse;
    if (fField && fField->GetName() != reference.GetFieldName()) return kFalse;
    const int32 cols = ColCount();
    for (int32 c = 0; c < cols; ++c)
        for (int32 r = 0; r < RowCount(); ++r)
            if (GetCell(r, c, ICell::kDynamic)->Matches(reference)) return kTrue;
    return kFalse;
}

// Compares stored commands column by column. Cells with equal IDs have equal commands, and then
// the topmost in the leftmost column is returned.
ICell* TBTabularData::FindByCommand(const PMString& command)
{
    if (!fFieldBound) return nullptr;
    const int32 cols = ColCount();
    for (int32 c = 0; c < cols; ++c) {
        for (int32 r = 0; r < RowCount(); ++r) {
            ICell* cell = GetCell(r, c, ICell::kDynamic);
            if (cell->GetCommand() == command) return cell;
        }
    }
    return nullptr;
}

// Strips a copy of the content, leaving the cell unchanged. The text to find is used as given, so
// it should come without the white space that stripping removes. Rows too short to have the column
// are passed over.
ITBTabularData::IRow* TBTabularData::FindRowByColumnContent(const PMString& text, int32 col)
{
    for (IRow* row : fRows) {
        if (row->CellCount() <= col) continue;
        ICell* cell = row->GetCell(col);
        if (!cell) continue;
        PMString content(cell->GetContent());
        content.StripWhiteSpace();
        if (content == text) return row;
    }
    return nullptr;
}

// Lays the user's edits over the loaded data, with the stored command as the key for each cell.
// Commands must therefore exist already. An edit to a heading cell does not disturb this loop,
// because the keys are not derived again until the next rebuild.
void TBTabularData::ApplyLocalUpdates()
{
    if (!fFieldBound || !fProject) return;
    const int32 cols = ColCount();
    for (int32 c = 0; c < cols; ++c) {
        for (int32 r = 0; r < RowCount(); ++r) {
            ICell* cell = GetCell(r, c, ICell::kDynamic);
            PMString content;
            int16 flag = 0;
            if (!fProject->GetLocalUpdateContent(fRecord, fField, cell->GetCommand(), content, flag)) continue;
            // A removed edit no longer stands over the data: its old content would hide what
            // the source (or the linked field that took the edit) holds now.
            if (flag != 0) continue;
            cell->AddState(kCellUpdatedByUser);
            cell->SetData(content);
        }
    }
}

// Adds the columns of other to the right, matching rows by the text in column 0. Only content is
// carried over, not states, spans or options.
void TBTabularData::JoinTable(ITBTabularData* other)
{
    if (!other) return;
    // Taken before rows are added, so the offset is the same for all rows.
    const int32 width = ColCount();
    const int32 otherWidth = other->ColCount();
    for (int32 r = 0; r < other->RowCount(); ++r) {
        ICell* key = other->GetCell(r, 0);
        if (!key) continue;
        IRow* target = FindRowByColumnContent(key->GetContent(), 0);
        if (!target) {
            // The current row count is one past the last index, so GetRow appends a row for a key
            // that has no match.
            target = GetRow(RowCount());
            target->GetCell(0, ICell::kDynamic)->SetData(key->GetContent());
        }
        for (int32 i = 1; i < otherWidth; ++i) {
            ICell* source = other->GetCell(r, i);
            // The key column is not repeated, hence the minus one: with a width of 3, column 1 of
            // other lands in column 3 and column 2 in column 4.
            if (source) target->GetCell(width + i - 1, ICell::kDynamic)->SetData(source->GetContent());
        }
    }
}

// Skips the first rows of other, such as a repeated heading, and copies the content of the rest.
// With four rows here and first at 1, row 1 of other becomes row 4.
void TBTabularData::AppendBelow(ITBTabularData* other, int16 first)
{
    if (!other || first < 0) return;
    const int32 base = RowCount();
    const int32 otherWidth = other->ColCount();
    for (int32 i = first; i < other->RowCount(); ++i) {
        for (int32 j = 0; j < otherWidth; ++j) {
            ICell* source = other->GetCell(i, j);
            if (source) GetCell(base + i - first, j, ICell::kDynamic)->SetData(source->GetContent());
        }
    }
}

// Writes over the cells from the top left and removes nothing, so rows or columns beyond the size
// of the HTML table stay. IDs and commands are not made here.
void TBTabularData::Ingest(ITBHTMLTable* table)
{
    if (!table) return;
    fTableStyle = table->GetTableStyle();
    fScriptLabel = table->GetScriptLabel();
    fColumnOptions = table->GetColumnOptions();
    SetAttachedObject(table->GetLinkedObject());
    const int32 rows = table->GetRowCount();
    const int32 cols = table->GetColCount();
    // The HTML table takes column before row, the reverse of this class, hence the swapped j and
    // i.
    for (int32 i = 0; i < rows; ++i)
        for (int32 j = 0; j < cols; ++j)
            static_cast<DynamicCell*>(GetCell(i, j, ICell::kDynamic))->Ingest(table->GetCell(j, i));
}

// The caller receives a reference and has to release it; null means no table could be created. The
// text handed out is fContent, after replacements, whereas Ingest takes HTML text in as raw data.
ITBHTMLTable* TBTabularData::QueryHTMLTable()
{
    Utils<ITBClassFactory> factory;
    ITBHTMLTable* table = factory ? factory->NewHTMLTable() : nullptr;
    if (!table) return nullptr;
    table->AddRef();
    table->SetScriptLabel(fScriptLabel);
    table->SetTableStyle(fTableStyle);
    table->SetColumnOptions(fColumnOptions);
    table->SetLinkedObject(fAttachedObject);
    const int32 cols = ColCount();
    for (int32 i = 0; i < RowCount(); ++i) {
        for (int32 j = 0; j < cols; ++j) {
            ICell* cell = GetCell(i, j, ICell::kDynamic);
            TBHTMLTableCell& out = table->GetCell(j, i);
            out.SetFormattingOptions(cell->GetFormattingOptions());
            out.fColSpan = cell->GetColSpan();
            out.fRowSpan = cell->GetRowSpan();
            out.fText = cell->GetContent();
            out.fImage = cell->HasState(kCellImage);
            out.fHeader = cell->HasState(kCellHeader);
            out.fFooter = cell->HasState(kCellFooter);
            out.fHidden = cell->HasState(kCellHidden);
            out.fCommand = cell->GetCommand();
            // Links the HTML cell back to the cell it was made from.
            out.SetTabularCell(cell);
        }
    }
    return table;
}

// The table owns one reference to the object. Setting the same pointer again changes nothing, and
// null releases it, as the destructor does.
void TBTabularData::SetAttachedObject(IPMUnknown* object)
{
    if (object == fAttachedObject) return;
    if (object) object->AddRef();
    if (fAttachedObject) fAttachedObject->Release();
    fAttachedObject = object;
}

void TBTabularData::SetAttachedData(ITBRefCountedObject* data)
{
    if (data == fAttachedData) return;
    if (data) data->AddRef();
    if (fAttachedData) fAttachedData->Release();
    fAttachedData = data;
}

// Header and footer rows pass whatever the pattern is. The rows themselves are appended, not
// copies.
void TBTabularData::GetFilteredRowList(int32 col, const PMString& pattern, TBRefCountedList<IRow>& out)
{
    Utils<ITBRegExUtils> regex;
    for (IRow* row : fRows) {
        if (RowIsHeader(row) || RowIsFooter(row)) {
            out.Append(row);
            continue;
        }
        if (col < 0 || row->CellCount() <= col) continue;
        const PMString& content = row->GetCell(col)->GetContent();
        // An empty pattern selects blank cells here without the regex service. If that service is
        // not available, no other body row passes.
        if (content.IsEmpty() && pattern.IsEmpty()) out.Append(row);
        else if (regex && regex->RegexSearch_NEW(pattern, content)) out.Append(row);
    }
}

// The result has its own row list but the same row objects, so editing a cell or removing one from
// a row shows in both tables. Attached object and attached data are not passed on. The caller must
// release the returned table.
ITBTabularData* TBTabularData::QueryFilterTabularData(int32 col, const PMString& pattern)
{
    auto* filtered = new TBTabularData;
    filtered->AddRef();
    filtered->fProject = fProject;
    filtered->fRecord = fRecord;
    filtered->fField = fField;
    GetFilteredRowList(col, pattern, filtered->fRows);
    filtered->fFieldIDType = fFieldIDType;
    filtered->fRecordIDType = fRecordIDType;
    filtered->fColumnOptions = fColumnOptions;
    filtered->fFieldBound = fFieldBound;
    filtered->fTableStyle = fTableStyle;
    filtered->fScriptLabel = fScriptLabel;
    return filtered;
}

// Project, record key and field name must all be present before a link is tried; otherwise out is
// left untouched.
bool16 TBTabularData::ResolveLinkedField(ICell* cell, TBProjectRecordHelper& out)
{
    const ITBCellFormattingOptions* options = cell ? cell->GetFormattingOptions() : nullptr;
    if (!options) return kFalse;
    const TBProjectProductFieldString& link = options->GetLinkedField();
    if (link.GetProjectName().IsEmpty() || link.GetRecordKey().IsEmpty() || link.GetFieldName().IsEmpty())
        return kFalse;
    return out.Initialise(link.GetProjectName(), link.GetRecordKey(), link.GetFieldName(), 0);
}

// Finds the cell whose link leads to the target's field. Links are names, so each linked cell is
// resolved to a field object before the comparison, which makes this costly on large tables.
ICell* TBTabularData::ResolveLinkedField(const TBProjectRecordHelper& target)
{
    for (IRow* row : fRows) {
        for (ICell* cell : *row) {
            TBProjectRecordHelper scratch;
            if (ResolveLinkedField(cell, scratch) && scratch.GetField() == target.GetField()) return cell;
        }
    }
    return nullptr;
}

// Goes from a command to its two IDs, from those to a cell, and from the cell to the field it
// links to. The IDs are looked up through the current ID types and content, so the stored commands
// need not be up to date. out is written only after the link has been resolved.
bool16 TBTabularData::ResolveLinkedTabularField(const PMString& command, TBProjectProductField& source,
                                                TBProjectProductField& out)
{
    ITBField* field = source.GetField();
    if (!field || !source.GetProduct() || !source.GetProject()) return kFalse;
    const ITBFieldDefinition* definition = field->GetFieldDefinition();
    if (!definition || definition->GetType() != ITBFieldDefinition::kTabular) return kFalse;
    PMString fieldID, recordID;
    if (!_GetComputedFieldCommandIDs(command, fieldID, recordID)) return kFalse;
    ICell* cell = GetCellByID(fieldID, recordID);
    const ITBCellFormattingOptions* options = cell ? cell->GetFormattingOptions() : nullptr;
    if (!options) return kFalse;
    const TBProjectProductFieldString& link = options->GetLinkedField();
    if (link.GetProjectName().IsEmpty()) return kFalse;
    TBProjectRecordHelper helper;
    if (!helper.Initialise(link.GetProjectName(), link.GetRecordKey(), link.GetFieldName(), 0)) return kFalse;
    out.SetProject(helper.GetProject());
    out.SetProduct(helper.GetRecord());
    out.SetField(helper.GetField());
    return kTrue;
}

// Clears column options and rows only; ID types, style, script label and binding remain for the
// next fill.
void TBTabularData::Reset()
{
    fColumnOptions.clear();
    RemoveAllRows();
}

// Layout: version, ID types, binding, style, label, counted column options, then counted rows,
// each with its own cell count. Rows that are read are appended, so the table should be empty
// before reading.
void TBTabularData::ReadWrite_ToFormattedContentFile(IPMStream* stream)
{
    // Version 1 streamed column options in an older layout: such a file is not read, so the
    // formatted content is built again instead of misread.
    int32 version = 2;
    // On reading, the 2 is replaced by the number in the stream. Any other number ends the read
    // before a member is changed.
    stream->XferInt32(version);
    if (stream->IsReading() && version != 2) return;
    stream->XferInt32(fFieldIDType);
    stream->XferInt32(fRecordIDType);
    stream->XferBool(fFieldBound);
    XferString(stream, fTableStyle);
    XferString(stream, fScriptLabel);
    int32 optionCount = fColumnOptions.Length();
    stream->XferInt32(optionCount);
    if (stream->IsReading()) {
        fColumnOptions.clear();
        for (int32 i = 0; i < optionCount && stream->GetStreamState() == IPMStream::kStreamStateGood; ++i) {
            TBTableColumnOptions options;
            options.ReadWrite(stream);
            fColumnOptions.push_back(options);
        }
    } else {
        for (TBTableColumnOptions& options : fColumnOptions) options.ReadWrite(stream);
    }
    int32 rowCount = RowCount();
    stream->XferInt32(rowCount);
    if (!stream->IsReading()) {
        for (IRow* row : fRows) {
            int32 cellCount = row->CellCount();
            stream->XferInt32(cellCount);
            for (ICell* cell : *row) {
                int32 type = cell->GetContentType();
                stream->XferInt32(type);
                cell->ReadWrite_ToFormattedContentFile(stream);
            }
        }
        return;
    }
    // Counts are not trusted: reading stops where the stream runs out.
    for (int32 r = 0; r < rowCount && stream->GetStreamState() == IPMStream::kStreamStateGood; ++r) {
        int32 cellCount = 0;
        stream->XferInt32(cellCount);
        // Holds a reference while the cells are read, until the row list has taken its own.
        TBRefCountedPtr<Row> row(new Row, kTrue);
        for (int32 c = 0; c < cellCount && stream->GetStreamState() == IPMStream::kStreamStateGood; ++c) {
            int32 type = 0;
            stream->XferInt32(type);
            // The type was read only to keep the stream in step; AddCell creates the same kind of
            // cell whatever its value.
            row->AddCell()->ReadWrite_ToFormattedContentFile(stream);
        }
        fRows.Append(row.get());
        NoteChange();
    }
}

// Writes counts and displayed text only, so a change of style, state or span leaves the result
// equal. The counts keep shapes apart: one row of two cells differs from two rows of one cell with
// the same texts.
void TBTabularData::Write_ForCheckState(IPMStream* stream)
{
    int32 rowCount = RowCount();
    stream->XferInt32(rowCount);
    for (IRow* row : fRows) {
        int32 cellCount = row->CellCount();
        stream->XferInt32(cellCount);
        for (ICell* cell : *row) {
            PMString content(cell->GetContent());
            content.ReadWrite(stream);
        }
    }
}

// The result is the Base64 text of the whole check stream, not a digest of fixed length, so it
// grows with the table. Two tables with equal counts and texts give equal strings. A return of 2
// means no stream could be made, and out is then untouched.
int32 TBTabularData::CreateHash(PMString& out)
{
    InterfacePtr<MemoryStream> stream(StreamUtil::CreateMemoryStreamWrite());
    if (!stream) return 2;
    Write_ForCheckState(stream.get());
    const std::vector<uint8>& bytes = stream->GetBytes();
    Utils<ITBBase64Utils> base64;
    out.clear();
    char* text = nullptr;
    if (base64 && base64->Encode(reinterpret_cast<const char*>(bytes.data()), bytes.size(), &text) > 0 && text) {
        out = PMString(text, PMString::kDontTranslateDuringCall);
    }
    // Encode hands over a buffer that is released here, after out has taken its copy; freeing null
    // is harmless.
    std::free(text);
    return 0;
}

// Builds a table from the selected cells, or returns null when nothing is selected. Its rows are
// new but the cells are the same objects, so an edit made through either table is seen in both.
ITBTabularData* TBTabularData::QuerySelection()
{
    TBRefCountedPtr<TBTabularData> copy(new TBTabularData, kTrue);
    copy->fProject = fProject;
    copy->fRecord = fRecord;
    copy->fField = fField;
    for (IRow* row : fRows) {
        if (!row->HasSelectedCells()) continue;
        TBRefCountedPtr<Row> shared(new Row, kTrue);
        for (ICell* cell : *row) shared->fCells.Append(cell);
        copy->fRows.Append(shared.get());
    }
    if (copy->RowCount() == 0) return nullptr;
    // Removing cells from the copy's rows leaves this table's rows as they are.
    IRow* first = copy->fRows.GetAt(0);
    // The first kept row decides for all rows which columns stay, which fits a rectangular
    // selection. Running from right to left keeps the remaining indexes valid.
    for (int32 c = copy->ColCount() - 1; c >= 0; --c) {
        ICell* cell = first->GetCell(c);
        if (cell && cell->HasState(kCellSelected)) continue;
        for (IRow* row : copy->fRows) row->RemoveCell(c);
    }
    if (copy->ColCount() == 0) return nullptr;
    // The local pointer gives up its reference on return; this extra one belongs to the caller,
    // who must release it.
    copy->AddRef();
    return copy.get();
}

// Follows a column through removals listed in the order they happened, each index counted after
// the earlier ones. Column 5 with removals 2, 2 and 4 goes to 4, then 3, and stays 3. Column 4
// with removals 1 and 3 goes to 3 and is then removed itself, giving -1.
int32 TBTabularData::GetColumnIndex(int32 dataColumn, const K2Vector<int32>& removed)
{
    int32 column = dataColumn;
    for (int32 entry : removed) {
        if (entry == column) return -1;
        if (entry < column) --column;
    }
    return column;
}
