#include "TBDSVFilterList.h"

#include "ITBDSVFilter.h"
#include "TBID.h"
#include "base/IPMStream.h"
#include "database/IDataBase.h"
#include "objectmodel/Boss.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"

#include <algorithm>

REGISTER_PERSISTENT_IMPLEMENTATION(TBDSVFilterList, kTBDSVFilterListImpl)

TBDSVFilterList::TBDSVFilterList(IPMUnknown* boss) : CPMUnknown<ITBDSVFilterList>(boss) {}

IDataBase* TBDSVFilterList::GetDataBase() const
{
    return ::GetUIDRef(this).GetDataBase();
}

UID TBDSVFilterList::GetNthUID(int32 index) const
{
    return (index >= 0 && index < fUIDs.Length()) ? fUIDs[index] : kInvalidUID;
}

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
        if (filter && filter->GetName().IsEqual(name, false)) return filter.forget();
    }
    return nullptr;
}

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
    auto found = std::find(fUIDs.begin(), fUIDs.end(), filter);
    if (found == fUIDs.end()) return;
    PreDirty();
    fUIDs.erase(found);
}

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
        if (stream->GetStreamState() != IPMStream::kStreamStateGood) break;
        fUIDs.Append(uid);
    }
}
