// TBTableAttributeUtils: the per-option accessors over the two stores (the attribute character
// of text cells, the option XML of graphic cells), copying options between rows, columns and
// cells, and reading options that documents saved before the stores kept as table labels.

#include "TBTableAttributeUtils.h"

#include "ITBAllowSingleInstanceData.h"
#include "ITBMergeCellsCellAttrib.h"
#include "ITBXMLParser.h"
#include "TBID.h"
#include "TBTableUtils.h"

#include "commands/CmdUtils.h"
#include "commands/ErrorUtils.h"
#include "commands/ICommand.h"
#include "objectmodel/IIntData.h"
#include "objectmodel/IRealNumberData.h"
#include "objectmodel/IStringData.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"
#include "tables/ITableModel.h"
#include "tables/ITableSpans.h"
#include "tables/TableCommandUtils.h"
#include "text/AttributeBossList.h"
#include "text/IAttributeStrand.h"
#include "text/ITextModel.h"
#include "text/ITextModelCmds.h"
#include "text/TextIDs.h"

#include <boost/make_shared.hpp>

#include <type_traits>

namespace {

// The character alone does not prove that options are there: GetTextRanges2 also asks
// FindAttributeChar before it treats one as an option carrier.
constexpr textchar kOptionChar = 0xFEFF;

// Marks the text as not to be translated, so that label names and keys are the same in every user
// interface language.
PMString OptionText(const char* text)
{
    return PMString(text, PMString::kDontTranslateDuringCall);
}

// Documents saved before the two stores kept each cell's copy of an option as a table label
// "<name>/<grid ID>". They are read only where neither store holds the option, and a write
// into a store drops the cell's label.
const char* InterimLabelName(const ClassID& option)
{
    if (option == kTBRowPopulateWithAttrBoss) return "TBRowPopulateWith";
    if (option == kTBRowDeleteAttrBoss) return "TBRowDelete";
    if (option == kTBColumnDeleteAttrBoss) return "TBColumnDelete";
    if (option == kTBColumnWidthAttrBoss) return "TBColumnWidth";
    if (option == kTBColumnMinWidthAttrBoss) return "TBColumnMinWidth";
    if (option == kTBColumnMaxWidthAttrBoss) return "TBColumnMaxWidth";
    if (option == kTBCellVertMergeAttrBoss) return "TBCellVertMerge";
    if (option == kTBCellHorizMergeAttrBoss) return "TBCellHorizMerge";
    if (option == kTBCellStyleFieldNameAttrBoss) return "TBCellStyleField";
    // Options without an interim name, such as column alignment, row type and group name, end
    // here. For them ReadInterimOption reports false and DropInterimOption does nothing.
    return nullptr;
}

// The key is built on the cell's grid ID, not on its row and column: the row delete option of a
// cell with grid ID 42 is looked up as "TBRowDelete/42".
PMString InterimLabelKey(const char* name, ITableModel* table, const GridAddress& cell)
{
    PMString key = OptionText(name);
    key.Append(OptionText("/"));
    key.AppendNumber(table->GetGridID(cell));
    return key;
}

// The interim text read as the option's value; false for a text that holds none. The
// interim form wrote 0 for options never set: those read as not set, so that the option's
// default (width "fixed", populate with "record") stands.
bool InterimValue(const PMString& text, PMString& value)
{
    // The out value is overwritten even when the text is empty and the answer is false, so callers
    // must return their own fallback on false and not this value.
    value = text;
    return !text.IsEmpty();
}
bool InterimValue(const PMString& text, PMReal& value)
{
    // Only an empty text counts as not set. A text "0" reads as a stored width of 0, which is also
    // the default of both width limits.
    value = PMReal(text.GetAsDouble());
    return !text.IsEmpty();
}
// Serves the enum options: the PMString, PMReal and bool16 overloads are exact matches for their
// types and win over the template.
template <typename Enum>
bool InterimValue(const PMString& text, Enum& value)
{
    const int32 number = text.GetAsNumber();
    // Zero leaves the value untouched and lets ReadInterimOption go on to the next cell, while "2"
    // becomes the enumerator with the value 2.
    if (number == 0) return false;
    value = static_cast<Enum>(number);
    return true;
}
// The one bool16 option, allowing single instances, has no interim name, so there is no text to
// read. This overload keeps the type away from the enum template.
bool InterimValue(const PMString&, bool16&)
{
    return false;
}

// Asks the cells in the order given and stops at the first label that holds a value. For an enum
// option with the labels "0", "3" and "2" the result is 3.
template <typename T>
bool ReadInterimOption(ITableModel* table, const std::vector<GridAddress>& cells, const ClassID& option, T& value)
{
    const char* name = InterimLabelName(option);
    if (!name) return false;
    for (const GridAddress& cell : cells)
        if (InterimValue(TBTableUtils::GetTableScriptLabel(table, InterimLabelKey(name, table, cell)), value))
            return true;
    return false;
}

// Without this step an outdated label would come back into view as soon as neither store held the
// option any more.
void DropInterimOption(ITableModel* table, const GridAddress& cell, const ClassID& option)
{
    const char* name = InterimLabelName(option);
    if (!name) return;
    const PMString key = InterimLabelKey(name, table, cell);
    // Reading first spares cells without a label a needless write to the table.
    if (TBTableUtils::GetTableScriptLabel(table, key).IsEmpty()) return;
    // A label is dropped by writing an empty text. A failure is not passed on, because the option
    // itself has been dealt with by then; the global error code is cleared so that it does not
    // make later commands fail.
    if (TBTableUtils::SetTableScriptLabel(table, PMString(), key) != kSuccess)
        ErrorUtils::PMSetGlobalErrorCode(kSuccess);
}

// The value of an option attribute's data interface, and setting it.
template <typename T, class I>
T LoadValue(I* data)
{
    // The cast turns the integer kept by IIntData back into the option's enum.
    return static_cast<T>(data->Get());
}
template <class I, typename T>
void StoreValue(I* data, const T& value)
{
    // An enum reaches IIntData through its implicit conversion to an integer, which a scoped enum
    // would not have.
    data->Set(value);
}

}  // namespace

// The cell, column and row keys select the option XML that QueryNewXML looks for, so a changed
// spelling would leave options stored under the old one unfound.
const PMString TBTableAttributeUtils::kCellScriptLabelKey("TBCell", PMString::kDontTranslateDuringCall);
const PMString TBTableAttributeUtils::kColumnScriptLabelKey("TBColumn", PMString::kDontTranslateDuringCall);
const PMString TBTableAttributeUtils::kRowScriptLabelKey("TBRow", PMString::kDontTranslateDuringCall);
const PMString TBTableAttributeUtils::kTableFilterScriptLabelKey("TBDSVFilter", PMString::kDontTranslateDuringCall);

TBTableAttributeUtils::TBTableAttributeUtils(IPMUnknown* boss) : CPMUnknown<ITBTableAttributeUtils>(boss) {}

// Serves callers with a single cell: it finds the story and its strand and hands both on. A loop
// over many cells should find them once and call the other overload, as GetBandOption does. The
// returned interface holds a reference that the caller must release, hence the InterfacePtr around
// each call.
IPMUnknown* TBTableAttributeUtils::QueryAttribute(ITableModel* table, const GridAddress& cell, const ClassID& option,
                                                  const PMIID& iid)
{
    if (!table || !table->IsValidGridAddress(cell)) return nullptr;
    InterfacePtr<ITextModel> story(TBTableUtils::QueryTextModel(table));
    if (!story) return nullptr;
    // The strand is not tested here, since the overload called below answers a null strand with
    // null.
    InterfacePtr<IAttributeStrand> strand(
        static_cast<IAttributeStrand*>(story->QueryStrand(kCharAttrStrandBoss, IID_IATTRIBUTESTRAND)));
    return QueryAttribute(table, story, strand, cell, option, iid);
}

// Null is the normal answer for a cell without the option: its text range may not be available, it
// may have no attribute character, or the character may carry other options only. Callers go on to
// their next source or to the fallback.
IPMUnknown* TBTableAttributeUtils::QueryAttribute(ITableModel* table, ITextModel* story, IAttributeStrand* strand,
                                                  const GridAddress& cell, const ClassID& option, const PMIID& iid)
{
    if (!table || !story || !strand || !table->IsValidGridAddress(cell)) return nullptr;
    int32 start = 0, length = 0;
    if (!TBTableUtils::GetCellTextModelStartAndLength(table, cell, start, length)) return nullptr;
    // The search covers this cell's own text range, so a neighbour's attribute character is not
    // taken for this cell's.
    const int32 index = FindAttributeChar(story, strand, start, length);
    if (index < 0) return nullptr;
    // The strand's own attribute, read in place: the options are only ever read through it.
    const AttributeBossList* overrides = strand->PeekLocalOverrides(index);
    // The list belongs to the strand and is not released here; the reference handed to the caller
    // is the one that QueryByClassID takes.
    if (!overrides || !overrides->ContainsAttribute(option)) return nullptr;
    return overrides->QueryByClassID(option, iid);
}

// Returns 0 when the option was found and 1 when it was not. The value is written only on 0, so a
// fallback put there beforehand survives a miss.
template <class I, typename T>
int32 TBTableAttributeUtils::GetOptionFromCell(ITableModel* table, const GridAddress& cell, const ClassID& option,
                                               T& value)
{
    InterfacePtr<I> data(static_cast<I*>(QueryAttribute(table, cell, option, I::kDefaultIID)));
    if (!data) return 1;
    value = LoadValue<T>(data.get());
    return 0;
}

// Writes one option into a text cell: the cell gets an attribute character if it has none, a new
// attribute object is filled with the value, and a command applies it to that character.
template <class I, typename T>
ErrorCode TBTableAttributeUtils::OldApplyOptionToCell(ITableModel* table, const GridAddress& cell,
                                                      const ClassID& option, T value)
{
    InterfacePtr<ITextModel> story(table ? TBTableUtils::QueryTextModel(table) : nullptr);
    InterfacePtr<ITextModelCmds> commands(story, IID_ITEXTMODELCMDS);
    if (!story || !commands) return kFailure;
    // This has to come first, because the command below needs the index of a character that may
    // not exist until now.
    const int32 index = InsertAttributeCharIfNecessary(table, cell);
    if (index < 0) return kFailure;
    InterfacePtr<I> data(static_cast<I*>(CreateObject(option, I::kDefaultIID)));
    if (!data) return kFailure;
    // The value is set before the attribute goes into the list, so that the command never works
    // with an unfilled one.
    StoreValue(data.get(), value);
    auto list = boost::make_shared<AttributeBossList>();
    list->ApplyAttribute(data.get());
    // The length of 1 keeps the override on the attribute character and off the cell's own text.
    InterfacePtr<ICommand> apply(commands->ApplyCmd(index, 1, list, kCharAttrStrandBoss));
    if (!apply) return kFailure;
    const ErrorCode result = CmdUtils::ProcessCommand(apply);
    // The failure is still returned to the caller; only the global error code is cleared, as it
    // would otherwise make later commands fail.
    if (result != kSuccess) ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    return result;
}

// Reads an option of a whole row or column. The attribute characters of its cells are asked first,
// then the option XML, and the interim labels only if there is no XML. The first cell that holds
// the option decides: if the second and third cells hold 2 and 3, the result is 2.
template <class I, typename T, typename Record, typename ReadRecord>
T TBTableAttributeUtils::GetBandOption(ITableModel* table, const GridArea& area, const PMString& key,
                                       const ClassID& option, T fallback, ReadRecord readRecord)
{
    const std::vector<GridAddress> cells = AnchorCellsOf(table, area);
    T value = fallback;
    // A band's every cell is asked, mostly in vain: the story and its strand are found once.
    InterfacePtr<ITextModel> story(table ? TBTableUtils::QueryTextModel(table) : nullptr);
    InterfacePtr<IAttributeStrand> strand(
        story ? static_cast<IAttributeStrand*>(story->QueryStrand(kCharAttrStrandBoss, IID_IATTRIBUTESTRAND))
              : nullptr);
    for (const GridAddress& cell : cells) {
        InterfacePtr<I> data(static_cast<I*>(QueryAttribute(table, story, strand, cell, option, I::kDefaultIID)));
        if (data) return LoadValue<T>(data.get());
    }
    // The parser is queried just to learn whether the band has option XML; the values themselves
    // come through readRecord. Once there is XML its answer is final, and the labels are not read.
    if (InterfacePtr<ITBXMLParser> xml(QueryNewXML(table, area, key)); !xml)
        return ReadInterimOption(table, cells, option, value) ? value : fallback;
    Record record;
    if (!readRecord(record)) return fallback;
    // The value still holds the fallback at this point, so an option that Get leaves alone comes
    // back as its default.
    record.Get(option, value);
    return value;
}

// A null table or a row out of range gives the fallback and no error. In a table of 4 rows, 0 to 3
// are looked up, while -1 and 4 return the fallback.
template <class I, typename T>
T TBTableAttributeUtils::GetRowOption(ITableModel* table, int32 row, const ClassID& option, T fallback)
{
    if (!table || row < 0 || row >= table->GetTotalRows().count) return fallback;
    // The lambda captures the table and row by reference, which holds because GetBandOption runs
    // it before returning and does not keep it.
    return GetBandOption<I, T, TBTableRowOptions>(
        table, GetRowGridArea(table, row), kRowScriptLabelKey, option, fallback,
        [&](TBTableRowOptions& record) { return GetNewRowAttributes(table, row, record); });
}

// Mirrors GetRowOption with the column's area, key and record; a change to the lookup order
// belongs in GetBandOption, where it reaches both.
template <class I, typename T>
T TBTableAttributeUtils::GetColumnOption(ITableModel* table, int32 column, const ClassID& option, T fallback)
{
    if (!table || column < 0 || column >= table->GetTotalCols().count) return fallback;
    return GetBandOption<I, T, TBTableColumnOptions>(
        table, GetColumnGridArea(table, column), kColumnScriptLabelKey, option, fallback,
        [&](TBTableColumnOptions& record) { return GetNewColumnAttributes(table, column, record); });
}

// A single cell is looked up in one store only: UsingNewAttributeStorage decides between the XML
// and the attribute character. The interim label is the second choice, for a cell whose XML is
// absent or whose attribute character lacks the option.
template <class I, typename T>
T TBTableAttributeUtils::GetCellOption(ITableModel* table, const GridAddress& cell, const ClassID& option, T fallback)
{
    if (!table || !table->IsValidGridAddress(cell)) return fallback;
    T value = fallback;
    if (UsingNewAttributeStorage(table, cell)) {
        if (InterfacePtr<ITBXMLParser> xml(QueryNewXML(table, cell, kCellScriptLabelKey)); xml) {
            TBTableCellOptions record;
            // When the XML is there but no record can be read from it, the value is still the
            // fallback, and the label is not tried.
            if (GetNewCellAttributes(table, cell, record)) record.Get(option, value);
            return value;
        }
    } else if (GetOptionFromCell<I>(table, cell, option, value) == 0) {
        return value;
    }
    if (ReadInterimOption(table, {cell}, option, value)) return value;
    return fallback;
}

// Writes a row or column option into one cell's own store. Each cell carries its own copy of the
// band's options, so setting a whole band means calling this for its anchor cells one after
// another.
template <class I, typename Record, typename T>
ErrorCode TBTableAttributeUtils::ApplyBandOptionToCell(ITableModel* table, const GridAddress& cell,
                                                       const ClassID& option, T value)
{
    if (UsingNewAttributeStorage(table, cell)) {
        Record record;
        bool16 read = kFalse;
        // The choice is made at compile time, so that each record type meets only its own reader
        // here and its own writer below.
        if constexpr (std::is_same_v<Record, TBTableRowOptions>)
            read = GetNewRowAttributes(table, cell, record);
        else
            read = GetNewColumnAttributes(table, cell, record);
        // A cell without a readable record is left as it is and counts as done, so that a loop
        // over the band goes on to the next cell.
        if (!read) return kSuccess;
        // One option is changed in the record that was just read, and the whole record is written
        // back; starting from an empty record would lose the cell's other options.
        record.Set(option, value);
        if constexpr (std::is_same_v<Record, TBTableRowOptions>)
            SetNewRowAttributes(table, cell, record);
        else
            SetNewColumnAttributes(table, cell, record);
        DropInterimOption(table, cell, option);
        return kSuccess;
    }
    const ErrorCode result = OldApplyOptionToCell<I>(table, cell, option, value);
    // After a failed write the label stays, so that the earlier value can still be read.
    if (result == kSuccess) DropInterimOption(table, cell, option);
    return result;
}

// The interface argument must be the one through which the option is read back: IIntData for most
// enums, IRealNumberData for the width limits, IStringData for names. A mismatch would make the
// reader miss the value.
template <class I, typename T>
ErrorCode TBTableAttributeUtils::ApplyRowOptionToCell(ITableModel* table, const GridAddress& cell,
                                                      const ClassID& option, T value)
{
    return ApplyBandOptionToCell<I, TBTableRowOptions>(table, cell, option, value);
}

template <class I, typename T>
ErrorCode TBTableAttributeUtils::ApplyColumnOptionToCell(ITableModel* table, const GridAddress& cell,
                                                         const ClassID& option, T value)
{
    return ApplyBandOptionToCell<I, TBTableColumnOptions>(table, cell, option, value);
}

// Stops at the first cell that fails and returns its error. Nothing here takes back the earlier
// writes: if the third of five cells fails, the first two hold the new value and the last two the
// old one.
template <class I, typename T>
ErrorCode TBTableAttributeUtils::ApplyRowOption(ITableModel* table, const int32& row, const ClassID& option, T value)
{
    // Unlike the reader, which falls back silently, a write outside the table is reported as a
    // failure.
    if (!table || row < 0 || row >= table->GetTotalRows().count) return kFailure;
    for (const GridAddress& cell : AnchorCellsOf(table, GetRowGridArea(table, row)))
        if (const ErrorCode result = ApplyRowOptionToCell<I>(table, cell, option, value); result != kSuccess)
            return result;
    return kSuccess;
}

// Follows the same rules as ApplyRowOption, down to stopping at the first failure; the column
// record is chosen one level below, in ApplyColumnOptionToCell.
template <class I, typename T>
ErrorCode TBTableAttributeUtils::ApplyColumnOption(ITableModel* table, const int32& column, const ClassID& option,
                                                   T value)
{
    if (!table || column < 0 || column >= table->GetTotalCols().count) return kFailure;
    for (const GridAddress& cell : AnchorCellsOf(table, GetColumnGridArea(table, column)))
        if (const ErrorCode result = ApplyColumnOptionToCell<I>(table, cell, option, value); result != kSuccess)
            return result;
    return kSuccess;
}

// The counterpart of GetCellOption: the same test picks the store, so a value is written where the
// reader will look for it first.
template <class I, typename T>
ErrorCode TBTableAttributeUtils::ApplyCellOption(ITableModel* table, const GridAddress& cell, const ClassID& option,
                                                 T value)
{
    if (!table || !table->IsValidGridAddress(cell)) return kFailure;
    if (UsingNewAttributeStorage(table, cell)) {
        TBTableCellOptions record;
        // As with the bands, the record is read, changed in one option and written back. The label
        // is dropped only if the record could be read.
        if (GetNewCellAttributes(table, cell, record)) {
            record.Set(option, value);
            SetNewCellAttributes(table, cell, record);
            DropInterimOption(table, cell, option);
        }
        return kSuccess;
    }
    const ErrorCode result = OldApplyOptionToCell<I>(table, cell, option, value);
    if (result == kSuccess) DropInterimOption(table, cell, option);
    return result;
}

// The one-cell writers are reached from outside this file too.
template ErrorCode TBTableAttributeUtils::ApplyRowOptionToCell<IIntData, TBTableRowOptions::eRowType>(
    ITableModel*, const GridAddress&, const ClassID&, TBTableRowOptions::eRowType);
// The template's body stands in this .cpp file, so code elsewhere can link only to the
// combinations instantiated explicitly. Another outside use with a different interface or value
// type needs its own line here.
template ErrorCode
TBTableAttributeUtils::ApplyColumnOptionToCell<IIntData, TBTableColumnOptions::TBTableColumnWidthAttr>(
    ITableModel*, const GridAddress&, const ClassID&, TBTableColumnOptions::TBTableColumnWidthAttr);

// Columns.

ITBTableAttributeUtils::TBTableColumnWidthAttr TBTableAttributeUtils::GetWidthOption(ITableModel* table, int32 column)
{
    // The fallbacks of the column getters have to agree with a default TBTableColumnOptions.
    // CopyColumnOptions compares the collected record with such a default, and with a different
    // fallback a column without options would look as if it had some.
    return GetColumnOption<IIntData>(table, column, kTBColumnWidthAttrBoss, TBTableColumnOptions::eColumnWidthFixed);
}

ErrorCode TBTableAttributeUtils::SetWidthOption(ITableModel* table, int32 column, TBTableColumnWidthAttr option)
{
    return ApplyColumnOption<IIntData>(table, column, kTBColumnWidthAttrBoss, option);
}

ITBTableAttributeUtils::TBTableColumnDeleteAttr TBTableAttributeUtils::GetDeleteOption(ITableModel* table, int32 column)
{
    return GetColumnOption<IIntData>(table, column, kTBColumnDeleteAttrBoss, TBTableColumnOptions::eColumnDeleteFixed);
}

ErrorCode TBTableAttributeUtils::SetDeleteOption(ITableModel* table, int32 column, TBTableColumnDeleteAttr option)
{
    return ApplyColumnOption<IIntData>(table, column, kTBColumnDeleteAttrBoss, option);
}

ITBTableAttributeUtils::TBTableColumnAlignAttr TBTableAttributeUtils::GetAlignOption(ITableModel* table, int32 column)
{
    // Alignment has no interim label, so a column with nothing in either store goes straight to
    // this fallback.
    return GetColumnOption<IIntData>(table, column, kTBColumnAlignAttrBoss, TBTableColumnOptions::eColumnNoAlign);
}

ErrorCode TBTableAttributeUtils::SetAlignOption(ITableModel* table, int32 column, TBTableColumnAlignAttr option)
{
    return ApplyColumnOption<IIntData>(table, column, kTBColumnAlignAttrBoss, option);
}

PMReal TBTableAttributeUtils::GetMinWidthOption(ITableModel* table, int32 column)
{
    // A result of 0 can be a stored 0 or no option at all; the caller cannot tell the two apart.
    return GetColumnOption<IRealNumberData>(table, column, kTBColumnMinWidthAttrBoss, PMReal(0));
}

PMReal TBTableAttributeUtils::GetMaxWidthOption(ITableModel* table, int32 column)
{
    return GetColumnOption<IRealNumberData>(table, column, kTBColumnMaxWidthAttrBoss, PMReal(0));
}

ErrorCode TBTableAttributeUtils::SetMinWidthColumnOption(ITableModel* table, int32 column, const PMReal& width)
{
    // The width is stored as given: neither this setter nor the one for the maximum compares the
    // two limits.
    return ApplyColumnOption<IRealNumberData>(table, column, kTBColumnMinWidthAttrBoss, width);
}

ErrorCode TBTableAttributeUtils::SetMaxWidthColumnOption(ITableModel* table, int32 column, const PMReal& width)
{
    return ApplyColumnOption<IRealNumberData>(table, column, kTBColumnMaxWidthAttrBoss, width);
}

PMString TBTableAttributeUtils::GetFieldSpecifiedWidthFieldNameColumnOption(ITableModel* table, int32 column)
{
    return GetColumnOption<IStringData>(table, column, kTBColumnWidthFieldNameAttrBoss, PMString());
}

ErrorCode TBTableAttributeUtils::SetFieldSpecifiedWidthFieldNameColumnOption(ITableModel* table, int32 column,
                                                                             const PMString& name)
{
    // An empty name is stored like any other and does not remove the option; the getter returns an
    // empty string in both cases.
    return ApplyColumnOption<IStringData>(table, column, kTBColumnWidthFieldNameAttrBoss, name);
}

// Cells.

TBTableCellOptions::eMergeOption TBTableAttributeUtils::GetVertMergeOption(ITableModel* table, const GridAddress& cell)
{
    // The merge options are kept behind ITBMergeCellsCellAttrib and not IIntData, so getter and
    // setter must both name that interface.
    return GetCellOption<ITBMergeCellsCellAttrib>(table, cell, kTBCellVertMergeAttrBoss,
                                                  TBTableCellOptions::eDontMerge);
}

TBTableCellOptions::eMergeOption TBTableAttributeUtils::GetHorizMergeOption(ITableModel* table, const GridAddress& cell)
{
    return GetCellOption<ITBMergeCellsCellAttrib>(table, cell, kTBCellHorizMergeAttrBoss,
                                                  TBTableCellOptions::eDontMerge);
}

ErrorCode TBTableAttributeUtils::SetHorizMergeOption(ITableModel* table, const GridAddress& cell,
                                                     TBTableCellOptions::eMergeOption option)
{
    // This records the choice for the cell; the table's cells are not merged by it.
    return ApplyCellOption<ITBMergeCellsCellAttrib>(table, cell, kTBCellHorizMergeAttrBoss, option);
}

ErrorCode TBTableAttributeUtils::SetVertMergeOption(ITableModel* table, const GridAddress& cell,
                                                    TBTableCellOptions::eMergeOption option)
{
    return ApplyCellOption<ITBMergeCellsCellAttrib>(table, cell, kTBCellVertMergeAttrBoss, option);
}

ErrorCode TBTableAttributeUtils::SetCellStyleFieldName(ITableModel* table, const GridAddress& cell,
                                                       const PMString& name)
{
    return ApplyCellOption<IStringData>(table, cell, kTBCellStyleFieldNameAttrBoss, name);
}

PMString TBTableAttributeUtils::GetCellStyleFieldName(ITableModel* table, const GridAddress& cell)
{
    return GetCellOption<IStringData>(table, cell, kTBCellStyleFieldNameAttrBoss, PMString());
}

// Rows.

bool16 TBTableAttributeUtils::GetAllowSingleInstances(ITableModel* table, int32 row)
{
    // The explicit bool16 fixes the value type whatever type kTrue itself has, so that the bool16
    // overload of InterimValue is chosen. A row with nothing stored allows single instances.
    return GetRowOption<ITBAllowSingleInstanceData>(table, row, kTBRowAllowSingleInstanceAttrBoss, bool16(kTrue));
}

ErrorCode TBTableAttributeUtils::SetAllowSingleInstance(ITableModel* table, int32 row, bool16 allow)
{
    return ApplyRowOption<ITBAllowSingleInstanceData>(table, row, kTBRowAllowSingleInstanceAttrBoss, allow);
}

PMString TBTableAttributeUtils::GetGroupName(ITableModel* table, int32 row)
{
    return GetRowOption<IStringData>(table, row, kTBRowGroupNameAttrBoss, PMString());
}

ErrorCode TBTableAttributeUtils::SetGroupName(ITableModel* table, int32 row, const PMString& name)
{
    return ApplyRowOption<IStringData>(table, row, kTBRowGroupNameAttrBoss, name);
}

TBTableRowOptions::eRowType TBTableAttributeUtils::GetRowType(ITableModel* table, int32 row)
{
    // Row types were never kept as interim labels, so a row with nothing in either store counts as
    // a body row.
    return GetRowOption<IIntData>(table, row, kTBRowTypeAttrBoss, TBTableRowOptions::kRowTypeBody);
}

ErrorCode TBTableAttributeUtils::SetRowType(ITableModel* table, int32 row, TBTableRowOptions::eRowType type)
{
    return ApplyRowOption<IIntData>(table, row, kTBRowTypeAttrBoss, type);
}

TBTableRowOptions::eDeleteRowOption TBTableAttributeUtils::GetDeleteRowOption(ITableModel* table, int32 row)
{
    return GetRowOption<IIntData>(table, row, kTBRowDeleteAttrBoss, TBTableRowOptions::kDeleteRowNever);
}

ErrorCode TBTableAttributeUtils::SetDeleteRowOption(ITableModel* table, int32 row,
                                                    TBTableRowOptions::eDeleteRowOption option)
{
    return ApplyRowOption<IIntData>(table, row, kTBRowDeleteAttrBoss, option);
}

TBTableRowOptions::ePopulateWith TBTableAttributeUtils::GetPopulateWith(ITableModel* table, int32 row)
{
    // An interim label "0" counts as not set, so a row that has nothing but such labels also reads
    // as kPopulateWithRecord.
    return GetRowOption<IIntData>(table, row, kTBRowPopulateWithAttrBoss, TBTableRowOptions::kPopulateWithRecord);
}

ErrorCode TBTableAttributeUtils::SetPopulateWith(ITableModel* table, int32 row, TBTableRowOptions::ePopulateWith with)
{
    return ApplyRowOption<IIntData>(table, row, kTBRowPopulateWithAttrBoss, with);
}

// Whole records, copying and re-applying.

void TBTableAttributeUtils::GetAllRowOptions(ITableModel* table, const int32& row, TBTableRowOptions& record)
{
    // Each option is looked up on its own, so the record can combine values found in different
    // cells of the row. A null table or a row out of range fills it with the fallbacks. A new row
    // option has to be added here and in both CopyRowOptions overloads, or copies will lose it.
    record.SetGroupName(GetGroupName(table, row));
    record.SetRowType(GetRowType(table, row));
    record.SetPopulateWith(GetPopulateWith(table, row));
    record.SetAllowSingleInstances(GetAllowSingleInstances(table, row));
    record.SetDeleteOption(GetDeleteRowOption(table, row));
}

void TBTableAttributeUtils::GetAllColumnOptions(ITableModel* table, const int32& column, TBTableColumnOptions& record)
{
    // Works like GetAllRowOptions. A new column option belongs here, in the copy to a column and
    // in the copy to an area.
    record.SetWidthOption(GetWidthOption(table, column));
    record.SetFieldSpecifiedWidthFieldName(GetFieldSpecifiedWidthFieldNameColumnOption(table, column));
    record.SetDeleteOption(GetDeleteOption(table, column));
    record.SetAlignOption(GetAlignOption(table, column));
    record.SetMaximumWidth(GetMaxWidthOption(table, column));
    record.SetMinimumWidth(GetMinWidthOption(table, column));
}

// The source is read in full before the first write, so both rows may be the same, as
// ReapplyRowAttributes needs.
void TBTableAttributeUtils::CopyRowOptions(ITableModel* table, const int32& fromRow, const int32& toRow)
{
    TBTableRowOptions record;
    GetAllRowOptions(table, fromRow, record);
    // A source without options of its own leaves the target's.
    if (!(record != TBTableRowOptions())) return;
    // One differing option is enough to copy all of them, so the source's defaults overwrite the
    // target's values too. The results are not checked: a setter that fails does not keep the next
    // ones from running.
    SetGroupName(table, toRow, record.GetGroupName());
    SetRowType(table, toRow, record.GetRowType());
    SetPopulateWith(table, toRow, record.GetPopulateWith());
    SetAllowSingleInstance(table, toRow, record.GetAllowSingleInstances());
    SetDeleteRowOption(table, toRow, record.GetDeleteOption());
}

// Writes the row's options into this one cell; the other cells of its row keep the copies they
// have.
void TBTableAttributeUtils::CopyRowOptions(ITableModel* table, const int32& fromRow, const GridAddress& cell)
{
    TBTableRowOptions record;
    GetAllRowOptions(table, fromRow, record);
    if (!(record != TBTableRowOptions())) return;
    ApplyRowOptionToCell<IIntData>(table, cell, kTBRowPopulateWithAttrBoss, record.GetPopulateWith());
    ApplyRowOptionToCell<IIntData>(table, cell, kTBRowTypeAttrBoss, record.GetRowType());
    ApplyRowOptionToCell<IStringData>(table, cell, kTBRowGroupNameAttrBoss, record.GetGroupName());
    ApplyRowOptionToCell<ITBAllowSingleInstanceData>(table, cell, kTBRowAllowSingleInstanceAttrBoss,
                                                     record.GetAllowSingleInstances());
    ApplyRowOptionToCell<IIntData>(table, cell, kTBRowDeleteAttrBoss, record.GetDeleteOption());
}

void TBTableAttributeUtils::CopyColumnOptions(ITableModel* table, const int32& fromColumn, const int32& toColumn)
{
    TBTableColumnOptions record;
    GetAllColumnOptions(table, fromColumn, record);
    // The same rule as for rows: a column that reads as all defaults is not copied, so it cannot
    // be used to reset another one.
    if (!(record != TBTableColumnOptions())) return;
    SetWidthOption(table, toColumn, record.GetWidthOption());
    SetFieldSpecifiedWidthFieldNameColumnOption(table, toColumn, record.GetFieldSpecifiedWidthFieldName());
    SetDeleteOption(table, toColumn, record.GetDeleteOption());
    SetAlignOption(table, toColumn, record.GetAlignOption());
    SetMaxWidthColumnOption(table, toColumn, record.GetMaximumWidth());
    SetMinWidthColumnOption(table, toColumn, record.GetMinimumWidth());
}

// Passes the cell's area on, so that one list of writes serves cells and areas alike.
void TBTableAttributeUtils::CopyColumnOptions(ITableModel* table, const int32& fromColumn, const GridAddress& cell)
{
    CopyColumnOptions(table, fromColumn, GetCellGridArea(cell));
}

// The area may span several columns, and all its anchor cells receive the same options. The record
// is complete before the loop starts, so an area that overlaps the source column does not change
// what is copied.
void TBTableAttributeUtils::CopyColumnOptions(ITableModel* table, const int32& fromColumn, const GridArea& area)
{
    TBTableColumnOptions record;
    GetAllColumnOptions(table, fromColumn, record);
    // The getters accept a null table and return fallbacks, so the test can wait until here, but
    // it must precede the walk over the cells.
    if (!table || !(record != TBTableColumnOptions())) return;
    for (const GridAddress& cell : AnchorCellsOf(table, area)) {
        ApplyColumnOptionToCell<IStringData>(table, cell, kTBColumnWidthFieldNameAttrBoss,
                                             record.GetFieldSpecifiedWidthFieldName());
        ApplyColumnOptionToCell<IIntData>(table, cell, kTBColumnDeleteAttrBoss, record.GetDeleteOption());
        ApplyColumnOptionToCell<IIntData>(table, cell, kTBColumnWidthAttrBoss, record.GetWidthOption());
        ApplyColumnOptionToCell<IIntData>(table, cell, kTBColumnAlignAttrBoss, record.GetAlignOption());
        ApplyColumnOptionToCell<IRealNumberData>(table, cell, kTBColumnMinWidthAttrBoss, record.GetMinimumWidth());
        ApplyColumnOptionToCell<IRealNumberData>(table, cell, kTBColumnMaxWidthAttrBoss, record.GetMaximumWidth());
    }
}

// Copies the row onto itself, which brings its cells into line. If only the second of four cells
// carries a delete option, all four carry it afterwards, and values found in interim labels move
// into the stores. A row that reads as all defaults is not written. kTrue means that there was a
// table, not that anything changed.
bool16 TBTableAttributeUtils::ReapplyRowAttributes(ITableModel* table, int32 row)
{
    if (!table) return kFalse;
    CopyRowOptions(table, row, row);
    return kTrue;
}

// Does the same for a column: where cells hold different values of an option, the one that
// GetColumnOption finds first is written to them all.
bool16 TBTableAttributeUtils::ReapplyColumnAttributes(ITableModel* table, int32 column)
{
    if (!table) return kFalse;
    CopyColumnOptions(table, column, column);
    return kTrue;
}

// Cuts the range into the pieces between attribute characters, leaving those characters out. For
// the range from 100 to 110 with attribute characters at 103 and 107 the pieces are 100 to 103,
// 104 to 107 and 108 to 110, each end being exclusive.
void TBTableAttributeUtils::GetTextRanges2(ITextModel* story, const RangeData& range, K2Vector<RangeData>& ranges)
{
    // Clearing comes before the null test, so a null story yields an empty list and not the
    // caller's earlier contents.
    ranges.clear();
    if (!story) return;
    const WideString text = story->GetText(range.Start(), range.Length());
    InterfacePtr<IAttributeStrand> strand(
        static_cast<IAttributeStrand*>(story->QueryStrand(kCharAttrStrandBoss, IID_IATTRIBUTESTRAND)));
    int32 from = range.Start();
    for (int32 i = 0; i < text.Length(); ++i) {
        const int32 at = range.Start() + i;
        // The cheap comparison comes first, so that the strand is asked only about candidates.
        // Asking with length 1 tests this very position; a character without options stays inside
        // its piece.
        if (text[i] != kOptionChar || FindAttributeChar(story, strand, at, 1) != at) continue;
        // An attribute character at the start of the range, or right after another one, adds an
        // empty piece, so callers must expect length 0.
        ranges.push_back(RangeData(from, at));
        from = at + 1;
    }
    // The end is taken from the text actually returned, not from the range asked for. Here an
    // empty rest is left out: a range that ends on an attribute character gets no final piece.
    if (from < range.Start() + text.Length()) ranges.push_back(RangeData(from, range.Start() + text.Length()));
}

REGISTER_IMPLEMENTATION(TBTableAttributeUtils, kTBTableAttributeUtilsImpl)
