#pragma once
// Scope holder of one reference to a host interface. Built from a Query result it
// adopts the reference; built from an object and an interface ID it queries.

#include "objectmodel/IPMUnknown.h"
#include "base/UID.h"

#include <type_traits>
#include <utility>

// Instantiates the object `uid` of `db` and answers its interface `iid` (one reference)
// or null; provided by the database module.
IPMUnknown* InstantiateInterface(IDataBase* db, UID uid, PMIID iid);

template <class I>
class InterfacePtr {
public:
    InterfacePtr() = default;
    // Adopts one reference already held (the result of a Query... call).
    explicit InterfacePtr(I* adopted) : fPtr(adopted) {}
    InterfacePtr(const IPMUnknown* object, PMIID iid)
        : fPtr(object ? static_cast<I*>(object->QueryInterface(iid)) : nullptr)
    {
    }
    template <class J, class = std::enable_if_t<!std::is_same_v<J, I> && std::is_base_of_v<IPMUnknown, J>>>
    explicit InterfacePtr(const J* object) : InterfacePtr(object, I::kDefaultIID)
    {
    }
    InterfacePtr(const UIDRef& ref, PMIID iid)
        : fPtr(ref.GetDataBase() ? static_cast<I*>(InstantiateInterface(ref.GetDataBase(), ref.GetUID(), iid)) : nullptr)
    {
    }
    InterfacePtr(IDataBase* db, UID uid, PMIID iid) : InterfacePtr(UIDRef(db, uid), iid) {}
    // A holder of another interface would be adopted through its raw pointer, releasing the
    // same reference twice: query it with an interface ID instead.
    template <class J, class = std::enable_if_t<!std::is_same_v<J, I>>>
    InterfacePtr(const InterfacePtr<J>& other) = delete;

    InterfacePtr(const InterfacePtr& other) : fPtr(other.fPtr)
    {
        if (fPtr) fPtr->AddRef();
    }
    InterfacePtr(InterfacePtr&& other) noexcept : fPtr(std::exchange(other.fPtr, nullptr)) {}
    InterfacePtr& operator=(InterfacePtr other) noexcept
    {
        std::swap(fPtr, other.fPtr);
        return *this;
    }
    ~InterfacePtr()
    {
        if (fPtr) fPtr->Release();
    }

    I* get() const { return fPtr; }
    I* operator->() const { return fPtr; }
    I& operator*() const { return *fPtr; }
    operator I*() const { return fPtr; }  // NOLINT: host code passes holders where pointers go
    explicit operator bool() const { return fPtr != nullptr; }

    // Drops the held reference and adopts `adopted`.
    void reset(I* adopted = nullptr)
    {
        if (fPtr) fPtr->Release();
        fPtr = adopted;
    }
    // Gives up the reference without releasing it.
    [[nodiscard]] I* forget() { return std::exchange(fPtr, nullptr); }

private:
    I* fPtr = nullptr;
};
