/*
 * Keeps a group's children in order, links appended ones back to the group, and answers questions
 * about fields from the first record found below it. The group's own name is such an answer, and
 * GetGeometryFile collects these names up the parent chain to find the folder. Location reads a
 * map of positions, which the methods that change the children clear and the next question
 * rebuilds.
 */
#include "TBGroupWrapper.h"

#include "ITBField.h"
#include "TBGeometryFolders.h"

#include "base/IDFile.h"

TBGroupWrapper::~TBGroupWrapper()
{
    // Children outliving their group (another holder keeps them) must not point back at it.
    SetParent(nullptr);
    for (int32 i = 0; i < fChildren.Length(); ++i) {
        ITBProductGroupWrapper* child = fChildren.GetAt(static_cast<uint32>(i));
        // A child that has since been appended to another group points there; the test leaves that
        // link alone.
        if (child && child->GetParent() == this) child->SetParent(nullptr);
    }
}

void TBGroupWrapper::Append(ITBProductGroupWrapper* child)
{
    if (!child) return;
    fChildren.Append(child);
    child->SetParent(this);
    ChildrenChanged();
}

bool16 TBGroupWrapper::RemoveByIndex(int32 index)
{
    if (index < 0 || index >= fChildren.Length()) return kFalse;
    ITBProductGroupWrapper* child = fChildren.GetAt(static_cast<uint32>(index));
    // Unlinked before Remove, because giving up the list's reference may destroy the child.
    if (child && child->GetParent() == this) child->SetParent(nullptr);
    ChildrenChanged();
    fChildren.Remove(static_cast<uint32>(index));
    return kTrue;
}

ITBProductGroupWrapper::iterator TBGroupWrapper::erase(iterator position)
{
    ChildrenChanged();
    return fChildren.Erase(position);
}

ITBProductGroupWrapper::iterator TBGroupWrapper::begin()
{
    // Whoever holds the positions may reorder the children.
    ChildrenChanged();
    return fChildren.begin();
}

int32 TBGroupWrapper::Location(const ITBProductGroupWrapper* node) const
{
    if (!node) return -1;
    // An empty map means not built yet. emplace keeps an entry that is already there, so a child
    // listed twice answers with its first position, as the scan below does: in [A, B, A], A gives
    // 0 and B gives 1.
    if (fPositions.empty() && fChildren.Length() > 0) {
        fPositions.reserve(static_cast<size_t>(fChildren.Length()));
        for (int32 i = 0; i < fChildren.Length(); ++i) fPositions.emplace(fChildren.GetAt(static_cast<uint32>(i)), i);
    }
    // A list changed behind the positions' back cannot go unnoticed: every answer is checked,
    // and a miss looks at the list itself.
    const auto found = fPositions.find(node);
    if (found != fPositions.end() && fChildren.GetAt(static_cast<uint32>(found->second)) == node) return found->second;
    // Dropping the map on a miss makes the next question rebuild it from the list as it then
    // stands.
    fPositions.clear();
    for (int32 i = 0; i < fChildren.Length(); ++i)
        if (fChildren.GetAt(static_cast<uint32>(i)) == node) return i;
    return -1;
}

// Searches depth first: a child group without records yields null and the search goes on with the
// next sibling.
ITBProductGroupWrapper* TBGroupWrapper::GetFirstRecordWrapper()
{
    for (int32 i = 0; i < fChildren.Length(); ++i) {
        ITBProductGroupWrapper* child = fChildren.GetAt(static_cast<uint32>(i));
        if (!child) continue;
        if (ITBProductGroupWrapper* record = child->GetFirstRecordWrapper()) return record;
    }
    return nullptr;
}

// If the first child is a group, the count goes down into that group alone and its siblings are
// not looked at. Otherwise it runs over this level's own records: with A, B and C, n = 1 gives B,
// while n = 3 or a negative n gives null.
ITBProductGroupWrapper* TBGroupWrapper::GetNthRecordWrapper(int32 n)
{
    if (fChildren.Length() == 0) return nullptr;
    ITBProductGroupWrapper* first = fChildren.GetAt(0);
    if (first && first->GetType() == kGroupWrapper) return first->GetNthRecordWrapper(n);
    int32 seen = 0;
    for (ITBProductGroupWrapper* child : fChildren) {
        // Skipped children do not use up a number.
        if (!child || child->GetType() != kRecordWrapper) continue;
        if (seen++ == n) return child;
    }
    return nullptr;
}

// fGroupName is the name of a field; the group's name is that field's content in the first record.
// Without a record or such a field it is empty, and an empty name adds no folder level.
PMString TBGroupWrapper::GetName() const
{
    const ITBField* field = GetFieldByName(fGroupName);
    return field ? field->GetFormattedContent() : PMString();
}

// Copies the whole subtree. Append makes the new group the parent of each child copy, while the
// new group itself is given no parent here.
ITBProductGroupWrapper* TBGroupWrapper::Clone() const
{
    auto* clone = new TBGroupWrapper(HasGeometry());
    clone->SetGroupName(GetGroupName());
    clone->SetDSV(GetOwnDSV());
    for (const ITBProductGroupWrapper* child : fChildren)
        if (ITBProductGroupWrapper* copy = child ? child->Clone() : nullptr) clone->Append(copy);
    return clone;
}

bool16 TBGroupWrapper::GetGeometryFile(ITBProject* project, IDFile& file, bool16 create) const
{
    K2Vector<PMString> values;
    // Inserting at the front turns the climb towards the root into outermost first: a group "Saws"
    // below "Tools" gives {Tools, Saws}.
    for (const ITBProductGroupWrapper* at = this; at; at = at->GetParent())
        values.insert(values.begin(), at->GetName());
    return TBGeometryFolders::GetGroupGeometryFile(project, values, file, create);
}

// The cast is needed because GetFirstRecordWrapper is not const. This class's version reads the
// children by index, so it does not clear the positions as the non-const begin() would.
ITBProductGroupWrapper* TBGroupWrapper::FirstRecord() const
{
    return const_cast<TBGroupWrapper*>(this)->GetFirstRecordWrapper();
}

// Declares a local `record` and returns, so it must be the whole body of a function. `Result` is
// the answer when no record lies below the group.
#define TB_FORWARD_TO_FIRST_RECORD(Result, Call)    \
    ITBProductGroupWrapper* record = FirstRecord(); \
    return record ? record->Call : Result

ITBRecord* TBGroupWrapper::GetRecordForFieldByIndex(uint32 index) const
{
    TB_FORWARD_TO_FIRST_RECORD(nullptr, GetRecordForFieldByIndex(index));
}
ITBRecord* TBGroupWrapper::GetRecordForField(const PMString& name) const
{
    TB_FORWARD_TO_FIRST_RECORD(nullptr, GetRecordForField(name));
}
ITBField* TBGroupWrapper::GetNthSelectedField(int32 n) const
{
    TB_FORWARD_TO_FIRST_RECORD(nullptr, GetNthSelectedField(n));
}
ITBRecord* TBGroupWrapper::GetNthSelectedFieldRecord(int32 n) const
{
    TB_FORWARD_TO_FIRST_RECORD(nullptr, GetNthSelectedFieldRecord(n));
}
ITBProject* TBGroupWrapper::GetNthSelectedFieldProject(int32 n) const
{
    TB_FORWARD_TO_FIRST_RECORD(nullptr, GetNthSelectedFieldProject(n));
}
ITBField* TBGroupWrapper::GetFieldByName(const PMString& name) const
{
    TB_FORWARD_TO_FIRST_RECORD(nullptr, GetFieldByName(name));
}
ITBField* TBGroupWrapper::GetFieldByNameIgnoringWhiteSpace(const PMString& name) const
{
    TB_FORWARD_TO_FIRST_RECORD(nullptr, GetFieldByNameIgnoringWhiteSpace(name));
}
ITBProject* TBGroupWrapper::GetProjectForField(const PMString& name) const
{
    TB_FORWARD_TO_FIRST_RECORD(nullptr, GetProjectForField(name));
}
// A group with no record below reports 0 fields, so a loop over its fields does not run.
int32 TBGroupWrapper::GetNumberOfFields() const
{
    TB_FORWARD_TO_FIRST_RECORD(0, GetNumberOfFields());
}
ITBField* TBGroupWrapper::GetFieldByIndex(uint32 index) const
{
    TB_FORWARD_TO_FIRST_RECORD(nullptr, GetFieldByIndex(index));
}
ITBProject* TBGroupWrapper::GetProjectForFieldByIndex(uint32 index) const
{
    TB_FORWARD_TO_FIRST_RECORD(nullptr, GetProjectForFieldByIndex(index));
}

#undef TB_FORWARD_TO_FIRST_RECORD
