// Any text in the labels that table options are read from (a graphic cell's row, column and
// cell option XML, or an older document's table label of one option) is read without
// crashing or running away. What a graphic cell's option XML gives, written back as XML and
// read again, gives the same; a row's or column's options copied onto text cells' attribute
// characters read back the same there. One host and one table of two rows and three columns,
// its first cell a graphic cell, run for the whole session; each input's changes are undone
// after it.

#include "FuzzHost.h"

#include "ITBTableAttributeUtils.h"
#include "TBTableAttributeUtils.h"
#include "TBTableCellOptions.h"
#include "TBTableColumnOptions.h"
#include "TBTableRowOptions.h"
#include "TBTableUtils.h"

#include "base/PMString.h"
#include "commands/CmdUtils.h"
#include "commands/ErrorUtils.h"
#include "commands/ICommand.h"
#include "commands/ICommandSequence.h"
#include "objectmodel/Boss.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "tables/CellContentUtils.h"
#include "tables/ITableModel.h"
#include "tables/TableUtils.h"
#include "testing/DocumentBuilder.h"
#include "text/ITextModel.h"
#include "user/HeadlessUser.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <string>

namespace {

ITableModel* gTable = nullptr;
TBTableAttributeUtils* gUtils = nullptr;
const GridAddress kGraphic(0, 0);
const GridAddress kText(1, 1);

// The older documents' labels, one per option, each under the option's name and a cell's grid ID.
const char* const kInterimNames[] = {"TBRowPopulateWith", "TBRowDelete",      "TBColumnDelete",
                                     "TBColumnWidth",     "TBColumnMinWidth", "TBColumnMaxWidth",
                                     "TBCellVertMerge",   "TBCellHorizMerge", "TBCellStyleField"};

PMString Text(const char* text)
{
    return PMString(text, PMString::kDontTranslateDuringCall);
}

// Where the input's text goes, by its first byte: one of the graphic cell's three records,
// or an older label for the text cell.
void StoreLabel(uint8 where, const PMString& text)
{
    const uint8 choice = where % (3 + std::size(kInterimNames));
    if (choice < 3) {
        const char* keys[] = {"TBRow", "TBColumn", "TBCell"};
        if (TBTableUtils::SetCellScriptLabel(gTable, kGraphic, Text(keys[choice]), text) != kSuccess) std::abort();
        return;
    }
    PMString key = Text(kInterimNames[choice - 3]);
    key.Append(Text("/"));
    key.AppendNumber(gTable->GetGridID(kText));
    if (TBTableUtils::SetTableScriptLabel(gTable, text, key) != kSuccess) std::abort();
}

// Every option each getter reads, so that each reader of the labels runs.
void ReadEveryOption()
{
    for (int32 row : {0, 1}) {
        TBTableRowOptions record;
        gUtils->GetAllRowOptions(gTable, row, record);
    }
    for (int32 column : {0, 1, 2}) {
        TBTableColumnOptions record;
        gUtils->GetAllColumnOptions(gTable, column, record);
    }
    for (const GridAddress& cell : {kGraphic, kText}) {
        (void)gUtils->GetVertMergeOption(gTable, cell);
        (void)gUtils->GetHorizMergeOption(gTable, cell);
        (void)gUtils->GetCellStyleFieldName(gTable, cell);
    }
}

// The graphic cell's records read from its XML, written back and read again.
void ExpectTheXMLToReadBackTheSame()
{
    TBTableRowOptions row;
    if (gUtils->GetNewRowAttributes(gTable, kGraphic, row)) {
        gUtils->SetNewRowAttributes(gTable, kGraphic, row);
        TBTableRowOptions again;
        if (!gUtils->GetNewRowAttributes(gTable, kGraphic, again) || !(again == row)) __builtin_trap();
    }
    TBTableColumnOptions column;
    if (gUtils->GetNewColumnAttributes(gTable, kGraphic, column)) {
        gUtils->SetNewColumnAttributes(gTable, kGraphic, column);
        TBTableColumnOptions again;
        if (!gUtils->GetNewColumnAttributes(gTable, kGraphic, again) || !(again == column)) __builtin_trap();
    }
    TBTableCellOptions cell;
    if (gUtils->GetNewCellAttributes(gTable, kGraphic, cell)) {
        gUtils->SetNewCellAttributes(gTable, kGraphic, cell);
        TBTableCellOptions again;
        if (!gUtils->GetNewCellAttributes(gTable, kGraphic, again) || !(again == cell)) __builtin_trap();
    }
}

// The first row's and column's options, copied onto the text cells of the second row and
// the last column, are what those read.
void ExpectCopiesOntoAttributeCharactersToReadTheSame()
{
    TBTableRowOptions row;
    gUtils->GetAllRowOptions(gTable, 0, row);
    if (!(row == TBTableRowOptions())) {
        gUtils->CopyRowOptions(gTable, 0, 1);
        TBTableRowOptions copied;
        gUtils->GetAllRowOptions(gTable, 1, copied);
        if (!(copied == row)) __builtin_trap();
    }
    TBTableColumnOptions column;
    gUtils->GetAllColumnOptions(gTable, 0, column);
    if (!(column == TBTableColumnOptions())) {
        gUtils->CopyColumnOptions(gTable, 0, 2);
        TBTableColumnOptions copied;
        gUtils->GetAllColumnOptions(gTable, 2, copied);
        if (!(copied == column)) __builtin_trap();
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    StartFuzzHost("tableoptions");
    static DocumentBuilder builder;
    if (builder.TextFrame(0, PMRect(36, 36, 576, 756), "").Build() == UIDRef::gNull) std::abort();
    InterfacePtr<ITextModel> story(builder.GetStory(0), IID_ITEXTMODEL);
    const UIDRef table = TableUtils::CreateTable(::GetUIDRef(story.get()), 2, 3);
    static InterfacePtr<ITableModel> model(table, IID_ITABLEMODEL);
    gTable = model.get();
    gUtils = dynamic_cast<TBTableAttributeUtils*>(Utils<ITBTableAttributeUtils>().get());
    if (!gTable || !gUtils) std::abort();
    InterfacePtr<ICommand> convert(CellContentUtils::CreateConvertToGraphicCellCmd(table, kGraphic, UIDRef::gNull));
    if (CmdUtils::ProcessCommand(convert) != kSuccess) std::abort();
    CmdUtils::DiscardHistory(::GetDataBase(gTable));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0) return 0;
    const PMString text(std::string(reinterpret_cast<const char*>(data) + 1, size - 1),
                        PMString::kDontTranslateDuringCall);
    IDataBase* db = ::GetDataBase(gTable);
    ICommandSequence* sequence = CmdUtils::BeginCommandSequence();
    StoreLabel(data[0], text);
    ReadEveryOption();
    ExpectTheXMLToReadBackTheSame();
    ExpectCopiesOntoAttributeCharactersToReadTheSame();
    CmdUtils::EndCommandSequence(sequence);
    ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    if (CmdUtils::GetUndoStepCount(db) > 1) __builtin_trap();
    if (CmdUtils::CanUndo(db) && CmdUtils::Undo(db) != kSuccess) __builtin_trap();
    for (const char* key : {"TBRow", "TBColumn", "TBCell"})
        if (!TBTableUtils::GetCellScriptLabel(gTable, kGraphic, Text(key)).IsEmpty()) __builtin_trap();
    HeadlessUser::Get().ClearRecord();
    return 0;
}
