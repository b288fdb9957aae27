#pragma once
// A table taken from HTML markup (or built by a script or from tabular data): rows of
// cells addressed by column and row, plus the table's style, script label, column
// options and an attached host object.

#include "ITBRefCountedObject.h"
#include "TBHTMLTableCell.h"
#include "TBTableColumnOptions.h"
#include "base/K2Vector.h"
#include "base/PMReal.h"
#include "base/PMString.h"

class IPMUnknown;

class ITBHTMLTable : public ITBRefCountedObject {
public:
    using Cell = TBHTMLTableCell;

    // The cell at `column` of `row`, appending empty rows and cells up to it. Negative
    // positions are held to 0.
    virtual Cell& GetCell(int32 column, int32 row) = 0;
    virtual int32 GetRowCount() const = 0;
    // The largest, over all rows, of the row's cell count plus its last cell's column
    // span minus 1.
    virtual int32 GetColCount() const = 0;
    virtual const PMString& GetStyle() const = 0;
    virtual void SetStyle(const PMString& style) = 0;
    virtual const PMString& GetScriptLabel() const = 0;
    virtual void SetScriptLabel(const PMString& label) = 0;
    // A copy.
    virtual K2Vector<TBTableColumnOptions> GetColumnOptions() const = 0;
    virtual void SetColumnOptions(const K2Vector<TBTableColumnOptions>& options) = 0;
    // One reference held while attached; nil when none.
    virtual IPMUnknown* GetAttachedObject() const = 0;
    virtual void SetAttachedObject(IPMUnknown* object) = 0;
    // Parses the first "<TABLE" element of `markup` into this table and removes it from
    // the markup: TH cells and cells inside THEAD are header cells, TF cells and cells
    // inside TFOOT footer cells; COLSPAN and ROWSPAN give spans; DELETE="ifempty" marks a
    // cell's column for RemoveEmptyColumnsIfFlagged. False when the markup holds no table.
    virtual bool16 PopTable(PMString& markup, int16 flag) = 0;
    // Takes out each column whose first cell says delete="ifempty" when none of its body
    // and footer cells holds more than white space.
    virtual void RemoveEmptyColumnsIfFlagged() = 0;
    // The most rows and columns PopTable lays out, spans included: markup comes from data,
    // and a span of thousands would otherwise allocate its whole grid. Cells past them are
    // left out and WasCut answers true until the next PopTable.
    static constexpr int32 kDefaultMaxRows = 10000;
    static constexpr int32 kDefaultMaxColumns = 256;
    virtual void SetGridLimits(int32 rows, int32 columns) = 0;
    virtual bool16 WasCut() const = 0;

    // ---- What HTML field content says of the table beyond its cells.
    // How the columns of a host table made from the table are sized.
    enum eColumnSizing : int32 { kColumnsFixed = 0, kColumnsAuto = 1, kColumnsAutoMax = 2 };
    // The width the markup gives the table (points); 0 when it gives none.
    virtual PMReal GetTableWidth() const = 0;
    virtual void SetTableWidth(const PMReal& width) = 0;
    virtual int32 GetColumnSizing() const = 0;
    virtual void SetColumnSizing(int32 sizing) = 0;
    // The cell at `column` of `row` when the table holds one; nil otherwise (nothing is made).
    virtual const Cell* PeekCell(int32 column, int32 row) const = 0;
    // Appends empty rows until `row` exists.
    virtual void AddRowsThrough(int32 row) = 0;
    // The most rows and columns a cell of the markup may span: spans come from data.
    static constexpr int32 kMaxColSpan = 1000;
    static constexpr int32 kMaxRowSpan = 65534;
    // "CONTENTMATCH" 1, "POPULATEDCONTENTMATCH" 2, anything else 0 (exact comparison).
    static int32 GetMergeOption(const PMString& upperCased)
    {
        if (upperCased == PMString("CONTENTMATCH")) return 1;
        if (upperCased == PMString("POPULATEDCONTENTMATCH")) return 2;
        return 0;
    }
};
