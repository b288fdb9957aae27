#pragma once
// UIDs name persistent objects inside one database; UIDRef adds the database.

#include "base/BaseTypes.h"
#include "base/K2Vector.h"
#include "base/SmallObjectAllocator.h"

#include <functional>

class IDataBase;

class UID {
public:
    constexpr UID() = default;
    constexpr explicit UID(uint32 value) : fValue(value) {}
    constexpr uint32 Get() const { return fValue; }
    constexpr bool operator==(const UID&) const = default;
    constexpr auto operator<=>(const UID&) const = default;
    constexpr bool IsValid() const { return fValue != 0; }

private:
    uint32 fValue = 0;
};

constexpr UID kInvalidUID{0};

template <>
struct std::hash<UID> {
    size_t operator()(const UID& u) const noexcept { return std::hash<uint32>()(u.Get()); }
};

class UIDRef {
public:
    UIDRef() = default;
    UIDRef(IDataBase* db, UID uid) : fDataBase(db), fUID(uid) {}

    IDataBase* GetDataBase() const { return fDataBase; }
    UID GetUID() const { return fUID; }
    bool operator==(const UIDRef&) const = default;
    bool operator<(const UIDRef& o) const
    {
        return fDataBase != o.fDataBase ? std::less<IDataBase*>()(fDataBase, o.fDataBase) : fUID < o.fUID;
    }
    bool ExistsInDB() const;  // defined by host/database

    static const UIDRef gNull;

private:
    IDataBase* fDataBase = nullptr;
    UID fUID = kInvalidUID;
};

// UIDs of one database; the database is the one of its first item.
class UIDList {
public:
    UIDList() = default;
    explicit UIDList(IDataBase* db) : fDataBase(db) {}
    explicit UIDList(const UIDRef& ref) : fDataBase(ref.GetDataBase()) { fUIDs.push_back(ref.GetUID()); }

    IDataBase* GetDataBase() const { return fDataBase; }
    int32 Length() const { return static_cast<int32>(fUIDs.size()); }
    bool IsEmpty() const { return fUIDs.empty(); }
    UID operator[](int32 i) const { return fUIDs[i]; }
    UID At(int32 i) const { return fUIDs[i]; }
    UIDRef GetRef(int32 i) const { return UIDRef(fDataBase, fUIDs[i]); }
    void Append(UID uid) { fUIDs.push_back(uid); }
    void Append(const UIDRef& ref)
    {
        if (!fDataBase) fDataBase = ref.GetDataBase();
        fUIDs.push_back(ref.GetUID());
    }
    void Remove(int32 i) { fUIDs.erase(fUIDs.begin() + i); }
    void Clear() { fUIDs.clear(); }
    int32 Location(UID uid) const { return fUIDs.Location(uid); }
    bool operator==(const UIDList&) const = default;

private:
    IDataBase* fDataBase = nullptr;
    // A command keeps its list while its undo step lives: pooled, so that a dropped step's
    // lists serve the next step's.
    K2Vector<UID, SmallObjectAllocator<UID>> fUIDs;
};
