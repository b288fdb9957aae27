#pragma once
// The shared run of the template-table demos: a one-page document whose frame's text ends in
// an anchored table, shaped into a template, filled by a product template for the catalogue
// grouped by Category, printed from the dump and undone in the steps the filling took.

#include "base/GridAddress.h"
#include "base/PMRect.h"

#include <functional>
#include <iosfwd>

class ITableModel;
class ITBProductGroupWrapper;
class UIDRef;

// The cell holds `text`, then a field specifier of `field` when `field` is not nil.
bool FillDemoCell(ITableModel* table, const GridAddress& cell, const char* text, const char* field);

struct DemoTemplateTable {
    const char* what;      // "template table", "matrix table": named in the failure lines
    const char* document;  // the document's name
    PMRect frame;          // the text frame on page 1
    const char* text;      // the frame's text, the table anchored at its end
    int32 rows;
    int32 columns;
    // Shapes the new table into the template.
    std::function<bool(const UIDRef& table, ITableModel* model)> make;
    // Prints what the filled table shows, before the dump.
    std::function<void(std::ostream& out, ITBProductGroupWrapper* top, ITableModel* model)> filled;
};

// False (with the reason printed) when a step fails.
bool ShowDemoTemplateTable(std::ostream& out, const DemoTemplateTable& run);
