/*
 * Sets up a three-row template table and hands it to ShowDemoTemplateTable with two callbacks: one
 * turns the empty table into the template, the other prints the number of groups and the rows of
 * the filled table.
 */
#include "TemplateTableDemo.h"

#include "DemoTemplateTable.h"
#include "DemoText.h"

#include "ITBProductGroupWrapper.h"
#include "ITBTableAttributeUtils.h"

#include "base/PMRect.h"
#include "objectmodel/Utils.h"
#include "tables/ITableModel.h"

#include <ostream>
#include <utility>

namespace {

// Header, record and footer rows of the Category groups.
bool MakeTemplateTable(ITableModel* table)
{
    Utils<ITBTableAttributeUtils> options;
    if (!options) return false;
    // The chain stops at the first cell that fails. The second cell of rows 0 and 2 is left as it
    // is.
    bool made = FillDemoCell(table, GridAddress(0, 0), "", "Category") &&
                FillDemoCell(table, GridAddress(1, 0), "", "Name") &&
                FillDemoCell(table, GridAddress(1, 1), "", "Price") &&
                FillDemoCell(table, GridAddress(2, 0), "End of ", "Category");
    // Just the outer rows get a group and a type; row 1, the record row, is not touched. Once one
    // option fails, the rest are skipped.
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
    // The 3 and 2 match the rows 0 to 2 and columns 0 to 1 that MakeTemplateTable works on.
    return ShowDemoTemplateTable(out, {"template table", "Category Table", PMRect(36, 36, 336, 336), "Products: ", 3, 2,
                                       [](const UIDRef&, ITableModel* model) { return MakeTemplateTable(model); },
                                       [](std::ostream& o, ITBProductGroupWrapper* top, ITableModel* model) {
                                           o << "  Filled for " << top->Length()
                                             << " groups: " << model->GetTotalRows().count
                                             << " rows, the template rows gone:\n";
                                       }});
}
