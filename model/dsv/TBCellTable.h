#pragma once
// The rows and columns behind a panel table: the row pointers in display order (one
// reference per non-nil entry) and one column object per column. It stores; the table
// controller interprets.

#include "TBRefCountedList.h"
#include "TTBRefCountedObject.h"

#include "base/K2Vector.h"
#include "base/PMString.h"

class TBTableRow;

// One column: header text, width and its limits, and what the table widget draws.
class ColumnClass : public TTBRefCountedObject<ITBRefCountedObject> {
public:
    ColumnClass() = default;
    ColumnClass& operator=(const ColumnClass& other);

    void SetString(const PMString& name) { fHeaderString = name; }
    const PMString& GetString() const { return fHeaderString; }

    PMString fHeaderString;
    int32 fWidth = 64;
    int32 fMaximumWidth = 2000;
    int32 fMinimumWidth = 40;
    uint8 fKey = 0;
    int16 fEnabled = 1;
    uint8 fCustom = 0;
    int16 fDrawFlags = 0;
    PMString fDrawCommands;
};

class TBCellTable : public K2Vector<TBTableRow*> {
public:
    TBCellTable(int columns, int rows);
    // Shares the other table's columns (one more reference each); no rows.
    TBCellTable(const TBCellTable& other);
    TBCellTable& operator=(const TBCellTable&) = delete;
    ~TBCellTable();

    int32 GetNumberOfColumns() const { return fColumns.Length(); }
    // With the current count nothing changes; any other count resets every column.
    void SetNoOfColumns(int count);
    void SetColumnName(int index, const PMString& name);
    bool SetColumn(const PMString& name, int width, int index);
    void SetColumnWidth(int index, int width);
    void SetColumnEnabled(int index, int16 enabled);
    void SetKey(int index, uint8 key);
    void SetCustom(int index, uint8 custom, const PMString& commands);
    void SetDrawFlags(int index, int16 flags);
    void SetDrawCommands(int index, const PMString& commands);
    const PMString& GetHeaderString(int index) const;
    int32 GetColumnWidth(int index) const;
    int32 GetColumnMaximumWidth(int index) const;
    int32 GetColumnMinimumWidth(int index) const;
    int16 GetColumnEnabled(int index) const;
    uint8 GetKey(int index) const;
    uint8 GetCustom(int index) const;
    uint8 GetDrawFlags(int index) const;
    const PMString& GetDrawCommands(int index) const;

    int32 GetNumberOfRows() const { return Length(); }
    TBTableRow* GetRow(int index) const;
    // The replaced row is always let go: a row that has a parent is still held by the
    // parent's child list, so releasing the table's own reference cannot free it.
    void SetRow(int index, TBTableRow* row);
    void Insert(int index, TBTableRow* row);
    void InsertAfter(TBTableRow* after, TBTableRow* row);
    void InsertAfter(TBTableRow* after, K2Vector<TBTableRow*> rows);
    void Append(TBTableRow* row);
    void AppendNoAddRef(TBTableRow* row);
    void Remove(int index);
    void Remove(TBTableRow* row);
    // Takes the row out of its parent's children first.
    void Delete(int index);
    void RemoveAll();
    // A row is in the table once; it is looked for outward from where the last row was found
    // or changed, as walks over the table ask for rows next to the last one.
    int32 IndexOf(const TBTableRow* row) const;

private:
    ColumnClass* Column(int index) const;

    TBRefCountedList<ColumnClass> fColumns;
    mutable int32 fNear = 0;
};
