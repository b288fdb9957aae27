/*
 * Implements the part of a wrapper tree node that does not depend on its kind. Settings such as
 * project, view and column selection are looked up on the node first and then through the parent
 * chain, so a value set at the top serves the whole tree until a node overrides it. Searches and
 * path building recurse through the virtual child access, visiting a node before its children. The
 * parent pointer is not counted, whereas project and view are; Detach copies down inherited values
 * before cutting that link.
 */
#include "TBProductGroupWrapperCommon.h"

#include "ITBDSV.h"
#include "ITBField.h"
#include "ITBProject.h"
#include "TBRefCountedList.h"

TBProductGroupWrapperCommon::TBProductGroupWrapperCommon(const TBProductGroupWrapperCommon* other)
    : fHasGeometry(other ? other->fHasGeometry : kFalse)
{
    if (!other) return;
    fParent = other->fParent;
    fSelected = other->fSelected;
    fSelectedColumns = other->fSelectedColumns;
    fSelectedColumnWidths = other->fSelectedColumnWidths;
    // The members start out null, so going through the setters gives the copy its own references,
    // which its destructor releases independently of the original.
    SetDSV(other->fDSV);
    SetRootProject(other->fRootProject);
}

TBProductGroupWrapperCommon::~TBProductGroupWrapperCommon()
{
    if (fRootProject) fRootProject->Release();
    if (fDSV) fDSV->Release();
}

namespace {

ITBProductGroupWrapper* CommonChild(const ITBProductGroupWrapper* node, int32 i)
{
    return node->GetByIndex(static_cast<uint32>(i));
}

// Two missing projects match, and one missing project never matches a present one. Otherwise the
// names decide, so separate objects for the same project count as equal.
bool16 SameProject(ITBProject* a, ITBProject* b)
{
    if (!a || !b) return a == b ? kTrue : kFalse;
    return a->GetProjectName() == b->GetProjectName() ? kTrue : kFalse;
}

}  // namespace

// Compares cheap properties first, then fields by name and project, then children by pointer.
// Field contents and selection flags take no part, so nodes differing just in those are equal.
bool16 TBProductGroupWrapperCommon::operator==(const ITBProductGroupWrapper& other) const
{
    if (GetType() != other.GetType() || GetNumberOfFields() != other.GetNumberOfFields() || Length() != other.Length())
        return kFalse;
    if (GetName() != other.GetName() || GetGroupName() != other.GetGroupName()) return kFalse;
    for (int32 i = GetNumberOfFields() - 1; i >= 0; --i) {
        const auto index = static_cast<uint32>(i);
        const ITBField* mine = GetFieldByIndex(index);
        const ITBField* theirs = other.GetFieldByIndex(index);
        if (!mine || !theirs) {
            if (mine != theirs) return kFalse;
        } else if (mine->GetName() != theirs->GetName()) {
            return kFalse;
        }
        if (!SameProject(GetProjectForFieldByIndex(index), other.GetProjectForFieldByIndex(index))) return kFalse;
    }
    // Children by identity: two trees built apart are different selections.
    for (int32 i = 0; i < Length(); ++i)
        if (CommonChild(this, i) != CommonChild(&other, i)) return kFalse;
    return kTrue;
}

bool16 TBProductGroupWrapperCommon::HasSiblings() const
{
    return fParent && fParent->Length() > 1 ? kTrue : kFalse;
}

// Counts the node itself plus everything below it: a childless node gives 1, a group of two such
// nodes 3, and a root over two of those groups 7.
int32 TBProductGroupWrapperCommon::TotalLength() const
{
    int32 total = 1;
    for (int32 i = 0; i < Length(); ++i) total += CommonChild(this, i)->TotalLength();
    return total;
}

// Asks the parent for the current position, unlike GetIndexInParent, which returns a stored
// number. A node without a parent gives -1.
int32 TBProductGroupWrapperCommon::IndexPosition() const
{
    return fParent ? fParent->Location(this) : -1;
}

bool16 TBProductGroupWrapperCommon::IsLastIndexPosition() const
{
    return fParent && fParent->Length() == IndexPosition() + 1 ? kTrue : kFalse;
}

// The nearest node with a project of its own answers. The pointer is returned without an added
// reference, so a caller that keeps it must add one.
ITBProject* TBProductGroupWrapperCommon::GetRootProject() const
{
    if (fRootProject) return fRootProject;
    return fParent ? fParent->GetRootProject() : nullptr;
}

void TBProductGroupWrapperCommon::SetRootProject(ITBProject* project)
{
    if (project == fRootProject) return;
    // The new project is referenced before the old one is released, so it stays alive even if the
    // old one held the last other reference to it.
    if (project) project->AddRef();
    if (fRootProject) fRootProject->Release();
    fRootProject = project;
}

ITBDSV* TBProductGroupWrapperCommon::GetDSV() const
{
    if (fDSV) return fDSV;
    return fParent ? fParent->GetDSV() : nullptr;
}

void TBProductGroupWrapperCommon::SetDSV(ITBDSV* view)
{
    if (view == fDSV) return;
    if (view) view->AddRef();
    if (fDSV) fDSV->Release();
    fDSV = view;
}

void TBProductGroupWrapperCommon::SetSelectedColumns(const K2Vector<int32>& columns)
{
    fSelectedColumns = columns;
}

int32 TBProductGroupWrapperCommon::CountSelectedFields() const
{
    // An empty list that was set counts as a selection of 0 and hides the parent's. Only an absent
    // list passes the question up, and -1 means no node on the way has one.
    if (fSelectedColumns) return fSelectedColumns->Length();
    return fParent ? fParent->CountSelectedFields() : -1;
}

// Turns a position in the selection into the column index stored there: with columns 2, 5 and 7, n
// = 1 gives 5 and n = 3 gives -1. A position outside the node's own list is not retried on the
// parent.
int32 TBProductGroupWrapperCommon::GetNthSelectedFieldIndex(int32 n) const
{
    if (!fSelectedColumns) return fParent ? fParent->GetNthSelectedFieldIndex(n) : -1;
    if (n < 0 || n >= fSelectedColumns->Length()) return -1;
    return (*fSelectedColumns)[static_cast<size_t>(n)];
}

void TBProductGroupWrapperCommon::SetSelectedColumnWidths(const K2Vector<int32>& widths)
{
    fSelectedColumnWidths = widths;
}

int32 TBProductGroupWrapperCommon::GetNthSelectedColumnWidth(int32 n) const
{
    if (!fSelectedColumnWidths) return fParent ? fParent->GetNthSelectedColumnWidth(n) : 0;
    // A column past the widths has none: reading on would be past the list.
    if (n < 0 || n >= fSelectedColumnWidths->Length()) return 0;
    return (*fSelectedColumnWidths)[static_cast<size_t>(n)];
}

// Adds the dotted path of each selected node, parents before children. Under a root "A" with a
// selected child "b", the child adds "A.b"; an unselected "A" adds nothing but still prefixes its
// children.
void TBProductGroupWrapperCommon::GetDataPaths(K2Vector<PMString>& paths, const PMString& prefix) const
{
    PMString path(prefix);
    // Without this test, a path below an unnamed root would begin with a dot.
    if (!path.IsEmpty()) path.Append(".");
    path.Append(GetName());
    if (GetSelected() == 1) paths.push_back(path);
    for (int32 i = 0; i < Length(); ++i) CommonChild(this, i)->GetDataPaths(paths, path);
}

// Searches direct children only and returns the first match, so with duplicate identifiers the
// earlier child wins.
ITBProductGroupWrapper* TBProductGroupWrapperCommon::FindChildByUniqueIdentifier(const PMString& identifier) const
{
    for (int32 i = 0; i < Length(); ++i) {
        ITBProductGroupWrapper* child = CommonChild(this, i);
        if (child && child->GetUniqueIdentifier() == identifier) return child;
    }
    return nullptr;
}

bool16 TBProductGroupWrapperCommon::ContainsOtherGroups() const
{
    for (int32 i = 0; i < Length(); ++i)
        if (CommonChild(this, i)->GetType() == kGroupWrapper) return kTrue;
    return kFalse;
}

// Recurses to the root, which overwrites whatever the caller passed in; each node then appends its
// name on the way back, giving root-first order.
void TBProductGroupWrapperCommon::GetPath(PMString& path) const
{
    if (!fParent) {
        path = GetName();
        return;
    }
    fParent->GetPath(path);
    if (!path.IsEmpty()) path.Append(".");
    path.Append(GetName());
}

// A selected node is returned before its descendants are looked at, and an earlier branch wins
// over a later one.
ITBProductGroupWrapper* TBProductGroupWrapperCommon::FindFirstSelectedWrapper()
{
    if (GetSelected() == 1) return this;
    for (int32 i = 0; i < Length(); ++i)
        if (ITBProductGroupWrapper* found = CommonChild(this, i)->FindFirstSelectedWrapper()) return found;
    return nullptr;
}

TBRefCountedList<ITBProductGroupWrapper>* TBProductGroupWrapperCommon::GetListOfSelectedWrappers(
    TBRefCountedList<ITBProductGroupWrapper>* list)
{
    // The list is created once at the outermost call and passed down, so the recursion fills that
    // same list. A list supplied by the caller keeps its entries and is appended to.
    TBRefCountedList<ITBProductGroupWrapper>* into = list ? list : new TBRefCountedList<ITBProductGroupWrapper>;
    if (GetSelected() == 1) into->Append(this);
    for (int32 i = 0; i < Length(); ++i) CommonChild(this, i)->GetListOfSelectedWrappers(into);
    return into;
}

// Counts come in the order of the tree walk, node first, so two snapshots of an unchanged tree can
// be compared entry by entry.
void TBProductGroupWrapperCommon::BuildRefCountVector(K2Vector<int32>& counts) const
{
    counts.push_back(GetRefCount());
    for (int32 i = 0; i < Length(); ++i) CommonChild(this, i)->BuildRefCountVector(counts);
}

void TBProductGroupWrapperCommon::Detach()
{
    if (!fParent) return;
    ITBProductGroupWrapper* top = fParent;
    while (top->GetParent()) top = top->GetParent();
    // The topmost ancestor's own values: a column count there answers -1 when it has none.
    if (auto* common = dynamic_cast<TBProductGroupWrapperCommon*>(top)) {
        // Only gaps are filled; a list of the node's own stays. A node without columns under a
        // root with columns 2 and 5 would otherwise drop from a count of 2 to -1 once its parent
        // is gone.
        if (!fSelectedColumns && common->fSelectedColumns) fSelectedColumns = common->fSelectedColumns;
        if (!fSelectedColumnWidths && common->fSelectedColumnWidths)
            fSelectedColumnWidths = common->fSelectedColumnWidths;
        if (!fRootProject && common->fRootProject) SetRootProject(common->fRootProject);
    }
    // Must come last, as the ancestor was reached through this pointer. The parent's child list is
    // not touched here.
    fParent = nullptr;
}
