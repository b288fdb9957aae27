#pragma once
// A boss: one object made of implementations, one per interface ID, sharing one
// reference count. Bosses are built by the object model from class declarations;
// persistent ones belong to a database, which keeps them alive while they exist.

#include "objectmodel/IPMUnknown.h"
#include "objectmodel/Resources.h"
#include "base/SmallObjectAllocator.h"
#include "base/UID.h"

#include <memory>
#include <utility>
#include <vector>

class JournalEdit;
struct InterfaceFactory;
class Boss;

// What every boss of one class is built from: its interfaces in slot order, and which
// slots answer each interface ID. The object model builds it once per class, so that a
// query costs one look-up however many interfaces the class has.
struct BossClassLayout {
    std::vector<InterfaceImplPair> fInterfaces;
    // The factory of each interface's implementation (nil where none is registered), found
    // once per class rather than per boss made.
    std::vector<const InterfaceFactory*> fFactories;
    // (interface, slot), ordered by interface then slot; a class naming an interface twice
    // answers with the first of its slots that has an implementation object.
    std::vector<std::pair<PMIID, int32>> fSlotsByIID;

    explicit BossClassLayout(std::vector<InterfaceImplPair> interfaces);
};

// The owner of persistent bosses (a database) hears of PreDirty, with the edit that takes
// the change back when the implementation journals edits (else null); it holds one
// reference to each of its bosses while the object exists.
class IBossHome {
public:
    virtual ~IBossHome() = default;
    virtual void PreDirty(Boss* boss, int32 slot, std::unique_ptr<JournalEdit> edit) = 0;
};

class Boss final : public IPMUnknown {
public:
    struct Slot {
        PMIID fIID;
        ImplementationID fImpl;
        const InterfaceFactory* fFactory = nullptr;
        IPMUnknown* fObject = nullptr;
    };
    using Slots = std::vector<Slot, SmallObjectAllocator<Slot>>;

    // Builds every implementation of `cls`; the new boss has no reference yet. When an
    // implementation's constructor throws, those already built are destroyed and the
    // exception goes on to the caller (who answers the failure as null).
    explicit Boss(ClassID cls);

    static void* operator new(size_t size) { return SmallObjectPool::Allocate(size); }
    static void operator delete(void* memory, size_t size) noexcept { SmallObjectPool::Free(memory, size); }

    IPMUnknown* QueryInterface(PMIID iid) const override;
    void AddRef() const override;
    void Release() const override;

    ClassID GetClass() const { return fClass; }
    // Bosses built and not yet destroyed, in the whole process: leak checks compare it.
    static int64 CountLive();
    int32 GetRefCount() const { return fRefCount; }
    const Slots& GetSlots() const { return fSlots; }
    // Slot of an implementation object, or -1.
    int32 FindSlot(const IPMUnknown* implementation) const;
    int32 FindSlot(ImplementationID impl) const;

    // Persistent bosses: their database and UID.
    void SetHome(IBossHome* home, IDataBase* db, UID uid);
    IBossHome* GetHome() const { return fHome; }
    IDataBase* GetDataBase() const { return fDataBase; }
    UID GetUID() const { return fUID; }

private:
    friend Boss* GetBoss(const IPMUnknown* object);
    ~Boss() override;
    void DestroyImplementations();

    ClassID fClass;
    std::shared_ptr<const BossClassLayout> fLayout;
    Slots fSlots;
    mutable int32 fRefCount = 0;
    mutable bool fDying = false;
    IBossHome* fHome = nullptr;
    IDataBase* fDataBase = nullptr;
    UID fUID = kInvalidUID;
};

// The boss behind any interface pointer (no reference added), or null.
Boss* GetBoss(const IPMUnknown* object);
ClassID GetClass(const IPMUnknown* object);
IDataBase* GetDataBase(const IPMUnknown* object);
UID GetUID(const IPMUnknown* object);
UIDRef GetUIDRef(const IPMUnknown* object);
