#include "TBTableCommands.h"

#include "TBEmbeddedCommandParser.h"

#include "ITBField.h"
#include "ITBFieldDefinition.h"
#include "ITBHTMLTable.h"
#include "ITBPreferenceManager.h"
#include "ITBTableUtils.h"
#include "ITBTabularData.h"
#include "ITBTextUtils.h"
#include "ITBUtils.h"
#include "TBError.h"
#include "TBID.h"
#include "base/TableTypes.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "session/ISession.h"
#include "tables/ITableModel.h"
#include "text/ITextModel.h"
#include "text/TextRange.h"

#include "TBStringUtils.h"

#include <algorithm>
#include <memory>

namespace {

PMString TableCommandText(const char* text)
{
    return PMString(text, PMString::kDontTranslateDuringCall);
}

PMString TableCommandNumber(int32 value)
{
    PMString out;
    out.AppendNumber(value);
    out.SetTranslatable(kFalse);
    return out;
}

// The content of the cell where the column of field `fieldID` and the row of record
// `recordID` cross, or the empty text.
PMString TabularCellText(ITBTabularData* data, const PMString& fieldID, const PMString& recordID)
{
    const ITBTabularData::ICell* cell = data ? data->GetCellByID(fieldID, recordID) : nullptr;
    return cell ? cell->GetContent() : PMString();
}

// A cell of the tabular field being computed, by its field and record IDs. The first ID is
// kept before the cell is looked up, so that a caller learns which cell was asked for even
// when the look-up fails.
void HandleTABLESTR(const TBCommandCall& call)
{
    TBEmbeddedCommandParser& parser = call.fParser;
    parser.GetFirstCellID() = call.Param(0);
    const PMString& name = parser.GetFieldName();
    ITBField* field = parser.GetFieldByName(parser.GetProject(), call.fRecord, name);
    if (!field) {
        if (parser.IsCollectingDependencies()) {
            call.SetResult(PMString());
            return;
        }
        throw TBError(kTBFieldNotFoundErr, name);
    }
    int32 status = 0;
    PMString error;
    InterfacePtr<ITBTabularData> data(
        field->QueryTabularData(parser.GetProject(), call.fRecord, status, error, kFalse));
    if (!data || status != 0) {
        PMString message = TableCommandText("Error accessing field data: ");
        message.Append(error);
        throw TBError(1, message, kTrue);
    }
    call.SetResult(TabularCellText(data, call.Param(0), call.Param(1)));
}

// A cell of a tabular field of the record; a table that cannot be had reads as empty.
void HandleTABULARVALUE(const TBCommandCall& call)
{
    TBEmbeddedCommandParser& parser = call.fParser;
    parser.GetFirstCellID() = call.Param(1);
    ITBField* field = parser.GetFieldByName(parser.GetProject(), call.fRecord, call.Param(0));
    if (!field) throw TBError(kTBFieldNotFoundErr, call.Param(0));
    const ITBFieldDefinition* definition = field->GetFieldDefinition();
    if (!definition) throw TBError(__FILE__, __LINE__);
    if (definition->GetType() != ITBFieldDefinition::kTabular)
        throw TBError(1, TableCommandText("field is not a tabular field"), kTrue);
    // Building a table is outside work: collecting dependencies only learns the field.
    if (parser.IsCollectingDependencies()) {
        call.SetResult(PMString());
        return;
    }
    int32 status = 0;
    PMString error;
    InterfacePtr<ITBTabularData> data(
        field->QueryTabularData(parser.GetProject(), call.fRecord, status, error, kFalse));
    call.SetResult(TabularCellText(data, call.Param(1), call.Param(2)));
}

// The text of a cell of the document table that holds the field being computed: 9999 names
// the last column (row), -1 the field's own.
void HandleCELLSTR(const TBCommandCall& call)
{
    call.SetResult(PMString());
    const InDesign::TextRange* range = call.fParser.GetTextRange();
    ITextModel* story = range ? range->GetModel() : nullptr;
    Utils<ITBTextUtils> textUtils;
    if (!story || !textUtils) return;
    int32 ownColumn = -1;
    int32 ownRow = -1;
    InterfacePtr<ITableModel> table(textUtils->QueryTablePos(story, range->Start(), ownColumn, ownRow));
    if (!table) return;
    int32 column = call.Param(0).GetAsNumber();
    int32 row = call.Param(1).GetAsNumber();
    if (column == 9999) column = table->GetTotalCols().count - 1;
    if (column == -1) column = ownColumn;
    if (row == 9999) row = table->GetTotalRows().count - 1;
    if (row == -1) row = ownRow;
    int32 start = 0;
    int32 length = 0;
    Utils<ITBTableUtils> tables;
    if (!tables || !tables->GetCellTextModelStartAndLength(table, GridAddress(row, column), start, length)) return;
    InterfacePtr<ITextModel> cellStory(tables->QueryTextModel(table));
    if (!cellStory) return;
    // The cell's span ends with its end-of-cell character, which is not its text.
    PMString text(cellStory->GetText(start, std::max(0, length - 1)));
    TBStringUtils::StripWhiteSpace(text);
    text.SetTranslatable(kFalse);
    call.SetResult(text);
}

// A count parameter: given, readable and from 0 to 1000, else 0.
int32 TableCommandCount(const TBCommandCall& call, int32 index)
{
    if (index >= call.Count()) return 0;
    bool unreadable = false;
    const int32 value = call.Param(index).GetAsNumber(&unreadable);
    return unreadable || value < 0 || value > 1000 ? 0 : value;
}

// A whole number of at least 1 from the scope "Tabrova", else `fallback`.
int32 TableLimitSetting(const char* key, int32 fallback)
{
    InterfacePtr<ITBPreferenceManager> store(QuerySessionPreferences<ITBPreferenceManager>());
    int32 value = 0;
    if (!store || !store->GetKeyValueAsInt(TableCommandText(key), value, TableCommandText("Tabrova"))) return fallback;
    return value >= 1 ? value : fallback;
}

[[noreturn]] void RefuseTableTooLarge(int32 rows, int32 columns)
{
    throw TBError(kTBCmdTableTooLargeErr, TBErrorNumberParameter(rows), TBErrorNumberParameter(columns));
}

void HandleFORMATASTABLE(const TBCommandCall& call)
{
    call.SetResult(PMString());
    if (call.fParser.IsCollectingDependencies()) return;
    const int32 headerRows = call.Count() > 3 ? call.Param(3).GetAsNumber() : 0;
    const int32 outputColumns = TableCommandCount(call, 4);
    int32 fillIndex = TableCommandCount(call, 5);
    // Every row is padded to the widest: the grid, not the text, is what the limits bound.
    const int32 maxRows = TableLimitSetting("Maximum Table Rows", ITBHTMLTable::kDefaultMaxRows);
    const int32 maxColumns = TableLimitSetting("Maximum Table Columns", ITBHTMLTable::kDefaultMaxColumns);
    if (outputColumns > maxColumns) RefuseTableTooLarge(maxRows, maxColumns);
    using Cells = TBStringUtils::StringList;
    std::vector<Cells> rows;
    size_t width = 0;
    for (const PMString& line : TBStringUtils::GetItems(call.Param(0), call.Param(1))) {
        if (rows.size() >= static_cast<size_t>(maxRows)) RefuseTableTooLarge(maxRows, maxColumns);
        rows.push_back(TBStringUtils::GetItems(line, call.Param(2)));
        width = std::max(width, rows.back().size());
        if (width > static_cast<size_t>(maxColumns)) RefuseTableTooLarge(maxRows, maxColumns);
    }
    fillIndex = std::min<int32>(fillIndex, static_cast<int32>(width));
    const size_t insertAt = width - static_cast<size_t>(fillIndex);
    const size_t target = std::max(width, static_cast<size_t>(outputColumns));
    PMString out;
    for (size_t r = 0; r < rows.size(); ++r) {
        Cells& cells = rows[r];
        // Padding goes in at the fill index, so that the last cells of a row stay at its end.
        while (cells.size() < target) {
            if (fillIndex > 0 && insertAt < cells.size())
                cells.insert(cells.begin() + static_cast<std::ptrdiff_t>(insertAt), PMString());
            else
                cells.push_back(PMString());
        }
        const bool header = static_cast<int32>(r) < headerRows;
        out.Append(TableCommandText("<tr>"));
        for (const PMString& cell : cells) {
            out.Append(TableCommandText(header ? "<th>" : "<td>"));
            out.Append(cell);
            out.Append(TableCommandText(header ? "</th>" : "</td>"));
        }
        out.Append(TableCommandText("</tr>"));
    }
    out.SetTranslatable(kFalse);
    call.SetResult(out);
}

// Columns (the largest cell count of a row) and rows (the most rows of a table) of the HTML.
void MeasureHTMLTable(const TBCommandCall& call, bool wantColumns)
{
    if (call.fParser.IsCollectingDependencies()) {
        call.SetResult(TableCommandText("0"));
        return;
    }
    int columns = 0;
    int rows = 0;
    Utils<ITBUtils> utils;
    if (!utils || !utils->ParseForTABLE(WideString(call.Param(0)), columns, rows)) columns = rows = 0;
    call.SetResult(TableCommandNumber(wantColumns ? columns : rows));
}

void HandleHTMLCOLUMNCOUNT(const TBCommandCall& call)
{
    MeasureHTMLTable(call, true);
}

void HandleHTMLROWCOUNT(const TBCommandCall& call)
{
    MeasureHTMLTable(call, false);
}

}  // namespace

void TBTableCommands::Register(TBCommandHandler* table)
{
    table[113] = &HandleHTMLCOLUMNCOUNT;
    table[114] = &HandleHTMLROWCOUNT;
    table[125] = &HandleFORMATASTABLE;
    table[132] = &HandleCELLSTR;
    table[134] = &HandleTABLESTR;
    table[137] = &HandleTABULARVALUE;
}
