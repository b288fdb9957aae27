#pragma once
// One line of a panel table, the base of every row kind. Counted by hand: a new row
// starts at 0 and each container that stores it takes a reference.

#include "base/BaseTypes.h"
#include "base/PMString.h"

class ITBProductGroupWrapper;
class ITBProject;
class ITBRecord;
class ITBTableController;
class TBTwistableTableRow;

class TBTableRow {
public:
    // What GetRowType answers.
    // Record panel rows: a field's name and value, and one line of a picture field's previews.
    enum eRowType : int8 { kTwistableRow = 1, kPlainRow = 2, kUncountedRow = 4, kFieldRow = 8, kImageSliceRow = 16 };

    TBTableRow() = default;
    TBTableRow(const TBTableRow&) = delete;
    TBTableRow& operator=(const TBTableRow&) = delete;
    virtual ~TBTableRow() = default;

    virtual void AddRef() { ++fRefCount; }
    // Deletes the row when the count returns to 0.
    virtual void Release()
    {
        if (--fRefCount == 0) delete this;
    }
    int32 GetRefCount() const { return fRefCount; }

    virtual int16 IsSelected() const { return fSelected; }
    virtual void SetSelected(int16 selected) { fSelected = selected ? 1 : 0; }
    virtual int16 IsTwistable() const { return 0; }
    // The record the row shows (borrowed), for code that reads rows through this class only:
    // nil for rows of no record.
    virtual ITBRecord* GetRowRecord() const { return nullptr; }

    // The row's entry in the row cache: its size, writing it at `at` and reading it from
    // `at` up to `end`. Both answer the position after the entry; a reader never passes
    // `end`.
    virtual int32 CacheSize() const { return 0; }
    virtual uint8* ToCache(uint8* at) const { return at; }
    virtual const uint8* FromCache(const uint8* at, const uint8* /*end*/, ITBProject* /*project*/) { return at; }

    // Adds what the row stands for under `parent`, a product/group wrapper tree built from a
    // panel: `index` is the row's position among its siblings, `rowNumber` the running
    // number of the walk over one top-level row, advanced by rows that hold others.
    virtual void AddToWrapper(ITBTableController* /*table*/, ITBProject* /*project*/,
                              ITBProductGroupWrapper* /*parent*/, int32 /*index*/, int32& /*rowNumber*/)
    {
    }
    // The same for a selection: `flags` 1 adds a selected group with all its rows, other
    // flags a selected group alone; `force` looks into collapsed groups too.
    virtual void AddToWrapperIfSelected(ITBTableController* /*table*/, ITBProject* /*project*/,
                                        ITBProductGroupWrapper* /*parent*/, int32 /*flags*/, int32 /*index*/,
                                        int32& /*rowNumber*/, int16 /*force*/)
    {
    }

    // Which slice of an image preview an image row shows, 0 for the image's first and for
    // every other kind of row: it tells how far into the image the row lies.
    virtual int32 GetImageSlice() const { return 0; }
    bool16 IsImageRowSlice() const { return fRowType == kImageSliceRow ? kTrue : kFalse; }

    virtual int32 CountSelectedChildren() const { return 0; }
    virtual int16 AnyChildrenSelected() const { return 0; }

    TBTwistableTableRow* GetParent() const { return fParent; }
    void SetParent(TBTwistableTableRow* parent)
    {
        fParent = parent;
        NoteTreeChanged();
    }
    int8 GetRowType() const { return fRowType; }
    int32 CountParents() const;

    // Moves on with every change to which rows a table or a row holds, in any table: a count
    // worked out from the rows stays right while this has not moved. Never 0.
    static uint64 GetTreeStamp();
    static void NoteTreeChanged();

    // Cache strings: a little-endian int32 count of UTF-16 units, then the units.
    static int32 SizeOfUTF16String(const PMString& text) { return 4 + 2 * static_cast<int32>(text.Units().size()); }
    static uint8* WriteUTF16String(uint8* at, const PMString& text);
    // Nil when the string does not fit between `at` and `end` or claims a negative count.
    static const uint8* ReadUTF16String(const uint8* at, const uint8* end, PMString& text);
    static uint8* WriteInt32(uint8* at, int32 value);
    static const uint8* ReadInt32(const uint8* at, const uint8* end, int32& value);

protected:
    void SetRowType(int8 type)
    {
        fRowType = type;
        NoteTreeChanged();
    }

private:
    int16 fSelected = 0;
    TBTwistableTableRow* fParent = nullptr;
    int8 fRowType = kPlainRow;
    int32 fRefCount = 0;
};
