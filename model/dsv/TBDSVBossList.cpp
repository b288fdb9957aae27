#include "TBDSVBossList.h"

#include "ITBDSVFilterList.h"
#include "TBDSVFilterList.h"
#include "TBID.h"
#include "base/IPMStream.h"
#include "database/IDataBase.h"
#include "objectmodel/Boss.h"
#include "objectmodel/IStringData.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"

namespace {

constexpr int16 kFormatVersion = 1;

}  // namespace

TBDSVBossList::TBDSVBossList(IPMUnknown* boss) : CPMUnknown<ITBDSVBossList>(boss) {}

IDataBase* TBDSVBossList::GetDataBase() const { return ::GetDataBase(this); }

void TBDSVBossList::Append(const UID& uid)
{
    if (uid == kInvalidUID) return;
    PreDirty();
    // The boss has its database only once it is made, after this implementation.
    if (!fList.GetDataBase()) {
        UIDList list(GetDataBase());
        for (int32 i = 0; i < fList.Length(); ++i) list.Append(fList[i]);
        fList = list;
    }
    fList.Append(uid);
}

void TBDSVBossList::Delete(const UID& uid)
{
    if (uid == kInvalidUID) return;
    const int32 at = fList.Location(uid);
    if (at < 0) return;
    PreDirty();
    fList.Remove(at);
    IDataBase* db = GetDataBase();
    if (!db) return;
    // The view's named filters are objects of their own: they go with it.
    K2Vector<UID> filters;
    if (InterfacePtr<ITBDSVFilterList> list(UIDRef(db, uid), IID_ITBDSVFILTERLIST); list)
        for (int32 i = 0; i < list->Length(); ++i) filters.push_back(list->GetNthUID(i));
    TBDSVFilterList::DeleteFilterObjects(db, filters);
    db->DeleteUID(uid);
}

void TBDSVBossList::Delete(const UIDList& list)
{
    for (int32 i = 0; i < list.Length(); ++i) Delete(list[i]);
}

UIDRef TBDSVBossList::GetByName(const PMString& given) const
{
    PMString name(given);
    name.SetTranslatable(kFalse);
    for (int32 i = 0; i < fList.Length(); ++i) {
        InterfacePtr<IStringData> viewName(GetByIndex(i), IID_ISTRINGDATA);
        if (viewName && viewName->Get() == name) return GetByIndex(i);
    }
    return UIDRef();
}

void TBDSVBossList::ReadWrite(IPMStream* stream, ImplementationID)
{
    int16 version = kFormatVersion;
    stream->XferInt16(version);
    int32 count = fList.Length();
    stream->XferInt32(count);
    if (stream->IsReading()) {
        fList = UIDList(GetDataBase());
        // A count the stream cannot hold ends at the stream's end, not in a huge reservation.
        for (int32 i = 0; i < count && stream->GetStreamState() == IPMStream::kStreamStateGood; ++i) {
            UID uid = kInvalidUID;
            stream->XferReference(uid);
            if (stream->GetStreamState() == IPMStream::kStreamStateGood) fList.Append(uid);
        }
        return;
    }
    for (int32 i = 0; i < fList.Length(); ++i) {
        UID uid = fList[i];
        stream->XferReference(uid);
    }
}

REGISTER_PERSISTENT_IMPLEMENTATION(TBDSVBossList, kTBDSVBossListImpl)
