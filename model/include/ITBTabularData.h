#pragma once
// The table of a tabular field: rows of cells, each with its raw data and processed
// content, spans and identification, plus the table's style and script label.
//
// Only what the subsystems built so far call is declared; the records subsystem gives it
// the rest of its operations (sources, identification rules, population, streams).

#include "ITBRefCountedObject.h"
#include "base/PMString.h"

class TBProjectProductField;

class ITBTabularData : public ITBRefCountedObject {
public:
    class ICell : public ITBRefCountedObject {
    public:
        // Setting the data also sets the processed content.
        virtual void SetData(const PMString& data) = 0;
        virtual const PMString& GetData() const = 0;
        virtual const PMString& GetContent() const = 0;
        virtual void SetContent(const PMString& content) = 0;
        virtual int16 GetColSpan() const = 0;
        virtual void SetColSpan(int16 span) = 0;
        virtual int16 GetRowSpan() const = 0;
        virtual void SetRowSpan(int16 span) = 0;
        // The TABLESTR command of a dynamic cell; empty for a static one.
        virtual const PMString& GetCommand() const = 0;
        virtual void SetCommand(const PMString& command) = 0;
    };

    class IRow : public ITBRefCountedObject {
    public:
        virtual int32 Length() const = 0;
        // Borrowed; nil out of range.
        virtual ICell* GetCell(int32 column) const = 0;
        // Appends a new cell holding `data` and answers it (borrowed).
        virtual ICell* AppendCell(const PMString& data) = 0;
    };

    virtual int32 RowCount() const = 0;
    // The length of the longest row.
    virtual int32 ColCount() const = 0;
    // Borrowed; nil out of range.
    virtual IRow* GetRow(int32 row) const = 0;
    // Appends an empty row and answers it (borrowed).
    virtual IRow* AppendRow() = 0;
    // The cell at (column, row), or nil.
    virtual ICell* GetCell(int32 column, int32 row) const = 0;
    virtual const PMString& GetTableStyle() const = 0;
    virtual void SetTableStyle(const PMString& style) = 0;
    virtual const PMString& GetScriptLabel() const = 0;
    virtual void SetScriptLabel(const PMString& label) = 0;
    // `source` names this table's tabular field (project, record, field of type tabular);
    // `out` gets the project, record and field that the cell of `command` took its content
    // from, as the cell's linked field names them. False leaves `out` alone.
    virtual bool16 ResolveLinkedTabularField(const PMString& command, TBProjectProductField& source,
                                             TBProjectProductField& out) = 0;
};
