#include "PageMasterIndex.h"

#include "layout/IHierarchy.h"
#include "layout/IMasterOverrideList.h"
#include "layout/IMasterPage.h"
#include "layout/IMasterSpreadList.h"
#include "layout/ISpread.h"
#include "layout/ISpreadList.h"
#include "layout/LayoutIDs.h"

#include "database/IDataBase.h"
#include "objectmodel/InterfacePtr.h"

#include <map>
#include <set>
#include <unordered_map>

namespace {

// What each page of one database last said, brought up to date from the journal of recent
// changes: deleting a spread, as a scratch spread is after every rule placed, asks only the
// pages changed since, not every page of a long document. Every page of the database is kept,
// listed in a spread or not, since undo puts a spread back in its list without changing its
// pages; each answer is checked against the page as it stands, so that a page kept from
// another database at the same address, or deleted since, answers nothing.
class KeptMasterUse {
public:
    void Update(IDataBase* db)
    {
        std::vector<UIDRef> changed;
        if (db != fDataBase || !DataBaseChanges::ChangedSince(fSyncedAt, changed)) return Rebuild(db);
        for (const UIDRef& object : changed) {
            if (object.GetDataBase() != db) continue;
            if (!object.GetUID().IsValid()) return Rebuild(db);
            Refresh(object.GetUID());
        }
        fSyncedAt = DataBaseChanges::Count();
    }

    const std::set<UID>& WithOverrides() const { return fWithOverrides; }
    const std::set<UID>& BasedOn(UID masterSpread) const
    {
        static const std::set<UID> none;
        const auto found = fBasedOn.find(masterSpread);
        return found == fBasedOn.end() ? none : found->second;
    }

private:
    void Rebuild(IDataBase* db)
    {
        fDataBase = db;
        fWithOverrides.clear();
        fBasedOn.clear();
        fMasterOf.clear();
        for (UID uid : db->GetUIDs()) Refresh(uid);
        fSyncedAt = DataBaseChanges::Count();
    }

    void Refresh(UID uid)
    {
        fWithOverrides.erase(uid);
        if (const auto was = fMasterOf.find(uid.Get()); was != fMasterOf.end()) {
            const auto bucket = fBasedOn.find(was->second);
            if (bucket != fBasedOn.end() && bucket->second.erase(uid) && bucket->second.empty()) fBasedOn.erase(bucket);
            fMasterOf.erase(was);
        }
        if (!fDataBase->IsValidUID(uid) || fDataBase->GetClass(uid) != kPageBoss) return;
        InterfacePtr<IMasterOverrideList> overrides(fDataBase, uid, IID_IMASTEROVERRIDELIST);
        if (overrides && overrides->GetOverrideCount() > 0) fWithOverrides.insert(uid);
        InterfacePtr<IMasterPage> master(fDataBase, uid, IID_IMASTERPAGE);
        const UID masterSpread = master ? master->GetMasterSpreadUID() : kInvalidUID;
        if (!masterSpread.IsValid()) return;
        fBasedOn[masterSpread].insert(uid);
        fMasterOf.emplace(uid.Get(), masterSpread);
    }

    IDataBase* fDataBase = nullptr;
    uint64 fSyncedAt = 0;
    std::set<UID> fWithOverrides;
    std::map<UID, std::set<UID>> fBasedOn;
    std::unordered_map<uint32, UID> fMasterOf;
};

KeptMasterUse& KeptMasterUseFor(IDataBase* db)
{
    static KeptMasterUse kept;
    kept.Update(db);
    return kept;
}

// Where the whole-document walk finds pages: listed by a spread of the spread list or the
// master spread list.
bool IsListedPage(IDataBase* db, UID page)
{
    InterfacePtr<IHierarchy> hierarchy(db, page, IID_IHIERARCHY);
    const UID spread = hierarchy ? hierarchy->GetSpreadUID() : kInvalidUID;
    InterfacePtr<ISpread> spreadData(db, spread, IID_ISPREAD);
    if (!spreadData || spreadData->GetPageIndex(page) < 0) return false;
    InterfacePtr<ISpreadList> spreads(db, db->GetRootUID(), IID_ISPREADLIST);
    if (spreads && spreads->GetSpreadIndex(spread) >= 0) return true;
    InterfacePtr<IMasterSpreadList> masters(db, db->GetRootUID(), IID_IMASTERSPREADLIST);
    return masters && masters->GetMasterSpreadIndex(spread) >= 0;
}

}  // namespace

namespace PageMasterIndex {

std::vector<UID> GetPagesWithOverrides(IDataBase* db)
{
    std::vector<UID> pages;
    if (!db) return pages;
    for (UID page : KeptMasterUseFor(db).WithOverrides()) {
        InterfacePtr<IMasterOverrideList> overrides(db, page, IID_IMASTEROVERRIDELIST);
        if (overrides && overrides->GetOverrideCount() > 0 && IsListedPage(db, page)) pages.push_back(page);
    }
    return pages;
}

std::vector<UID> GetPagesBasedOn(IDataBase* db, UID masterSpread)
{
    std::vector<UID> pages;
    if (!db || !masterSpread.IsValid()) return pages;
    for (UID page : KeptMasterUseFor(db).BasedOn(masterSpread)) {
        InterfacePtr<IMasterPage> master(db, page, IID_IMASTERPAGE);
        if (master && master->GetMasterSpreadUID() == masterSpread && IsListedPage(db, page)) pages.push_back(page);
    }
    return pages;
}

}  // namespace PageMasterIndex
