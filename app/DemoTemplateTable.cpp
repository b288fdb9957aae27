/*
 * Builds a small document with a template table, fills it from the catalogue's tree grouped by
 * Category, prints the result and undoes the filling. The caller's DemoTemplateTable supplies the
 * texts, the size and two callbacks: make prepares the table before the filling, and filled
 * reports on it afterwards. FillDemoCell writes a cell's text and field markers through the
 * table's text model. A dump taken between making and filling is what the undone document is
 * compared with.
 */
#include "DemoTemplateTable.h"

#include "CategoryTree.h"
#include "testing/FrameStory.h"
#include "DemoText.h"
#include "ListedView.h"
#include "TableOptionsDemo.h"

#include "ITBProductGroupWrapper.h"
#include "ITBProductStyle.h"
#include "ITBTableUtils.h"
#include "ITBTagBoundsAttrData.h"
#include "ITBTextMarkers.h"
#include "TBRefCountedPtr.h"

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

// A null field leaves the cell with text alone. The text goes in before the markers, so false can
// also come back with the text already inserted.
bool FillDemoCell(ITableModel* table, const GridAddress& cell, const char* text, const char* field)
{
    Utils<ITBTableUtils> tables;
    Utils<ITBTextMarkers> markers;
    InterfacePtr<ITextModel> story(tables ? tables->QueryTextModel(table) : nullptr);
    InterfacePtr<ITextModelCmds> edit(story, IID_ITEXTMODELCMDS);
    int32 start = 0, length = 0;
    // Without the table utilities there is no story and so no edit interface, which ends the test
    // before tables is used.
    if (!markers || !edit || !tables->GetCellTextModelStartAndLength(table, cell, start, length)) return false;
    const PMString plain = Plain(text);
    if (!plain.IsEmpty()) {
        InterfacePtr<ICommand> insert(edit->InsertCmd(start, boost::make_shared<WideString>(WideString(plain))));
        if (!insert || CmdUtils::ProcessCommand(insert) != kSuccess) return false;
        // Moves on by the length of the wide string that was inserted, not by the bytes of text: a
        // cell starting at 20 with "Price: " gets its field at 27.
        start += WideString(plain).Length();
    }
    if (!field) return true;
    // The end marker goes one position after the start marker, 27 and 28 in that case, so the pair
    // encloses nothing yet.
    return markers->InsertFieldMarker(story, start, ITBTagBoundsAttrData::eSpecifierStart, Plain(field)) &&
           markers->InsertFieldMarker(story, start + 1, ITBTagBoundsAttrData::eSpecifierEnd, Plain(field));
}

bool ShowDemoTemplateTable(std::ostream& out, const DemoTemplateTable& run)
{
    ListedView view(Plain("Catalogue"));
    TBRefCountedPtr<ITBProductGroupWrapper> top = QueryCategoryTree(view);
    if (!top) {
        out << "  The catalogue gives no tree grouped by Category.\n";
        return false;
    }
    DocumentBuilder builder;
    builder.Name(run.document).Pages(1).TextFrame(0, run.frame, run.text);
    const UIDRef document = builder.Build();
    if (document == UIDRef::gNull) {
        out << "  The " << run.what << "'s document could not be made.\n";
        return false;
    }
    const UIDRef frame = builder.GetFrame(0);
    InterfacePtr<ITextModel> story(QueryStoryOfFrame(frame));
    // The table is anchored before the last character of the frame's story. Without a story the
    // reference stays null, the model with it, and the check below reports it.
    const UIDRef table = story ? TableAnchorUtils::CreateAnchoredTable(builder.GetStory(0), story->TotalLength() - 1,
                                                                       run.rows, run.columns)
                               : UIDRef::gNull;
    InterfacePtr<ITableModel> model(table, IID_ITABLEMODEL);
    InterfacePtr<ITBProductStyle> style(
        static_cast<ITBProductStyle*>(CreateObject(kTBProductStyleBoss, IID_ITBPRODUCTSTYLE)));
    if (!model || !style || !run.make(table, model)) {
        out << "  The " << run.what << " could not be made.\n";
        DocumentManager::Get().CloseDocument(document);
        return false;
    }
    IDataBase* db = document.GetDataBase();
    // Counted after make has run, so undoing down to this number takes back the filling and leaves
    // the prepared table.
    const int32 steps = CmdUtils::GetUndoStepCount(db);
    const std::string built = DocumentDumper::Dump(document);
    style->Initialise(UIDList(frame), top.get(), 0, 0xd, kFalse, 0);
    PMString error;
    if (style->PopulateAndApplyPaginationRules(&error) != kSuccess) {
        out << "  The " << run.what << " could not be filled: " << error.GetUTF8String() << "\n";
        DocumentManager::Get().CloseDocument(document);
        return false;
    }
    run.filled(out, top.get(), model);
    out << TableDump(document, table);
    const int32 filled = CmdUtils::GetUndoStepCount(db) - steps;
    // A failed undo has to end the loop, since the count would no longer fall. The comparison
    // below then shows what was reached; a "NO" there is printed but does not change the return
    // value.
    while (CmdUtils::GetUndoStepCount(db) > steps)
        if (CmdUtils::Undo(db) != kSuccess) break;
    out << "  Filling undone in " << filled
        << " step, the table as built: " << (DocumentDumper::Dump(document) == built ? "yes" : "NO") << "\n";
    // Lets go of the table's model while its document is still open.
    model = InterfacePtr<ITableModel>();
    DocumentManager::Get().CloseDocument(document);
    return true;
}
