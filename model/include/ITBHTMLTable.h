#pragma once
// A table taken from HTML markup (or built by a script): rows of cells, each with its text
// and spans, plus the table's style and script label.
//
// Only what the subsystems built so far call is declared; the table subsystems give it the
// rest of its operations (markup parsing, cell attributes).

#include "ITBRefCountedObject.h"
#include "base/PMString.h"

class ITBHTMLTable : public ITBRefCountedObject {
public:
    struct Cell {
        PMString fText;
        int32 fColSpan = 1;
        int32 fRowSpan = 1;
        bool16 fHeader = kFalse;
    };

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
};
