#pragma once
// One line of a panel table, the base of every row kind. Counted by hand: a new row
// starts at 0 and each container that stores it takes a reference.
//
// Only the common state is here so far; the panel table model gives rows their cache
// form, wrapper building and expansion.

#include "base/BaseTypes.h"

class TBTableRow {
public:
    // What GetRowType answers.
    enum eRowType : int8 { kTwistableRow = 1, kPlainRow = 2, kUncountedRow = 4 };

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
    int8 GetRowType() const { return fRowType; }

protected:
    void SetRowType(int8 type) { fRowType = type; }

private:
    int16 fSelected = 0;
    int8 fRowType = kPlainRow;
    int32 fRefCount = 0;
};
