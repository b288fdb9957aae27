#pragma once
// The stateless service over product/group wrapper trees, on the utility boss, and the maker
// of the flat node whose field look-ups a caller answers. Only what the subsystems built so
// far call is declared.

#include "TBID.h"
#include "base/PMString.h"
#include "objectmodel/IPMUnknown.h"

class ITBProductGroupWrapper;
class ITBWrapperFieldSource;

class ITBProductGroupWrapperUtils : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITBPRODUCTGROUPWRAPPERUTILS;

    // The record level that really holds the named field: the wrapper itself when it is a
    // record whose record has the field (not a placeholder), else the first such level below
    // it depth first; null when none does. No reference is added.
    virtual ITBProductGroupWrapper* FindWrapperContaintingRealField(ITBProductGroupWrapper* wrapper,
                                                                    const PMString& fieldName) const = 0;
    // A new flat, childless record node whose field look-ups `source` answers, with a
    // reference count of 0 like the class factory's nodes. The node takes the source over
    // and deletes it with itself (also when it cannot be made); nil for a nil source.
    virtual ITBProductGroupWrapper* NewFieldSourceWrapper(ITBWrapperFieldSource* source) const = 0;
};
