#include "TemplateTableDemo.h"

#include "CategoryTree.h"
#include "DemoStory.h"
#include "DemoText.h"
#include "ListedView.h"
#include "TableOptionsDemo.h"

#include "ITBProductGroupWrapper.h"
#include "ITBProductStyle.h"
#include "ITBTableAttributeUtils.h"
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
#include "testing/DocumentBuilder.h"
#include "testing/DocumentDumper.h"
#include "text/ITextModel.h"
#include "text/ITextModelCmds.h"

#include <boost/make_shared.hpp>

#include <ostream>
#include <string>

namespace {

// The cell holds `before`, then a field specifier of `field`.
bool FillCell(ITableModel* table, const GridAddress& cell, const char* before, const char* field)
{
    Utils<ITBTableUtils> tables;
    Utils<ITBTextMarkers> markers;
    InterfacePtr<ITextModel> story(tables ? tables->QueryTextModel(table) : nullptr);
    InterfacePtr<ITextModelCmds> edit(story, IID_ITEXTMODELCMDS);
    int32 start = 0, length = 0;
    if (!markers || !edit || !tables->GetCellTextModelStartAndLength(table, cell, start, length)) return false;
    const PMString text = Plain(before);
    if (!text.IsEmpty()) {
        InterfacePtr<ICommand> insert(edit->InsertCmd(start, boost::make_shared<WideString>(WideString(text))));
        if (!insert || CmdUtils::ProcessCommand(insert) != kSuccess) return false;
        start += WideString(text).Length();
    }
    return markers->InsertFieldMarker(story, start, ITBTagBoundsAttrData::eSpecifierStart, Plain(field)) &&
           markers->InsertFieldMarker(story, start + 1, ITBTagBoundsAttrData::eSpecifierEnd, Plain(field));
}

// Header, record and footer rows of the Category groups.
bool MakeTemplateTable(ITableModel* table)
{
    Utils<ITBTableAttributeUtils> options;
    if (!options) return false;
    bool made = FillCell(table, GridAddress(0, 0), "", "Category") && FillCell(table, GridAddress(1, 0), "", "Name") &&
                FillCell(table, GridAddress(1, 1), "", "Price") &&
                FillCell(table, GridAddress(2, 0), "End of ", "Category");
    for (const auto& [row, type] :
         {std::pair{0, TBTableRowOptions::kRowTypeHeader}, std::pair{2, TBTableRowOptions::kRowTypeFooter}}) {
        made = made && options->SetGroupName(table, row, Plain("Category")) == kSuccess &&
               options->SetRowType(table, row, type) == kSuccess &&
               options->SetPopulateWith(table, row, TBTableRowOptions::kPopulateWithGroup) == kSuccess;
    }
    return made;
}

}  // namespace

bool ShowTemplateTable(std::ostream& out)
{
    out << "  A template table grouped by Category (header, Name and Price, footer):\n";
    ListedView view(Plain("Catalogue"));
    TBRefCountedPtr<ITBProductGroupWrapper> top = QueryCategoryTree(view);
    if (!top) {
        out << "  The catalogue gives no tree grouped by Category.\n";
        return false;
    }
    DocumentBuilder builder;
    builder.Name("Category Table").Pages(1).TextFrame(0, PMRect(36, 36, 336, 336), "Products: ");
    const UIDRef document = builder.Build();
    if (document == UIDRef::gNull) {
        out << "  The template table's document could not be made.\n";
        return false;
    }
    const UIDRef frame = builder.GetFrame(0);
    InterfacePtr<ITextModel> story(QueryStoryOfFrame(frame));
    const UIDRef table =
        story ? TableAnchorUtils::CreateAnchoredTable(builder.GetStory(0), story->TotalLength() - 1, 3, 2)
              : UIDRef::gNull;
    InterfacePtr<ITableModel> model(table, IID_ITABLEMODEL);
    InterfacePtr<ITBProductStyle> style(
        static_cast<ITBProductStyle*>(CreateObject(kTBProductStyleBoss, IID_ITBPRODUCTSTYLE)));
    if (!model || !style || !MakeTemplateTable(model)) {
        out << "  The template table could not be made.\n";
        DocumentManager::Get().CloseDocument(document);
        return false;
    }
    IDataBase* db = document.GetDataBase();
    const int32 steps = CmdUtils::GetUndoStepCount(db);
    const std::string built = DocumentDumper::Dump(document);
    style->Initialise(UIDList(frame), top.get(), 0, 0xd, kFalse, 0);
    PMString error;
    if (style->PopulateAndApplyPaginationRules(&error) != kSuccess) {
        out << "  The template table could not be filled: " << error.GetUTF8String() << "\n";
        DocumentManager::Get().CloseDocument(document);
        return false;
    }
    out << "  Filled for " << top->Length() << " groups: " << model->GetTotalRows().count
        << " rows, the template rows gone:\n"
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
