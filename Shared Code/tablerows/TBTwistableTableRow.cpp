/*
 * Keeps a row's ordered list of children and answers questions about the tree around it. The list
 * owns one reference to each child, while the child's parent link is a plain back pointer set as
 * it enters. Methods that alter their own list call NoteTreeChanged before they do so. Counting
 * and moving recurse down through twistable children; IsExposed and ConvertSnapExpandedToExpanded
 * walk up the parent links.
 */
#include "TBTwistableTableRow.h"

void TBTwistableTableRow::AddChild(TBTableRow* row)
{
    NoteTreeChanged();
    row->AddRef();
    fChildren.Append(row);
    row->SetParent(this);
}

int32 TBTwistableTableRow::CountPanelDisplayChildren() const
{
    int32 count = 0;
    for (const TBTableRow* child : fChildren)
        if (child->GetRowType() != kUncountedRow) ++count;
    return count;
}

void TBTwistableTableRow::CountAllChildren(int32& plain, int32& twistable) const
{
    plain = 0;
    twistable = 0;
    for (const TBTableRow* child : fChildren) {
        if (!child->IsTwistable()) {
            ++plain;
            continue;
        }
        // A twistable child counts itself and then its subtree: one plain child beside a twistable
        // one holding two plain rows gives plain 3, twistable 1.
        ++twistable;
        int32 innerPlain = 0;
        int32 innerTwistable = 0;
        static_cast<const TBTwistableTableRow*>(child)->CountAllChildren(innerPlain, innerTwistable);
        plain += innerPlain;
        twistable += innerTwistable;
    }
}

void TBTwistableTableRow::ReleaseChildren()
{
    NoteTreeChanged();
    K2Vector<TBTableRow*> children;
    // Emptying the list first means that code run by a child's destruction finds no half-released
    // children here.
    children.swap(fChildren);
    for (TBTableRow* child : children) {
        child->SetParent(nullptr);
        child->Release();
    }
}

void TBTwistableTableRow::MoveChildren(K2Vector<TBTableRow*>& out)
{
    NoteTreeChanged();
    K2Vector<TBTableRow*> children;
    children.swap(fChildren);
    for (TBTableRow* child : children) {
        // No AddRef or Release: the list's reference passes to `out`.
        out.Append(child);
        child->SetParent(nullptr);
        if (child->IsTwistable()) static_cast<TBTwistableTableRow*>(child)->MoveChildren(out);
    }
}

int16 TBTwistableTableRow::DeleteChild(TBTableRow* row)
{
    NoteTreeChanged();
    const int32 index = IndexOfChild(row);
    if (index < 0) return 0;
    fChildren.Remove(index);
    row->Release();
    return 1;
}

int32 TBTwistableTableRow::IndexOfChild(const TBTableRow* row) const
{
    for (int32 i = 0; i < fChildren.Length(); ++i)
        if (fChildren[i] == row) return i;
    return -1;
}

void TBTwistableTableRow::InsertChild(TBTableRow* row, int32 index)
{
    NoteTreeChanged();
    row->AddRef();
    fChildren.Insert(fChildren.begin() + index, row);
    row->SetParent(this);
}

void TBTwistableTableRow::AdoptChildren(TBTwistableTableRow* other)
{
    NoteTreeChanged();
    K2Vector<TBTableRow*> children;
    children.swap(other->fChildren);
    for (TBTableRow* child : children) {
        // AddChild takes the new reference before the old list's one is dropped, so the count
        // cannot reach 0 in between.
        AddChild(child);
        child->Release();
    }
}

int16 TBTwistableTableRow::IsExposed() const
{
    for (const TBTwistableTableRow* parent = GetParent(); parent; parent = parent->GetParent())
        if (!parent->IsExpanded()) return 0;
    return 1;
}

void TBTwistableTableRow::ConvertSnapExpandedToExpanded()
{
    for (TBTwistableTableRow* row = this; row && row->fExpansion == kSnapExpanded; row = row->GetParent())
        row->fExpansion = kExpanded;
}

void TBTwistableTableRow::ReplaceChild(int32 index, TBTableRow* row)
{
    NoteTreeChanged();
    // Taken before the old row is released, so replacing a row with itself cannot destroy it.
    row->AddRef();
    fChildren[index]->Release();
    fChildren[index] = row;
    row->SetParent(this);
}

void TBTwistableTableRow::ReplaceChild(TBTableRow* old, TBTableRow* row)
{
    NoteTreeChanged();
    const int32 index = IndexOfChild(old);
    if (index >= 0) ReplaceChild(index, row);
}
