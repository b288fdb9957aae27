/*
 * Keeps an ordered list of UIDs naming filter objects that live separately in the same database as
 * the list. Lookups instantiate the objects on demand through QueryNth and pass over UIDs that no
 * longer resolve. Removing a UID and deleting its object are separate acts: Remove and RemoveAll
 * only forget UIDs, while loading from XML and Clone first delete the old objects and then create
 * new ones. Streams store just the UIDs, whereas XML holds the contents of the filters.
 */
#include "TBDSVFilterList.h"

#include "ITBDSVFilter.h"
#include "ITBXMLClassMapper.h"
#include "ITBXMLNode.h"
#include "TBRefCountedList.h"
#include "TBRefCountedPtr.h"
#include "TBID.h"
#include "TBUntranslatable.h"
#include "base/IPMStream.h"
#include "database/IDataBase.h"
#include "objectmodel/Boss.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"

#include <algorithm>

REGISTER_PERSISTENT_IMPLEMENTATION(TBDSVFilterList, kTBDSVFilterListImpl)

namespace {

constexpr int32 kFilterListMaximumCollection = 0x7FFFFFFF;

// Shared by loading and comparing, so both collect the same elements; ReadWriteXML writes them
// under the same name.
void ReadFilterElements(ITBXMLClassMapper* mapper, TBRefCountedList<ITBXMLClassMapper>& elements)
{
    mapper->ReadCollectionOf(elements, Untranslatable("filter"), 0, kFilterListMaximumCollection);
}

}  // namespace

void TBDSVFilterList::DeleteFilterObjects(IDataBase* db, const K2Vector<UID>& filters)
{
    if (!db) return;
    // Only filter objects: a damaged list may name anything, and nothing else is the list's.
    for (const UID uid : filters)
        if (uid != kInvalidUID && db->IsValidUID(uid) && db->GetClass(uid) == kTBDSVFilterBoss) db->DeleteUID(uid);
}

void TBDSVFilterList::ReplaceAllDeletingOld()
{
    if (fUIDs.empty()) return;
    // The list's filters are objects of their own in the database: dropped from the list
    // without being deleted, they would stay in the saved workspace for good.
    const K2Vector<UID> dropped = fUIDs;
    // The list is emptied before the objects are deleted, so it does not name deleted objects in
    // between. The copy above keeps the UIDs that clear() discards.
    PreDirty();
    fUIDs.clear();
    DeleteFilterObjects(GetDataBase(), dropped);
}

TBDSVFilterList::TBDSVFilterList(IPMUnknown* boss) : CPMUnknown<ITBDSVFilterList>(boss) {}

IDataBase* TBDSVFilterList::GetDataBase() const
{
    return ::GetUIDRef(this).GetDataBase();
}

// An index out of range gives kInvalidUID, which GetRef and QueryNth turn into an empty reference
// and a null pointer.
UID TBDSVFilterList::GetNthUID(int32 index) const
{
    return (index >= 0 && index < fUIDs.Length()) ? fUIDs[index] : kInvalidUID;
}

UIDRef TBDSVFilterList::GetRef(int32 index) const
{
    const UID uid = GetNthUID(index);
    return uid == kInvalidUID ? UIDRef() : UIDRef(GetDataBase(), uid);
}

// The UID is checked against the database because a listed filter may have been deleted. The
// caller receives a reference and must release it, as with other Query methods.
ITBDSVFilter* TBDSVFilterList::QueryNth(int32 index) const
{
    const UID uid = GetNthUID(index);
    IDataBase* db = GetDataBase();
    if (uid == kInvalidUID || !db || !db->IsValidUID(uid)) return nullptr;
    return static_cast<ITBDSVFilter*>(db->Instantiate(uid, IID_ITBDSVFILTER));
}

ITBDSVFilter* TBDSVFilterList::QueryByName(const PMString& name) const
{
    for (int32 i = 0; i < fUIDs.Length(); ++i) {
        InterfacePtr<ITBDSVFilter> filter(QueryNth(i));
        // forget() hands the reference to the caller; without it the smart pointer would release
        // the filter on return. The first match in list order wins, ignoring case.
        if (filter && filter->GetName().IsEqual(name, false)) return filter.forget();
    }
    return nullptr;
}

int32 TBDSVFilterList::GetIndexByName(const PMString& name) const
{
    for (int32 i = 0; i < fUIDs.Length(); ++i) {
        InterfacePtr<ITBDSVFilter> filter(QueryNth(i));
        if (filter && filter->GetName().IsEqual(name, false)) return i;
    }
    return -1;
}

// The filter objects stay in the database, unlike with ReplaceAllDeletingOld.
void TBDSVFilterList::RemoveAll()
{
    if (fUIDs.empty()) return;
    PreDirty();
    fUIDs.clear();
}

// Compares position by position, so the same filters in another order are unequal. An entry that
// does not resolve on either side also makes the lists unequal.
bool16 TBDSVFilterList::Compare(const ITBDSVFilterList* other) const
{
    if (!other || other->Length() != Length()) return kFalse;
    for (int32 i = 0; i < Length(); ++i) {
        InterfacePtr<ITBDSVFilter> mine(QueryNth(i));
        InterfacePtr<ITBDSVFilter> theirs(other->QueryNth(i));
        if (!mine || !theirs || !mine->Compare(theirs)) return kFalse;
    }
    return kTrue;
}

// Places the filter before the first one whose name sorts after its own. Inserting B into A, C
// passes A and stops at C, giving position 1; an equal name goes after those present. The result
// is sorted only if the list was sorted before, which Append does not ensure.
void TBDSVFilterList::Insert(UID filter)
{
    InterfacePtr<ITBDSVFilter> inserted(GetDataBase(), filter, IID_ITBDSVFILTER);
    const PMString name = inserted ? inserted->GetName() : PMString();
    int32 at = 0;
    for (; at < fUIDs.Length(); ++at) {
        InterfacePtr<ITBDSVFilter> present(QueryNth(at));
        if (present && name < present->GetName()) break;
    }
    PreDirty();
    fUIDs.Insert(fUIDs.begin() + at, filter);
}

void TBDSVFilterList::Append(UID filter)
{
    PreDirty();
    fUIDs.Append(filter);
}

void TBDSVFilterList::Remove(UID filter)
{
    // A UID that is not listed returns before PreDirty, so the list is not marked as changed.
    auto found = std::find(fUIDs.begin(), fUIDs.end(), filter);
    if (found == fUIDs.end()) return;
    PreDirty();
    fUIDs.erase(found);
}

// Stores the count and then the UIDs, not the filters' contents, which the filter objects save for
// themselves.
void TBDSVFilterList::ReadWrite(IPMStream* stream, ImplementationID)
{
    int32 count = fUIDs.Length();
    stream->XferInt32(count);
    if (!stream->IsReading()) {
        for (UID& uid : fUIDs) stream->XferReference(uid);
        return;
    }
    fUIDs.clear();
    // The count is not trusted: a damaged stream ends the loop when it runs dry.
    for (int32 i = 0; i < count && stream->GetStreamState() == IPMStream::kStreamStateGood; ++i) {
        UID uid = kInvalidUID;
        stream->XferReference(uid);
        // Tested again after the transfer, so a UID from a failed read is not added. With a count
        // of 4 and a failure on the third, the list holds 2.
        if (stream->GetStreamState() != IPMStream::kStreamStateGood) break;
        fUIDs.Append(uid);
    }
}

void TBDSVFilterList::ReadWriteXML(ITBXMLClassMapper* mapper)
{
    if (!mapper || !mapper->GetNode()) return;
    if (mapper->IsWriting()) {
        mapper->GetNode()->RemoveAllChildren();
        for (int32 i = 0; i < fUIDs.Length(); ++i) {
            TBRefCountedPtr<ITBXMLClassMapper> element(mapper->CreateChildNodeMapper(Untranslatable("filter")), kFalse);
            // A filter that does not resolve leaves its element empty, keeping the positions.
            InterfacePtr<ITBDSVFilter> filter(QueryNth(i));
            if (filter && element) filter->ReadWriteXML(element.get());
        }
        return;
    }
    if (!mapper->IsReading()) return;
    // XML replaces the contents instead of merging, so the old filters are deleted before new ones
    // are made.
    ReplaceAllDeletingOld();
    TBRefCountedList<ITBXMLClassMapper> elements;
    ReadFilterElements(mapper, elements);
    IDataBase* db = GetDataBase();
    const int32 count = std::min(elements.Length(), kMaxFilters);
    // New filters need a database to live in; a list that is not stored in one ends up empty here.
    for (int32 i = 0; i < count && db && ::GetUID(this) != kInvalidUID; ++i) {
        const UID uid = db->NewUID(kTBDSVFilterBoss);
        InterfacePtr<ITBDSVFilter> filter(db, uid, IID_ITBDSVFILTER);
        if (!filter) continue;
        // Appended rather than inserted by name: this keeps the order of the elements, and the new
        // filter's name has not been read yet.
        Append(uid);
        filter->ReadWriteXML(elements.GetAt(static_cast<uint32>(i)));
    }
}

void TBDSVFilterList::Clone(const ITBDSVFilterList* other)
{
    IDataBase* db = GetDataBase();
    // These checks precede the deletion below. Cloning the list from itself would otherwise delete
    // its own source, and without a database the old filters would be lost with nothing to replace
    // them.
    if (!other || other == this || !db || ::GetUID(this) == kInvalidUID) return;
    ReplaceAllDeletingOld();
    const int32 count = std::min(other->Length(), kMaxFilters);
    for (int32 i = 0; i < count; ++i) {
        InterfacePtr<ITBDSVFilter> source(other->QueryNth(i));
        // Sources that do not resolve are skipped, so the copy can be shorter than the original.
        // Those that do are copied into new objects, so the two lists share no filters.
        if (!source) continue;
        const UID uid = db->NewUID(kTBDSVFilterBoss);
        InterfacePtr<ITBDSVFilter> filter(db, uid, IID_ITBDSVFILTER);
        if (!filter) continue;
        Append(uid);
        filter->Clone(source);
    }
}

// Matches filters by name, not position, so elements may stand in a different order from the list.
// The mapper must be reading, as the stored filters are loaded from it.
bool16 TBDSVFilterList::Compare(ITBXMLClassMapper* mapper) const
{
    if (!mapper || !mapper->GetNode() || !mapper->IsReading()) return kFalse;
    TBRefCountedList<ITBXMLClassMapper> elements;
    ReadFilterElements(mapper, elements);
    if (elements.Length() != fUIDs.Length()) return kFalse;
    for (int32 i = 0; i < elements.Length(); ++i) {
        ITBXMLClassMapper* element = elements.GetAt(static_cast<uint32>(i));
        PMString name;
        // The name is read ahead of the rest to find the counterpart, using the attribute under
        // which the filter writes it.
        element->ReadWriteAttribute(element->Normalize("fName"), name, kTrue, kFalse);
        InterfacePtr<ITBDSVFilter> present(QueryByName(name));
        // Read into an object of no database, so the comparison leaves nothing behind.
        InterfacePtr<ITBDSVFilter> stored(static_cast<ITBDSVFilter*>(CreateObject(kTBDSVFilterBoss, IID_ITBDSVFILTER)));
        if (!present || !stored) return kFalse;
        stored->ReadWriteXML(element);
        // The lookup ignores case but this comparison does not, so a stored red against a present
        // Red makes the result kFalse.
        if (!stored->Compare(present)) return kFalse;
    }
    return kTrue;
}
