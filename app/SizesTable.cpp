/*
 * Turns a comma-separated file into a placed table by way of a tabular field on one catalogue
 * record. The text is stored as the field's content, the field's definition says how to split it,
 * and the resulting table object is printed, queried by name and poured into a new table of the
 * caller's story. The definition must be added to the project before the record can be asked for
 * the field, and the heading must be marked before the table is placed.
 */
#include "SizesTable.h"

#include "ITBClassFactory.h"
#include "ITBField.h"
#include "ITBFieldDefinition.h"
#include "ITBFieldDefinitionList.h"
#include "ITBProject.h"
#include "ITBProjectManager.h"
#include "ITBRecord.h"
#include "ITBRecordList.h"
#include "ITBTabularData.h"
#include "TBRefCountedPtr.h"
#include "commands/CmdUtils.h"
#include "commands/ICommandSequence.h"
#include "objectmodel/Boss.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "session/ISession.h"
#include "tables/ITableModel.h"
#include "text/ITextModel.h"

#include <fstream>
#include <ostream>
#include <sstream>

namespace {

// The flag keeps literal names and separators from being treated as keys to translate.
PMString SizeText(const char* text)
{
    return PMString(text, PMString::kDontTranslateDuringCall);
}

// A tabular field whose content is delimited text; its cells are named by the first row
// (the field ID) and the first column (the record ID).
void SetSizesOptions(ITBFieldDefinition* definition)
{
    definition->SetName(SizeText("Sizes"));
    definition->SetType(ITBFieldDefinition::kTabular);
    definition->SetTabularSourceType(ITBFieldDefinition::kTabularSourceContent);
    definition->SetTabularSourceFormat(ITBFieldDefinition::kTabularFormatDelimited);
    // These separators must match the file: each line is a row and each comma starts a new cell,
    // so "a,b" followed by a new line gives one row of two cells.
    definition->SetTabularRow(SizeText("\n"));
    definition->SetTabularColumn(SizeText(","));
    // Taking names from the first row and column is what lets GetCellByID find a cell by heading
    // and size further on.
    definition->SetTabularFieldID(ITBTabularData::kFirstRowContent);
    definition->SetTabularRecordID(ITBTabularData::kFirstColumnContent);
}

// Prints one line per row, heading included, so the row count in the title is one more than the
// number of sizes when the file has a heading line.
void PrintTable(ITBTabularData* table, std::ostream& out)
{
    out << "Tabular field Sizes of TB-200 (" << table->RowCount() << " rows):\n";
    for (int32 r = 0; r < table->RowCount(); ++r) {
        out << " ";
        for (int32 c = 0; c < table->ColCount(); ++c)
            out << " | " << table->GetCell(r, c)->GetContent().GetUTF8String();
        out << " |\n";
    }
}

}  // namespace

void MarkSizesHeading(ITBTabularData* table)
{
    // A null or empty table is left alone, so a caller may pass on a table without checking it.
    if (!table || table->RowCount() == 0) return;
    // Row 0 is the heading. The state is added to each of its cells, and a position without a cell
    // is skipped.
    for (int32 c = 0; c < table->ColCount(); ++c)
        if (ITBTabularData::ICell* cell = table->GetCell(0, c)) cell->AddState(ITBTabularData::kCellHeader);
}

bool PlaceSizesTable(const std::filesystem::path& example, const UIDRef& story, std::ostream& out, UIDRef* placedTable)
{
    std::ifstream in(example / "sizes.csv");
    std::stringstream content;
    // The file is read through its buffer, which leaves the state of `in` untouched. The test of
    // `in` below therefore tells whether the file could be opened, not whether it held any text.
    content << in.rdbuf();
    Utils<ITBClassFactory> factory;
    InterfacePtr<ITBProjectManager> manager(QuerySessionPreferences<ITBProjectManager>());
    InterfacePtr<ITBProject> catalogue(manager ? manager->QueryProjectByName(SizeText("Catalogue"), 1) : nullptr);
    InterfacePtr<ITBFieldDefinitionList> definitions(catalogue, IID_ITBFIELDDEFINITIONLIST);
    InterfacePtr<ITBRecordList> records(catalogue, IID_ITBRECORDLIST);
    if (!in || !factory || !definitions || !records) {
        out << "The sizes table of the example could not be read.\n";
        return false;
    }
    // kTrue makes the pointer add a reference to the newly made definition. The Query call further
    // down passes kFalse instead, since its result already comes with one to take over.
    TBRefCountedPtr<ITBFieldDefinition> definition(factory->NewFieldDefinition(), kTrue);
    SetSizesOptions(definition.get());
    // Has to come before the record is asked for "Sizes", as the field comes into being with this
    // definition.
    catalogue->AddCustomField(definition.get(), definitions, records);
    ITBRecord* cushion = catalogue->FindRecord(SizeText("TB-200"));
    ITBField* sizes = cushion ? cushion->GetFieldByName(SizeText("Sizes")) : nullptr;
    if (!sizes) {
        out << "The catalogue has no product TB-200 to give sizes to.\n";
        return false;
    }
    sizes->SetContent(PMString(content.str().c_str()), ITBField::kContentSourceDefault, cushion);

    // Starts as a failure, so the table is accepted only if the call sets the status to 0 itself.
    int32 status = 1;
    PMString error;
    TBRefCountedPtr<ITBTabularData> table(sizes->QueryTabularData(catalogue, cushion, status, error, 0), kFalse);
    if (!table || status != 0) {
        out << "The sizes table could not be built: " << error.GetUTF8String() << "\n";
        return false;
    }
    // Marked before both printing and placing, so that the placed table is made from data that
    // already knows its header row.
    MarkSizesHeading(table.get());
    PrintTable(table.get(), out);
    // Looks up by name, not by position: the column headed "Price" in the row that begins with "45
    // x 45 cm". This proves that the first row and column are being used as identifiers.
    const ITBTabularData::ICell* price = table->GetCellByID(SizeText("Price"), SizeText("45 x 45 cm"));
    out << "  The cell " << (price ? price->GetCommand().GetUTF8String() : std::string("(not found)")) << " holds "
        << (price ? price->GetContent().GetUTF8String() : std::string("nothing")) << "\n";
    // Tested only after printing, so a failed lookup still leaves the line "(not found) holds
    // nothing" as its reason.
    if (!price) return false;

    InterfacePtr<ITextModel> text(story, IID_ITEXTMODEL);
    if (!text) return false;
    // Creating the table and filling it are separate changes to the document; the sequence joins
    // them into one named undo step.
    ICommandSequence* sequence = CmdUtils::BeginCommandSequence();
    sequence->SetName(SizeText("Place Sizes"));
    // The new table goes in just before the story's final carriage return, that is, after all
    // existing text.
    InterfacePtr<ITableModel> placed(table->QueryNewTable(text.get(), text->TotalLength() - 1));
    int32 cells = 0;
    // Result 1 stands for a table that could not be created, so one test below covers that case
    // and a failed fill.
    const int32 result = placed ? table->PopulateTable(placed.get(), nullptr, 1, cells) : 1;
    // Closed before the result is looked at, since an early return must not leave the sequence
    // open.
    CmdUtils::EndCommandSequence(sequence);
    if (result != 0) {
        out << "The sizes table could not be placed in the document (" << result << ").\n";
        return false;
    }
    out << "  Placed as a table of " << placed->GetTotalRows().count << " rows (header "
        << placed->GetHeaderRows().count << ") and " << placed->GetTotalCols().count << " columns; " << cells
        << " cells filled, field Sizes of TB-200 placed " << sizes->GetPlacedCount() << " times\n\n";
    // Written only on success; after a failure the caller's reference keeps its former value.
    if (placedTable) *placedTable = ::GetUIDRef(placed.get());
    return true;
}
