#pragma once
// The value of an attribute that is a list of UIDs (the conditions of a range), in the
// order they were applied.

#include "base/UID.h"
#include "objectmodel/IPMUnknown.h"
#include "text/ConditionIDs.h"

#include <vector>

class ITextAttrUIDList : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITEXTATTRUIDLIST;

    virtual const std::vector<UID>& Get() const = 0;
    virtual void Set(const std::vector<UID>& uids) = 0;
};
