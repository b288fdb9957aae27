#pragma once
// The stateless service over product/group wrapper trees, on the utility boss. Only what the
// subsystems built so far call is declared.

#include "TBID.h"
#include "base/PMString.h"
#include "objectmodel/IPMUnknown.h"

class ITBProductGroupWrapper;

class ITBProductGroupWrapperUtils : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITBPRODUCTGROUPWRAPPERUTILS;

    // The record level that really holds the named field: the wrapper itself when it is a
    // record whose record has the field (not a placeholder), else the first such level below
    // it depth first; null when none does. No reference is added.
    virtual ITBProductGroupWrapper* FindWrapperContaintingRealField(ITBProductGroupWrapper* wrapper,
                                                                    const PMString& fieldName) const = 0;
};
