#pragma once
// An attribute whose in-memory state is more than its stored form. When the host copies
// such an attribute (runs split, ranges re-applied, text copied) it makes the copy from
// the stored form and then lets the copy take the rest of the state from the original.

#include "objectmodel/IPMUnknown.h"
#include "text/TextIDs.h"

class IAttrStateCopy : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IATTRSTATECOPY;

    // `source` is an attribute of the same class; this one was made from its stored form.
    virtual void CopyStateFrom(const IPMUnknown* source) = 0;
};
