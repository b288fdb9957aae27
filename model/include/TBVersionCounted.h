#pragma once
// The count the versions model's own records keep: a new object starts at 0 and is freed
// when its last reference goes. Both plug-ins see it, so a list of containers or actions
// handed to the user interface holds them the same way the model does.

#include "base/BaseTypes.h"

class TBVersionCounted {
public:
    TBVersionCounted() = default;
    TBVersionCounted(const TBVersionCounted&) = delete;
    TBVersionCounted& operator=(const TBVersionCounted&) = delete;
    virtual ~TBVersionCounted() = default;

    void AddRef() const { ++fRefCount; }
    void Release() const
    {
        if (--fRefCount == 0) delete this;
    }
    int32 RefCount() const { return fRefCount; }

private:
    mutable int32 fRefCount = 0;
};
