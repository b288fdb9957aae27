/*
 * Adds an HTML table to the Description of the record with SKU "TB-200", inserts it through the
 * text styler and finds the host table this made. The table is dumped, read back into an HTML
 * table object and printed row by row. The insertion is one named command sequence, so a single
 * undo should return the document to the dump taken just before it. That comparison is also the
 * function's result.
 */
#include "HTMLTableDemo.h"

#include "ITBClassFactory.h"
#include "ITBField.h"
#include "ITBFieldDefinition.h"
#include "ITBHTMLTable.h"
#include "ITBProject.h"
#include "ITBProjectManager.h"
#include "ITBRecord.h"
#include "ITBRecordList.h"
#include "ITBTableUtils.h"
#include "ITBTextStyler.h"
#include "TBRefCountedPtr.h"
#include "TableOptionsDemo.h"

#include "base/PMRect.h"
#include "base/PMString.h"
#include "commands/CmdUtils.h"
#include "commands/ICommandHistory.h"
#include "commands/ICommandSequence.h"
#include "objectmodel/Boss.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "session/ISession.h"
#include "tables/ITableModel.h"
#include "testing/DocumentBuilder.h"
#include "testing/DocumentDumper.h"
#include "text/ITextModel.h"

#include <ostream>
#include <string>

namespace {

// Compares the SKU field's content with `key` and answers the first match. A null list, a record
// without that field and a key that is not there all end in null rather than an error.
ITBRecord* FindRecord(ITBRecordList* records, const char* key)
{
    for (int32 i = 0; records && i < records->Length(); ++i) {
        ITBRecord* record = records->GetAt(i);
        if (ITBField* sku = record ? record->GetFieldByName(PMString("SKU")) : nullptr;
            sku && sku->GetContent() == PMString(key))
            return record;
    }
    return nullptr;
}

}  // namespace

bool ShowHTMLTable(std::ostream& out)
{
    InterfacePtr<ITBProjectManager> manager(QuerySessionPreferences<ITBProjectManager>());
    InterfacePtr<ITBProject> catalogue(manager ? manager->QueryProjectByName(PMString("Catalogue"), 1) : nullptr);
    InterfacePtr<ITBRecordList> records(catalogue, IID_ITBRECORDLIST);
    ITBRecord* cushion = FindRecord(records.get(), "TB-200");
    ITBField* description = cushion ? cushion->GetFieldByName(PMString("Description")) : nullptr;
    ITBFieldDefinition* definition = description ? description->GetFieldDefinition() : nullptr;
    Utils<ITBTextStyler> styler;
    Utils<ITBTableUtils> tables;
    Utils<ITBClassFactory> factory;
    if (!definition || !styler || !tables || !factory) {
        out << "The cushion's Description is not available.\n";
        return false;
    }
    // The description with the sizes table a shop would add to it: a heading across the
    // columns, a header section, and the size column half the frame wide.
    std::string markup = description->GetContent().GetUTF8String();
    // Two header rows and two body rows over three columns. The first heading spans all three, so
    // the second header row is the one that gives a width: 50% of the frame's 540 points (576 -
    // 36) asks for 270. An ampersand has to be written as &amp; in markup.
    markup += "<TABLE><THEAD><TR><TH COLSPAN=\"3\">Cushion sizes</TH></TR>"
              "<TR><TH WIDTH=\"50%\">Size</TH><TH>Filling</TH><TH>Price</TH></TR></THEAD>"
              "<TR><TD>40 x 40 cm</TD><TD>feather</TD><TD>19.50</TD></TR>"
              "<TR><TD>45 x 45 cm</TD><TD>feather &amp; down</TD><TD>24.50</TD></TR></TABLE>";

    DocumentBuilder builder;
    builder.Name("Cushion Sizes").Pages(1).TextFrame(0, PMRect(36, 36, 576, 756), "");
    const UIDRef document = builder.Build();
    InterfacePtr<ITextModel> story(builder.GetStory(0), IID_ITEXTMODEL);
    InterfacePtr<ICommandHistory> history(GetExecutionContextSession(), IID_ICOMMANDHISTORY);
    if (!story || !history) {
        out << "The cushion's description could not be inserted.\n";
        return false;
    }
    // Taken after the frame is built and before the sequence begins, so the one undo below has
    // exactly this state to reach.
    const std::string before = DocumentDumper::Dump(document);
    int32 inserted = 0;
    ICommandSequence* sequence = CmdUtils::BeginCommandSequence();
    sequence->SetName(PMString("Cushion Sizes Table", PMString::kDontTranslateDuringCall));
    styler->InsertText(definition, cushion, story.get(), catalogue.get(), 0, PMString(markup.c_str()), inserted, kTrue,
                       kFalse);
    CmdUtils::EndCommandSequence(sequence);

    // The host table: the first text index that lies in a cell.
    InterfacePtr<ITableModel> table;
    // The table's place in the story depends on the length of the description before it, so each
    // index is tried in turn. The loop stops at the first that lies in a table; the column and row
    // it reports are not used.
    for (int32 index = 0; index < story->TotalLength() && !table; ++index) {
        int32 column = 0;
        int32 row = 0;
        table.reset(tables->QueryTablePos(story.get(), index, column, row));
    }
    if (!table) {
        out << "The cushion's sizes table was not inserted.\n";
        return false;
    }
    out << "The cushion's description with its HTML sizes table, inserted through the text styler:\n"
        << TableDump(document, ::GetUIDRef(table.get()));
    TBRefCountedPtr<ITBHTMLTable> readBack(factory->NewHTMLTable(), kTrue);
    readBack->PopTable(table.get());
    out << "Read back from the host table:\n";
    for (int32 row = 0; row < readBack->GetRowCount(); ++row) {
        out << "  ";
        // GetCell takes the column first and the row second.
        for (int32 column = 0; column < readBack->GetColCount(); ++column)
            out << (column > 0 ? " | " : "") << readBack->GetCell(column, row).fText.GetUTF8String();
        out << "\n";
    }
    // The reference is let go before the undo, which takes the table out of the document.
    table.reset();
    history->Undo(document);
    const bool undone = DocumentDumper::Dump(document) == before;
    out << "Undone: the document's dump is as before: " << (undone ? "yes" : "NO") << "\n\n";
    return undone;
}
