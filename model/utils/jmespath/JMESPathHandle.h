#pragma once
// A search result that either borrows a value living elsewhere (in the document, in the
// syntax tree, or in the value being searched) or owns one made during the search, so
// that picking a member out of a large document copies nothing until the final result.

#include "JMESPath.h"

#include <utility>

class JMESPathHandle {
public:
    JMESPathHandle() : fBorrowed(&Null()) {}

    static JMESPathHandle Borrow(const JMESPathValue& value)
    {
        JMESPathHandle handle;
        handle.fBorrowed = &value;
        return handle;
    }

    static JMESPathHandle Own(JMESPathValue value)
    {
        JMESPathHandle handle;
        handle.fBorrowed = nullptr;
        handle.fOwned = std::move(value);
        return handle;
    }

    const JMESPathValue& Get() const { return fBorrowed ? *fBorrowed : fOwned; }
    bool IsOwned() const { return fBorrowed == nullptr; }

    // The value itself: copied when borrowed, moved out when owned.
    JMESPathValue Take() { return fBorrowed ? *fBorrowed : std::move(fOwned); }

    static const JMESPathValue& Null()
    {
        static const JMESPathValue kNull;
        return kNull;
    }

private:
    const JMESPathValue* fBorrowed;
    JMESPathValue fOwned;
};
