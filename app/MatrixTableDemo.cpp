#include "MatrixTableDemo.h"

#include "CategoryTree.h"
#include "DemoStory.h"
#include "DemoText.h"
#include "ListedView.h"
#include "TableOptionsDemo.h"

#include "ITBProductGroupWrapper.h"
#include "ITBProductStyle.h"
#include "ITBTableUtils.h"
#include "ITBTagBoundsAttrData.h"
#include "ITBTextMarkers.h"
#include "TBRefCountedPtr.h"

#include "base/PMRect.h"
#include "commands/CmdUtils.h"
#include "commands/ICommand.h"
#include "database/IDataBase.h"
#include "layout/DocumentManager.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"
#include "objectmodel/Utils.h"
#include "tables/ITableModel.h"
#include "tables/TableAnchorUtils.h"
#include "tables/TableCommandUtils.h"
#include "testing/DocumentBuilder.h"
#include "testing/DocumentDumper.h"
#include "text/ITextModel.h"
#include "text/ITextModelCmds.h"

#include <boost/make_shared.hpp>

#include <ostream>
#include <string>

namespace {

// The cell holds `text`, or a field specifier of `field` when `text` is nil.
bool FillMatrixCell(ITableModel* table, const GridAddress& cell, const char* text, const char* field)
{
    Utils<ITBTableUtils> tables;
    Utils<ITBTextMarkers> markers;
    InterfacePtr<ITextModel> story(tables ? tables->QueryTextModel(table) : nullptr);
    InterfacePtr<ITextModelCmds> edit(story, IID_ITEXTMODELCMDS);
    int32 start = 0, length = 0;
    if (!markers || !edit || !tables->GetCellTextModelStartAndLength(table, cell, start, length)) return false;
    if (text) {
        InterfacePtr<ICommand> insert(edit->InsertCmd(start, boost::make_shared<WideString>(WideString(Plain(text)))));
        return insert && CmdUtils::ProcessCommand(insert) == kSuccess;
    }
    return markers->InsertFieldMarker(story, start, ITBTagBoundsAttrData::eSpecifierStart, Plain(field)) &&
           markers->InsertFieldMarker(story, start + 1, ITBTagBoundsAttrData::eSpecifierEnd, Plain(field));
}

// A header row of the column's Category and a body row of the row's Name and the cell's Price,
// the first column a header column, under its matrix label.
bool MakeMatrixTemplate(const UIDRef& tableRef, ITableModel* table)
{
    Utils<ITBTableUtils> tables;
    InterfacePtr<ICommand> sections(TableCommandUtils::CreateSetTableSectionsCmd(tableRef, 1, 0));
    return tables && sections && CmdUtils::ProcessCommand(sections) == kSuccess &&
           FillMatrixCell(table, GridAddress(0, 0), "Name", nullptr) &&
           FillMatrixCell(table, GridAddress(0, 1), nullptr, "Category") &&
           FillMatrixCell(table, GridAddress(1, 0), nullptr, "Name") &&
           FillMatrixCell(table, GridAddress(1, 1), nullptr, "Price") &&
           tables->SetTableScriptLabel(table,
                                       Plain("<matrixtable headercolumns='1' emptycellcontent='-'>"
                                             "<rows field='Name'/><columns field='Category'/></matrixtable>"),
                                       Plain("label")) == kSuccess;
}

}  // namespace

bool ShowMatrixTable(std::ostream& out)
{
    out << "  A matrix of Name by Category showing Price:\n";
    ListedView view(Plain("Catalogue"));
    TBRefCountedPtr<ITBProductGroupWrapper> top = QueryCategoryTree(view);
    if (!top) {
        out << "  The catalogue gives no tree grouped by Category.\n";
        return false;
    }
    DocumentBuilder builder;
    builder.Name("Matrix Table").Pages(1).TextFrame(0, PMRect(36, 36, 436, 336), "Prices: ");
    const UIDRef document = builder.Build();
    if (document == UIDRef::gNull) {
        out << "  The matrix table's document could not be made.\n";
        return false;
    }
    const UIDRef frame = builder.GetFrame(0);
    InterfacePtr<ITextModel> story(QueryStoryOfFrame(frame));
    const UIDRef table =
        story ? TableAnchorUtils::CreateAnchoredTable(builder.GetStory(0), story->TotalLength() - 1, 2, 2)
              : UIDRef::gNull;
    InterfacePtr<ITableModel> model(table, IID_ITABLEMODEL);
    InterfacePtr<ITBProductStyle> style(
        static_cast<ITBProductStyle*>(CreateObject(kTBProductStyleBoss, IID_ITBPRODUCTSTYLE)));
    if (!model || !style || !MakeMatrixTemplate(table, model)) {
        out << "  The matrix template could not be made.\n";
        DocumentManager::Get().CloseDocument(document);
        return false;
    }
    IDataBase* db = document.GetDataBase();
    const int32 steps = CmdUtils::GetUndoStepCount(db);
    const std::string built = DocumentDumper::Dump(document);
    style->Initialise(UIDList(frame), top.get(), 0, 0xd, kFalse, 0);
    PMString error;
    if (style->PopulateAndApplyPaginationRules(&error) != kSuccess) {
        out << "  The matrix could not be filled: " << error.GetUTF8String() << "\n";
        DocumentManager::Get().CloseDocument(document);
        return false;
    }
    out << "  Filled: " << model->GetTotalRows().count << " rows by " << model->GetTotalCols().count << " columns:\n"
        << TableDump(document, table);
    const int32 filled = CmdUtils::GetUndoStepCount(db) - steps;
    while (CmdUtils::GetUndoStepCount(db) > steps)
        if (CmdUtils::Undo(db) != kSuccess) break;
    out << "  Filling undone in " << filled
        << " step, the table as built: " << (DocumentDumper::Dump(document) == built ? "yes" : "NO") << "\n";
    model = InterfacePtr<ITableModel>();
    DocumentManager::Get().CloseDocument(document);
    return true;
}
