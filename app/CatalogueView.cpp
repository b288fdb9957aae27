/*
 * Drives one data source view through filter, sort, grouping, quick search and undo, printing its
 * table after each step. The steps build on one another: the filter and sort stay in force when
 * the grouping is added, and the undo relies on the panel's sort being the step to take back.
 * Changes go in through the view's separate parts, while each listing reads the one table
 * controller they share. The view lives until the function returns, so the view presets shown last
 * work on it in the state these steps left.
 */
#include "CatalogueView.h"

#include "CatalogueProject.h"
#include "ListedView.h"
#include "ViewPresetsDemo.h"

#include "ITBCommands.h"
#include "ITBDSV.h"
#include "ITBDSVData.h"
#include "ITBDSVFieldView.h"
#include "ITBDSVFieldViewList.h"
#include "ITBDSVFilter.h"
#include "ITBDSVGroupOptions.h"
#include "ITBDSVSearchResults.h"
#include "ITBDSVSortOptions.h"
#include "ITBDSVUtils.h"
#include "ITBField.h"
#include "ITBFieldDefinition.h"
#include "ITBFieldDefinitionList.h"
#include "ITBProject.h"
#include "ITBProjectManager.h"
#include "ITBRecord.h"
#include "ITBTableController.h"
#include "TBGroupRow.h"
#include "TBID.h"
#include "TBRecordRow.h"

#include "commands/CmdUtils.h"
#include "commands/ICommand.h"
#include "database/IDataBase.h"
#include "objectmodel/Boss.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "session/ISession.h"

#include <ostream>
#include <string>

namespace {

std::string Text(const PMString& text) { return text.GetUTF8String(); }

// One line per row: groups as "[value]", records as their name and price, indented by
// level. Rows are read through their inline accessors only, as the UI plug-in's table does.
void PrintRows(const char* title, ITBTableController* table, ITBFieldDefinitionList* definitions, std::ostream& out)
{
    // The field positions are looked up once, since they are the same for every record of the
    // view.
    const int16 name = static_cast<int16>(definitions->GetIndexByName(PMString("Name")));
    const int16 price = static_cast<int16>(definitions->GetIndexByName(PMString("Price")));
    out << title << ":\n";
    if (table->GetNumberOfRows() == 0) out << "  (no rows)\n";
    for (int32 i = 0; i < table->GetNumberOfRows(); ++i) {
        TBTableRow* row = table->GetRow(i);
        if (!row) continue;
        std::string indent = "  ";
        // Two spaces for the row itself and two for each parent above it, so a record directly
        // inside a top-level group is indented by four.
        for (const TBTableRow* up = row->GetParent(); up; up = up->GetParent()) indent += "  ";
        out << indent;
        // The row type decides which cast is valid, and nothing checks it afterwards. Whatever is
        // not a twistable row is read as a record row.
        if (row->GetRowType() == TBTableRow::kTwistableRow) {
            out << "[" << Text(static_cast<TBGroupRow*>(row)->GetGroupValue()) << "]\n";
            continue;
        }
        const ITBRecord* record = static_cast<TBRecordRow*>(row)->GetRecord();
        // A row without a record, or a record without the field, prints "?" in that place and the
        // listing goes on.
        const ITBField* nameField = record ? record->GetFieldByIndex(name) : nullptr;
        const ITBField* priceField = record ? record->GetFieldByIndex(price) : nullptr;
        out << (nameField ? Text(nameField->GetFormattedContent()) : std::string("?")) << "  "
            << (priceField ? Text(priceField->GetFormattedContent()) : std::string("?")) << "\n";
    }
}

// Gives text such as "Name ascending", with further criteria after commas in order of precedence.
// The field's name is taken from the definition at the index and not from the name in the
// criterion, so an index that matches no field shows as "?".
std::string Criteria(ITBDSVSortOptions* sort, ITBFieldDefinitionList* definitions)
{
    std::string text;
    for (const auto& criterion : sort->GetCriteriaList()) {
        // The sign is tested before the cast, because -1 as an unsigned number would be a very
        // large index.
        const ITBFieldDefinition* field =
            criterion.fIndex >= 0 ? definitions->GetByIndex(static_cast<uint32>(criterion.fIndex)) : nullptr;
        if (!text.empty()) text += ", ";
        text += (field ? Text(field->GetName()) : std::string("?")) + (criterion.fAscending ? " ascending" : " descending");
    }
    return text.empty() ? "none (data source order)" : text;
}

}  // namespace

bool ShowCatalogueView(std::ostream& out)
{
    ISession* session = GetExecutionContextSession();
    IDataBase* db = session ? session->GetWorkspaceDataBase() : nullptr;
    ListedView view(kCatalogue);
    InterfacePtr<ITBDSVData> data = view.Part<ITBDSVData>();
    InterfacePtr<ITBDSV> dsv = view.Part<ITBDSV>();
    InterfacePtr<ITBDSVFieldViewList> columns = view.Part<ITBDSVFieldViewList>();
    InterfacePtr<ITBDSVUtils> utils = view.Part<ITBDSVUtils>();
    InterfacePtr<ITBTableController> table = view.Part<ITBTableController>();
    InterfacePtr<ITBDSVFilter> filter = view.Part<ITBDSVFilter>();
    InterfacePtr<ITBDSVSortOptions> sort = view.Part<ITBDSVSortOptions>();
    InterfacePtr<ITBDSVGroupOptions> group = view.Part<ITBDSVGroupOptions>();
    InterfacePtr<ITBDSVSearchResults> search = view.Part<ITBDSVSearchResults>();
    // All the parts are tested together before anything is changed, so the steps below use them
    // without further checks.
    if (!data || !dsv || !columns || !utils || !table || !filter || !sort || !group || !search) {
        out << "The data source view is not available.\n";
        return false;
    }
    InterfacePtr<ITBFieldDefinitionList> definitions(dsv->QueryFieldDefinitions());
    // A negative index means that the field is not there. This is found out here, before the view
    // is set up, since the grouping further down depends on it.
    if (!definitions || definitions->GetIndexByName(PMString("Category")) < 0) {
        out << "The catalogue has no Category field for the view to group by.\n";
        return false;
    }
    // Comes before the first reading of columns and rows, which are taken from the table as this
    // call leaves it.
    dsv->Initialise(kFalse);
    out << "A view of \"Catalogue\" with the columns";
    for (int32 i = 0; i < table->GetNumberOfColumns(); ++i) out << (i ? ", " : " ") << Text(table->GetHeaderString(i));
    out << "\n";
    PrintRows("All records", table.get(), definitions.get(), out);

    // The count makes room for the parameter that is then set at index 0. Setting it does not
    // filter by itself; ApplyFilter does. A price of exactly 20 does not pass, as the comparison
    // is strict.
    filter->SetParameterCount(1);
    filter->SetParameter(0, PMString("Price"), ITBDSVFilter::kGreaterThan, PMString("20"));
    dsv->ApplyFilter();
    PrintRows("Filtered by Price > 20", table.get(), definitions.get(), out);

    // A script's sort takes no undo step; the panel's sort after it does.
    dsv->LUASort(PMString("Name"), kTrue, kFalse);
    PrintRows("Sorted by Name ascending (by script, no undo step)", table.get(), definitions.get(), out);
    // This is the step that the undo further down takes back, so no other undoable step should
    // come between them.
    if (!dsv->Sort(PMString("Name"), kFalse, kFalse)) {
        out << "The view could not be sorted by Name.\n";
        return false;
    }
    PrintRows("Sorted by Name descending (one undoable step)", table.get(), definitions.get(), out);

    ITBDSVGroupOptions::GroupCriteria byCategory;
    byCategory.fField = PMString("Category");
    byCategory.fDisplay = PMString("Category");
    group->SetCriteriaList({byCategory});
    // Setting the group criteria only stores them; this call arranges the rows by them. The groups
    // are then opened from the last row up, because opening one adds rows below it: with groups at
    // 0, 1 and 2, opening 2 first leaves 0 and 1 where they were.
    utils->ApplySort();
    // Opened as a user opens them, so the quick search and the undo keep them open.
    for (int32 i = table->GetNumberOfRows() - 1; i >= 0; --i)
        if (table->GetRow(i) && table->GetRow(i)->GetRowType() == TBTableRow::kTwistableRow) table->Expand(i, 1);
    PrintRows("Grouped by Category, groups opened", table.get(), definitions.get(), out);

    search->Search(PMString("linen*"));
    out << "Quick search \"linen*\": " << search->GetHitCount() << " hit(s)\n";
    PrintRows("Rows found", table.get(), definitions.get(), out);
    search->Search(PMString());

    // Takes back the panel's descending sort; the script's sort before it left no step of its own
    // to undo.
    if (CmdUtils::Undo(db) != kSuccess) {
        out << "The sort could not be undone.\n";
        return false;
    }
    // The undo restores the stored criteria, and the rows are arranged by them again here, before
    // they are printed.
    utils->ApplySort();
    out << "Sort undone, criteria now: " << Criteria(sort.get(), definitions.get()) << "\n";
    PrintRows("Rows after the undo", table.get(), definitions.get(), out);
    out << "\n";
    // The presets work on the same view, and their outcome decides the result of the whole
    // function.
    return ShowViewPresets(kCatalogue, view.Ref(), out);
}
