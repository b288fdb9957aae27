#pragma once
// A grid of texts that grows as cells are written, and writes itself as a table through a
// writer (HTMLWriter: "<table>", "<tr>", "<td>").

#include "base/BaseTypes.h"
#include "base/K2Vector.h"
#include "base/PMString.h"
#include "base/WideString.h"

class IXMLOutStream;

class TBDataGrid {
public:
    // Receives the table piece by piece. A writer says where it writes: Serialize hands a
    // stream writer the XML output stream (fStream), a string writer a text (fString).
    class Writer {
    public:
        Writer() = default;
        virtual ~Writer() = default;
        virtual bool16 WritesToStream() const = 0;
        virtual bool16 WritesToString() const = 0;
        virtual void BeginTable() = 0;
        virtual void EndTable() = 0;
        virtual void Headers(const K2Vector<WideString>& headers) = 0;
        virtual void BeginRow() = 0;
        virtual void EndRow() = 0;
        virtual void Column(int32 index, const WideString& text) = 0;

        IXMLOutStream* fStream = nullptr;
        PMString* fString = nullptr;
    };

    // The cell at (column, row), both from 0, for writing; the grid grows to hold it, so
    // reading a cell creates it too.
    PMString& Cell(int32 column, int32 row);
    int32 RowCount() const { return static_cast<int32>(fRows.size()); }
    int32 ColumnCount() const { return fColumnCount; }
    // Every row with one cell per column of the grid (short rows are padded with empty
    // cells). `out` becomes the table; false, with `out` empty, when nothing could be written.
    bool16 Serialize(PMString& out, Writer* writer);

private:
    K2Vector<K2Vector<PMString>> fRows;
    int32 fColumnCount = 0;
};

// The table as HTML on the XML stream: markup as it stands, texts escaped, so that the
// result is well-formed markup.
class HTMLWriter : public TBDataGrid::Writer {
public:
    bool16 WritesToStream() const override { return kTrue; }
    bool16 WritesToString() const override { return kFalse; }
    void BeginTable() override;
    void EndTable() override;
    void Headers(const K2Vector<WideString>& headers) override;
    void BeginRow() override;
    void EndRow() override;
    void Column(int32 index, const WideString& text) override;

private:
    void Markup(const char* markup, bool16 lineEndAfter);
    void Text(const WideString& text);
};
