#pragma once
// A table taken from HTML markup (or built by a script or from tabular data): rows of
// cells addressed by column and row, plus the table's style, script label, column
// options and an attached host object.

#include "ITBRefCountedObject.h"
#include "TBHTMLTableCell.h"
#include "TBTableColumnOptions.h"
#include "base/K2Vector.h"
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
    // inside TFOOT footer cells; COLSPAN and ROWSPAN give spans. False when the markup
    // holds no table.
    virtual bool16 PopTable(PMString& markup, int16 flag) = 0;
    // The most rows and columns PopTable lays out, spans included: markup comes from data,
    // and a span of thousands would otherwise allocate its whole grid. Cells past them are
    // left out and WasCut answers true until the next PopTable.
    static constexpr int32 kDefaultMaxRows = 10000;
    static constexpr int32 kDefaultMaxColumns = 256;
    virtual void SetGridLimits(int32 rows, int32 columns) = 0;
    virtual bool16 WasCut() const = 0;
};
