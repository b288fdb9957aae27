#pragma once
// Holds one reference of a reference-counted object for the length of a scope. Built with
// addRef kTrue it takes a reference of its own (the first owner of a new object does
// this); with kFalse it adopts one the caller already holds (a Query... result).

#include "base/BaseTypes.h"

template <class T>
class TBRefCountedPtr {
public:
    TBRefCountedPtr(T* object, bool16 addRef) : fObject(object)
    {
        if (fObject && addRef) fObject->AddRef();
    }
    ~TBRefCountedPtr()
    {
        if (fObject) fObject->Release();
    }

    // One scope, one reference: a copy would release it twice.
    TBRefCountedPtr(const TBRefCountedPtr&) = delete;
    TBRefCountedPtr& operator=(const TBRefCountedPtr&) = delete;

    // Borrowed: the count is not touched.
    T* get() const { return fObject; }
    T* operator->() const { return fObject; }
    T& operator*() const { return *fObject; }
    explicit operator bool() const { return fObject != nullptr; }

private:
    T* fObject;
};
