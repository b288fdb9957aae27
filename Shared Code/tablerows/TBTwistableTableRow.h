#pragma once
// A row with a twisty: it holds child rows (one reference each) and an expansion state.

#include "TBTableRow.h"

#include "base/K2Vector.h"

class TBTwistableTableRow : public TBTableRow {
public:
    enum eExpansionType : int32 { kCollapsed = 0, kExpanded = 1, kSnapExpanded = 2 };

    TBTwistableTableRow() { SetRowType(kTwistableRow); }
    ~TBTwistableTableRow() override { ReleaseChildren(); }

    int16 IsTwistable() const override { return 1; }

    virtual void AddChild(TBTableRow* row);
    virtual int32 CountChildren() const { return fChildren.Length(); }
    // Children a panel counts: all but the uncounted rows (type 4).
    virtual int32 CountPanelDisplayChildren() const;
    virtual void CountAllChildren(int32& plain, int32& twistable) const;
    virtual TBTableRow* GetChild(int32 index) const { return fChildren[index]; }
    virtual void ReleaseChildren();
    // The whole subtree, depth first, into `out`; the references move with the rows and
    // every moved row loses its parent.
    virtual void MoveChildren(K2Vector<TBTableRow*>& out);
    // Releases the child; its parent link stays. 0 when it is not a child.
    virtual int16 DeleteChild(TBTableRow* row);
    // Handed out for changing: counts taken from the rows are out of date from here on.
    virtual K2Vector<TBTableRow*>& GetChildren()
    {
        NoteTreeChanged();
        return fChildren;
    }
    const K2Vector<TBTableRow*>& GetChildren() const { return fChildren; }
    virtual int32 IndexOfChild(const TBTableRow* row) const;
    virtual void InsertChild(TBTableRow* row, int32 index);
    // Takes over every child of `other`, which is left empty.
    virtual void AdoptChildren(TBTwistableTableRow* other);
    // Every ancestor is expanded.
    virtual int16 IsExposed() const;
    virtual void SetExpanded(int32 state) { fExpansion = state; }
    virtual int32 GetExpanded() const { return fExpansion; }
    virtual int16 IsExpanded() const { return fExpansion != kCollapsed ? 1 : 0; }
    // Turns snapshot expansion into plain expansion from this row up, stopping at the
    // first row that was not expanded by a snapshot.
    virtual void ConvertSnapExpandedToExpanded();
    virtual void ReplaceChild(int32 index, TBTableRow* row);
    virtual void ReplaceChild(TBTableRow* old, TBTableRow* row);

private:
    K2Vector<TBTableRow*> fChildren;
    int32 fExpansion = kCollapsed;
};
