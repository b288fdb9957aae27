#pragma once
// Scoped access to one utility of the utility boss: Utils<ITBUtils>()->Foo(). Holds one
// reference for its lifetime; test it before use where the utility may be absent.

#include "objectmodel/InterfacePtr.h"
#include "objectmodel/UtilsBoss.h"

template <class I>
class Utils {
public:
    Utils() : Utils(I::kDefaultIID) {}
    explicit Utils(PMIID iid) : fUtils(static_cast<I*>(UtilsBoss::QueryUtils(iid))) {}

    I* operator->() const { return fUtils.get(); }
    I* get() const { return fUtils.get(); }
    explicit operator bool() const { return fUtils.get() != nullptr; }

private:
    InterfacePtr<I> fUtils;
};
