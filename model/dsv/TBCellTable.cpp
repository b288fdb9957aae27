#include "TBCellTable.h"

#include "TBTableRow.h"
#include "TBTwistableTableRow.h"

#include <algorithm>

namespace {
const PMString kNoText;
}

ColumnClass& ColumnClass::operator=(const ColumnClass& other)
{
    fWidth = other.fWidth;
    fEnabled = other.fEnabled;
    fKey = other.fKey;
    fMaximumWidth = other.fMaximumWidth;
    fMinimumWidth = other.fMinimumWidth;
    fCustom = other.fCustom;
    fDrawFlags = static_cast<int16>(other.fDrawFlags & 0xff);
    fHeaderString = other.fHeaderString;
    fDrawCommands = other.fDrawCommands;
    return *this;
}

TBCellTable::TBCellTable(int columns, int rows)
{
    TBTableRow::NoteTreeChanged();
    SetNoOfColumns(columns);
    if (rows > 0) assign(static_cast<size_t>(rows), nullptr);
}

TBCellTable::TBCellTable(const TBCellTable& other) : K2Vector<TBTableRow*>(), fColumns(other.fColumns)
{
    TBTableRow::NoteTreeChanged();
}

TBCellTable::~TBCellTable()
{
    RemoveAll();
}

ColumnClass* TBCellTable::Column(int index) const
{
    return index >= 0 && index < fColumns.Length() ? fColumns.GetAt(static_cast<uint32>(index)) : nullptr;
}

void TBCellTable::SetNoOfColumns(int count)
{
    if (count == fColumns.Length()) return;
    fColumns.EmptyList();
    for (int i = 0; i < count; ++i) fColumns.Append(new ColumnClass);
}

void TBCellTable::SetColumnName(int index, const PMString& name)
{
    if (ColumnClass* column = Column(index)) column->SetString(name);
}

bool TBCellTable::SetColumn(const PMString& name, int width, int index)
{
    ColumnClass* column = Column(index);
    if (!column) return false;
    column->SetString(name);
    column->fWidth = width;
    return true;
}

void TBCellTable::SetColumnWidth(int index, int width)
{
    if (ColumnClass* column = Column(index)) column->fWidth = width;
}

void TBCellTable::SetColumnEnabled(int index, int16 enabled)
{
    if (ColumnClass* column = Column(index)) column->fEnabled = enabled;
}

void TBCellTable::SetKey(int index, uint8 key)
{
    if (ColumnClass* column = Column(index)) column->fKey = key;
}

void TBCellTable::SetCustom(int index, uint8 custom, const PMString& commands)
{
    if (ColumnClass* column = Column(index)) {
        column->fCustom = custom;
        column->fDrawCommands = commands;
    }
}

void TBCellTable::SetDrawFlags(int index, int16 flags)
{
    if (ColumnClass* column = Column(index)) column->fDrawFlags = flags;
}

void TBCellTable::SetDrawCommands(int index, const PMString& commands)
{
    if (ColumnClass* column = Column(index)) column->fDrawCommands = commands;
}

const PMString& TBCellTable::GetHeaderString(int index) const
{
    const ColumnClass* column = Column(index);
    return column ? column->fHeaderString : kNoText;
}

int32 TBCellTable::GetColumnWidth(int index) const
{
    const ColumnClass* column = Column(index);
    return column ? column->fWidth : 0;
}

int32 TBCellTable::GetColumnMaximumWidth(int index) const
{
    const ColumnClass* column = Column(index);
    return column ? column->fMaximumWidth : 0;
}

int32 TBCellTable::GetColumnMinimumWidth(int index) const
{
    const ColumnClass* column = Column(index);
    return column ? column->fMinimumWidth : 0;
}

int16 TBCellTable::GetColumnEnabled(int index) const
{
    const ColumnClass* column = Column(index);
    return column ? column->fEnabled : 1;
}

uint8 TBCellTable::GetKey(int index) const
{
    const ColumnClass* column = Column(index);
    return column ? column->fKey : 1;
}

uint8 TBCellTable::GetCustom(int index) const
{
    const ColumnClass* column = Column(index);
    return column ? column->fCustom : 1;
}

uint8 TBCellTable::GetDrawFlags(int index) const
{
    const ColumnClass* column = Column(index);
    return column ? static_cast<uint8>(column->fDrawFlags & 0xff) : 0;
}

const PMString& TBCellTable::GetDrawCommands(int index) const
{
    const ColumnClass* column = Column(index);
    return column ? column->fDrawCommands : kNoText;
}

TBTableRow* TBCellTable::GetRow(int index) const
{
    return index >= 0 && index < Length() ? (*this)[static_cast<size_t>(index)] : nullptr;
}

void TBCellTable::SetRow(int index, TBTableRow* row)
{
    TBTableRow::NoteTreeChanged();
    TBTableRow*& entry = (*this)[static_cast<size_t>(index)];
    row->AddRef();
    TBTableRow* old = entry;
    entry = row;
    if (old) old->Release();
}

void TBCellTable::Insert(int index, TBTableRow* row)
{
    TBTableRow::NoteTreeChanged();
    row->AddRef();
    insert(begin() + index, row);
    fNear = index;
}

void TBCellTable::InsertAfter(TBTableRow* after, TBTableRow* row)
{
    const int32 index = IndexOf(after);
    if (index >= 0) Insert(index + 1, row);
}

void TBCellTable::InsertAfter(TBTableRow* after, K2Vector<TBTableRow*> rows)
{
    TBTableRow::NoteTreeChanged();
    const int32 index = IndexOf(after);
    if (index < 0) return;
    insert(begin() + index + 1, rows.begin(), rows.end());
    for (TBTableRow* row : rows) row->AddRef();
}

void TBCellTable::Append(TBTableRow* row)
{
    TBTableRow::NoteTreeChanged();
    row->AddRef();
    push_back(row);
}

void TBCellTable::AppendNoAddRef(TBTableRow* row)
{
    TBTableRow::NoteTreeChanged();
    push_back(row);
}

void TBCellTable::Remove(int index)
{
    TBTableRow::NoteTreeChanged();
    TBTableRow* row = (*this)[static_cast<size_t>(index)];
    erase(begin() + index);
    fNear = index;
    if (row) row->Release();
}

void TBCellTable::Remove(TBTableRow* row)
{
    const int32 index = IndexOf(row);
    if (index >= 0) Remove(index);
}

void TBCellTable::Delete(int index)
{
    TBTableRow* row = (*this)[static_cast<size_t>(index)];
    if (row && row->GetParent()) row->GetParent()->DeleteChild(row);
    Remove(index);
}

void TBCellTable::RemoveAll()
{
    TBTableRow::NoteTreeChanged();
    K2Vector<TBTableRow*> rows;
    rows.swap(*this);
    for (TBTableRow* row : rows)
        if (row) row->Release();
}

int32 TBCellTable::IndexOf(const TBTableRow* row) const
{
    const int32 count = Length();
    // Empty entries can be many: the first one is meant.
    if (!row || count == 0) {
        for (int32 i = 0; i < count; ++i)
            if (!(*this)[static_cast<size_t>(i)]) return i;
        return -1;
    }
    int32 below = std::clamp(fNear, 0, count - 1);
    int32 above = below + 1;
    while (below >= 0 || above < count) {
        if (below >= 0 && (*this)[static_cast<size_t>(below)] == row) return fNear = below;
        if (above < count && (*this)[static_cast<size_t>(above)] == row) return fNear = above;
        --below;
        ++above;
    }
    return -1;
}
