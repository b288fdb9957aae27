/*
 * Builds a two by two template table with a matrix label and leaves the filling, dumping and
 * undoing to the shared template-table demo. That demo is given MakeMatrixTemplate to prepare the
 * table and a small function to print the size of the result.
 */
#include "MatrixTableDemo.h"

#include "DemoTemplateTable.h"
#include "DemoText.h"

#include "ITBTableUtils.h"

#include "base/PMRect.h"
#include "commands/CmdUtils.h"
#include "commands/ICommand.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "tables/ITableModel.h"
#include "tables/TableCommandUtils.h"

#include <ostream>

namespace {

// A header row of the column's Category and a body row of the row's Name and the cell's Price,
// the first column a header column, under its matrix label.
bool MakeMatrixTemplate(const UIDRef& tableRef, ITableModel* table)
{
    Utils<ITBTableUtils> tables;
    InterfacePtr<ICommand> sections(TableCommandUtils::CreateSetTableSectionsCmd(tableRef, 1, 0));
    // The chain stops at the first step that fails, and the label is set only when the header row
    // and all four cells are in place. Addresses are row, then column: (0, 1) holds Category above
    // the prices and (1, 0) holds Name beside them. The corner cell alone gets fixed text and no
    // field.
    return tables && sections && CmdUtils::ProcessCommand(sections) == kSuccess &&
           FillDemoCell(table, GridAddress(0, 0), "Name", nullptr) &&
           FillDemoCell(table, GridAddress(0, 1), "", "Category") &&
           FillDemoCell(table, GridAddress(1, 0), "", "Name") && FillDemoCell(table, GridAddress(1, 1), "", "Price") &&
           tables->SetTableScriptLabel(table,
                                       Plain("<matrixtable headercolumns='1' emptycellcontent='-'>"
                                             "<rows field='Name'/><columns field='Category'/></matrixtable>"),
                                       Plain("label")) == kSuccess;
}

}  // namespace

bool ShowMatrixTable(std::ostream& out)
{
    out << "  A matrix of Name by Category showing Price:\n";
    return ShowDemoTemplateTable(
        out, {"matrix table", "Matrix Table", PMRect(36, 36, 436, 336), "Prices: ", 2, 2, MakeMatrixTemplate,
              [](std::ostream& o, ITBProductGroupWrapper*, ITableModel* model) {
                  // The size is read from the model, because the filled table no longer has the
                  // template's two rows and columns when the catalogue has more names or
                  // categories.
                  o << "  Filled: " << model->GetTotalRows().count << " rows by " << model->GetTotalCols().count
                    << " columns:\n";
              }});
}
