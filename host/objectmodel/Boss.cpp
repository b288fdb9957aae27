#include "objectmodel/Boss.h"

#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/JournalEdit.h"
#include "objectmodel/ObjectModel.h"

#include <algorithm>
#include <atomic>
#include <typeinfo>

namespace {

std::atomic<int64> gLiveBossCount{0};

}  // namespace

BossClassLayout::BossClassLayout(std::vector<InterfaceImplPair> interfaces) : fInterfaces(std::move(interfaces))
{
    fSlotsByIID.reserve(fInterfaces.size());
    for (size_t i = 0; i < fInterfaces.size(); ++i) fSlotsByIID.emplace_back(fInterfaces[i].fIID, static_cast<int32>(i));
    std::sort(fSlotsByIID.begin(), fSlotsByIID.end());
}

Boss::Boss(ClassID cls) : fClass(cls), fLayout(ObjectModel::Get().GetClassLayout(cls))
{
    // Implementations may query their siblings while they are built; the provisional
    // reference keeps such a query from destroying the half-built boss.
    fRefCount = 1;
    const std::vector<InterfaceImplPair>& pairs = fLayout->fInterfaces;
    fSlots.reserve(pairs.size());
    try {
        for (size_t i = 0; i < pairs.size(); ++i) {
            const InterfaceImplPair& pair = pairs[i];
            Slot slot{pair.fIID, pair.fImpl, fLayout->fFactories[i], nullptr};
            if (slot.fFactory && slot.fFactory->fCreate) slot.fObject = slot.fFactory->fCreate(this);
            fSlots.push_back(slot);
        }
    } catch (...) {
        fDying = true;
        DestroyImplementations();
        throw;
    }
    fRefCount = 0;
    ++gLiveBossCount;
}

Boss::~Boss()
{
    DestroyImplementations();
    --gLiveBossCount;
}

int64 Boss::CountLive()
{
    return gLiveBossCount.load();
}

void Boss::DestroyImplementations()
{
    for (auto slot = fSlots.rbegin(); slot != fSlots.rend(); ++slot) {
        if (slot->fObject && slot->fFactory && slot->fFactory->fDestroy) slot->fFactory->fDestroy(slot->fObject);
        slot->fObject = nullptr;
    }
}

IPMUnknown* Boss::QueryInterface(PMIID iid) const
{
    if (iid == IID_IBOSS) {
        AddRef();
        return const_cast<Boss*>(this);
    }
    const auto& index = fLayout->fSlotsByIID;
    auto entry = std::lower_bound(index.begin(), index.end(), iid,
                                  [](const std::pair<PMIID, int32>& e, PMIID id) { return e.first < id; });
    for (; entry != index.end() && entry->first == iid; ++entry) {
        // While the boss is built, the implementations after the one being made are not
        // there yet: a sibling's query finds nothing rather than a slot not yet filled.
        if (static_cast<size_t>(entry->second) >= fSlots.size()) continue;
        IPMUnknown* object = fSlots[static_cast<size_t>(entry->second)].fObject;
        if (!object) continue;
        AddRef();
        return object;
    }
    return nullptr;
}

void Boss::AddRef() const
{
    ++fRefCount;
}

void Boss::Release() const
{
    // Implementations may take and drop references while they are destroyed.
    if (--fRefCount > 0 || fDying) return;
    fDying = true;
    delete this;
}

int32 Boss::FindSlot(const IPMUnknown* implementation) const
{
    for (size_t i = 0; i < fSlots.size(); ++i)
        if (implementation && fSlots[i].fObject == implementation) return static_cast<int32>(i);
    return -1;
}

int32 Boss::FindSlot(ImplementationID impl) const
{
    for (size_t i = 0; i < fSlots.size(); ++i)
        if (fSlots[i].fImpl == impl) return static_cast<int32>(i);
    return -1;
}

void Boss::SetHome(IBossHome* home, IDataBase* db, UID uid)
{
    fHome = home;
    fDataBase = db;
    fUID = uid;
}

Boss* GetBoss(const IPMUnknown* object)
{
    if (!object) return nullptr;
    // Most callers hold an implementation object, which a cast never finds as a boss; the
    // boss answers for itself as well. Boss is final, so its exact type is the only test.
    IPMUnknown* answer = object->QueryInterface(IID_IBOSS);
    if (!answer) return nullptr;
    if (typeid(*answer) != typeid(Boss)) {
        answer->Release();
        return nullptr;
    }
    auto* boss = static_cast<Boss*>(answer);
    // Give back the query's reference without the end-of-life check: the caller's own
    // reference (or the boss's provisional one while it is being built) keeps it alive.
    --boss->fRefCount;
    return boss;
}

ClassID GetClass(const IPMUnknown* object)
{
    const Boss* boss = GetBoss(object);
    return boss ? boss->GetClass() : kInvalidClass;
}

IDataBase* GetDataBase(const IPMUnknown* object)
{
    const Boss* boss = GetBoss(object);
    return boss ? boss->GetDataBase() : nullptr;
}

UID GetUID(const IPMUnknown* object)
{
    const Boss* boss = GetBoss(object);
    return boss ? boss->GetUID() : kInvalidUID;
}

UIDRef GetUIDRef(const IPMUnknown* object)
{
    const Boss* boss = GetBoss(object);
    return boss ? UIDRef(boss->GetDataBase(), boss->GetUID()) : UIDRef::gNull;
}

void PreDirtyImplementation(IPMUnknown* object, const IPMUnknown* implementation, std::unique_ptr<JournalEdit> edit)
{
    Boss* boss = GetBoss(object);
    if (!boss || !boss->GetHome()) return;
    const int32 slot = boss->FindSlot(implementation);
    if (slot >= 0) boss->GetHome()->PreDirty(boss, slot, std::move(edit));
}
