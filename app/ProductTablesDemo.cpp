/*
 * Inserts the catalogue's products as a table at a text caret, reads the fields back from the
 * selected body cells, and then locks them cell by cell. The work goes through the active
 * selection: a cell or caret is selected first, and the suite is then queried for that selection.
 * FieldTypes walks the body cells before and after the locking, and the placed count of one price
 * is compared across it. The document exists only for this run and is closed at the end.
 */
#include "ProductTablesDemo.h"

#include "CatalogueProject.h"

#include "ITBClassFactory.h"
#include "ITBField.h"
#include "ITBProductGroupWrapper.h"
#include "ITBProject.h"
#include "ITBProjectManager.h"
#include "ITBRecord.h"
#include "ITBRecordList.h"
#include "ITBSelectionSuite.h"
#include "ITBTagBoundsAttrData.h"
#include "TBProjectProductFieldString.h"

#include "base/PMRect.h"
#include "database/IDataBase.h"
#include "layout/DocumentManager.h"
#include "objectmodel/Boss.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "selection/ISelectionUtils.h"
#include "session/ISession.h"
#include "tables/ITableModel.h"
#include "tables/ITableTextContainer.h"
#include "tables/TablesIDs.h"
#include "testing/DocumentBuilder.h"
#include "testing/DocumentDumper.h"
#include "text/ITextModel.h"

#include <ostream>
#include <sstream>
#include <string>

namespace {

// Gives the field's position in the record, which the panel uses as its column number, or -1 when
// there is no field of that name.
int32 ColumnOfField(ITBRecord* record, const char* name)
{
    for (int32 i = 0; i < record->GetNumberOfFields(); ++i)
        if (record->GetFieldByIndex(static_cast<int16>(i))->GetName() == PMString(name)) return i;
    return -1;
}

// The dump's lines of the document's tables.
std::string TableLines(const UIDRef& document)
{
    std::istringstream dump(DocumentDumper::Dump(document));
    std::string lines;
    bool inTable = false;
    for (std::string line; std::getline(dump, line);) {
        // A line starting with "table " opens a block, lines indented by two spaces leave the
        // state as it is, and any other line ends the block. Indented lines below something other
        // than a table are therefore left out.
        if (line.rfind("table ", 0) == 0) inTable = true;
        else if (line.rfind("  ", 0) != 0) inTable = false;
        if (inTable) lines += "  " + line + "\n";
    }
    return lines;
}

// How many body cells start with a field and how many with a locked field, each read at
// the cell's first character through the selection suite.
std::pair<int32, int32> FieldTypes(ITableModel* table, ITextModel* cells)
{
    // The walk moves the active selection from cell to cell and leaves it in the last one, so
    // callers must select again afterwards.
    Utils<ISelectionUtils> selections;
    int32 fields = 0;
    int32 locked = 0;
    // Only body rows are visited, which keeps the headings out of both counts.
    const RowRange body = table->GetBodyRows();
    for (int32 r = body.start; r < body.start + body.count; ++r)
        for (int32 c = 0; c < table->GetTotalCols().count; ++c) {
            int32 start = 0;
            // The cells share one text model, and this call gives the position in it where the
            // cell's own text begins.
            cells->GetOwnedThreadSpan(::GetUID(table), table->GetGridID(GridAddress(r, c)), &start);
            // A length of 0 makes the selection a caret in front of the cell's first character,
            // where a start marker would stand.
            selections->SelectText(cells->GetUIDRef(), start, 0);
            InterfacePtr<ITBSelectionSuite> suite(selections->QueryActiveSuite<ITBSelectionSuite>());
            int16 type = 0;
            PMString project, key, field;
            // A cell whose marker cannot be read adds to neither count.
            if (!suite || suite->GetMarkerAttribute(type, project, key, field) != kSuccess) continue;
            if (type == ITBTagBoundsAttrData::eFieldStart) ++fields;
            if (type == ITBTagBoundsAttrData::eLockedFieldStart) ++locked;
        }
    return {fields, locked};
}

}  // namespace

bool ShowProductTables(std::ostream& out)
{
    InterfacePtr<ITBProjectManager> manager(QuerySessionPreferences<ITBProjectManager>());
    InterfacePtr<ITBProject> catalogue(manager ? manager->QueryProjectByName(kCatalogue, 1) : nullptr);
    Utils<ISelectionUtils> selections;
    Utils<ITBClassFactory> factory;
    ITBRecord* first = catalogue ? catalogue->FindRecord(PMString("TB-100")) : nullptr;
    DocumentBuilder builder;
    const UIDRef document =
        builder.Name("Tables").Pages(1).TextFrame(0, PMRect(36, 36, 436, 400), "Products: ").Build();
    InterfacePtr<ITextModel> story(builder.GetStory(0), IID_ITEXTMODEL);
    if (!first || !selections || !factory || !story) {
        out << "The product table demo could not be set up.\n";
        return false;
    }

    // The panel: the three products, Name, Price and Category selected, the columns 100, 50
    // and 50 wide.
    ITBProductGroupWrapper* panel = factory->NewTopLevelGroupWrapper(catalogue);
    // This reference is given back right after InsertTable, before its result is tested, so
    // success and failure both release the panel.
    panel->AddRef();
    // The column numbers are taken from record TB-100 and applied to the whole panel.
    panel->SetSelectedColumns(K2Vector<int32>{ColumnOfField(first, "Name"), ColumnOfField(first, "Price"),
                                              ColumnOfField(first, "Category")});
    // Widths belong to the columns by position. Together they make 200 points, half the width of
    // the frame.
    panel->SetSelectedColumnWidths(K2Vector<int32>{100, 50, 50});
    InterfacePtr<ITBRecordList> records(catalogue, IID_ITBRECORDLIST);
    for (ITBRecord* record : *records) {
        ITBProductGroupWrapper* product = factory->NewProductWrapper(catalogue, record, 0);
        // The product is marked as selected before it joins the panel that InsertTable receives.
        product->SetSelected(kTrue);
        panel->Append(product);
    }
    // The caret goes in front of the story's closing return: "Products: " has ten characters, so
    // it stands at position 10, behind the text.
    selections->SelectText(story->GetUIDRef(), story->TotalLength() - 1, 0);
    InterfacePtr<ITBSelectionSuite> suite(selections->QueryActiveSuite<ITBSelectionSuite>());
    PMString errorText;
    const ErrorCode inserted = suite ? suite->InsertTable(panel, 1, errorText) : kFailure;
    panel->Release();
    if (inserted != kSuccess) {
        out << "The products could not be inserted as a table: " << errorText.GetUTF8String() << "\n";
        return false;
    }
    IDataBase* db = document.GetDataBase();
    InterfacePtr<ITableModel> table;
    // The document was built without a table, so a table model found in its database is the
    // inserted one.
    for (UID uid : db->GetUIDs())
        if (db->GetClass(uid) == kTableModelBoss) table = InterfacePtr<ITableModel>(db, uid, IID_ITABLEMODEL);
    InterfacePtr<ITableTextContainer> container(table, IID_ITABLETEXTCONTAINER);
    InterfacePtr<ITextModel> cells(container ? container->QueryTextModel() : nullptr);
    if (!table || !cells) {
        out << "The inserted table could not be found.\n";
        return false;
    }
    out << "Inserted the catalogue's products as a table with headings at the caret of a 400 pt frame:\n"
        << TableLines(document);

    const RowRange body = table->GetBodyRows();
    // The lower and right limits lie one past the last cell: a body starting at row 1 with three
    // rows gives 1 to 4 and covers rows 1, 2 and 3.
    selections->SelectCells(::GetUIDRef(table),
                            GridArea(body.start, 0, body.start + body.count, table->GetTotalCols().count));
    // The selection has changed from text to cells, so the suite is queried again.
    suite = InterfacePtr<ITBSelectionSuite>(selections->QueryActiveSuite<ITBSelectionSuite>());
    K2Vector<TBProjectProductFieldString> fields;
    if (!suite || suite->GetSelectedFields(fields) != kSuccess) {
        out << "The selected cells' fields could not be read.\n";
        return false;
    }
    out << "Fields of the selected body cells (" << fields.size() << "):";
    for (const TBProjectProductFieldString& field : fields)
        out << " " << field.GetRecordKey().GetUTF8String() << "/" << field.GetFieldName().GetUTF8String();
    out << "\n";

    ITBField* price = records->GetByUniqueIdentifier(PMString("TB-200"))->GetFieldByName(PMString("Price"));
    // Read before the locking starts, because the last line compares the count with this value.
    const int32 placedBefore = price->GetPlacedCount();
    const auto [fieldsBefore, lockedBefore] = FieldTypes(table, cells);
    // Each field locked in place: both markers re-marked, the placed counts kept.
    for (int32 r = body.start; r < body.start + body.count; ++r)
        for (int32 c = 0; c < table->GetTotalCols().count; ++c) {
            int32 start = 0;
            cells->GetOwnedThreadSpan(::GetUID(table), table->GetGridID(GridAddress(r, c)), &start);
            selections->SelectText(cells->GetUIDRef(), start, 0);
            // Queried anew for the caret just set, as in FieldTypes.
            suite = InterfacePtr<ITBSelectionSuite>(selections->QueryActiveSuite<ITBSelectionSuite>());
            int16 type = 0;
            PMString project, key, field;
            // The project, key and field read from the marker are handed back as they are; only
            // the marker type changes. The tests run in order, so nothing is written for a cell
            // that could not be read.
            if (!suite || suite->GetMarkerAttribute(type, project, key, field) != kSuccess ||
                suite->SetMarkerAttribute(ITBTagBoundsAttrData::eLockedFieldStart, project, key, field) != kSuccess) {
                out << "The field of cell " << r << "," << c << " could not be locked.\n";
                return false;
            }
        }
    const auto [fieldsAfter, lockedAfter] = FieldTypes(table, cells);
    // The counts and the yes or NO are for the reader only; they do not affect the return value,
    // which comes from closing the document.
    out << "Fields and locked fields before locking: " << fieldsBefore << " and " << lockedBefore
        << "; after: " << fieldsAfter << " and " << lockedAfter << "; TB-200's Price placed " << placedBefore
        << " times, unchanged by locking: " << (price->GetPlacedCount() == placedBefore ? "yes" : "NO") << "\n\n";
    // Closed unsaved, so that its fields count no more.
    return DocumentManager::Get().CloseDocument(document) == kSuccess;
}
