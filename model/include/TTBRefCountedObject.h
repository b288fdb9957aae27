#pragma once
// The counting half of every concrete class of the reference-counted family: derive
// TBField from TTBRefCountedObject<ITBField>, and small objects that need nothing but
// counting from TTBRefCountedObject<> itself.
//
// A new object starts at 0 and is not destroyed until someone takes and drops a
// reference. The count is a plain integer: objects stay on the main thread.

#include "ITBRefCountedObject.h"

#include <type_traits>

template <class T = ITBRefCountedObject>
class TTBRefCountedObject : public T {
    static_assert(std::is_base_of_v<ITBRefCountedObject, T>, "T must belong to the reference-counted family");

public:
    TTBRefCountedObject() = default;
    // A copy is a new object: it starts without references, whatever the original had.
    TTBRefCountedObject(const TTBRefCountedObject& other) : T(other) {}
    // Assigning the contents of another object leaves this object's owners as they were.
    TTBRefCountedObject& operator=(const TTBRefCountedObject& other)
    {
        T::operator=(other);
        return *this;
    }

    ITBRefCountedObject* AddRef() override
    {
        ++fRefCount;
        return this;
    }

    void Release() override
    {
        if (--fRefCount == 0) delete this;
    }

    int32 GetRefCount() const override { return fRefCount; }

private:
    int32 fRefCount = 0;
};
