#pragma once
// A document's text conditions in the order they were made, on its workspace
// (kDocWorkspaceBoss). Names are compared exactly.

#include "base/PMString.h"
#include "base/UID.h"
#include "objectmodel/IPMUnknown.h"
#include "text/ConditionIDs.h"

class IConditionList : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ICONDITIONLIST;

    virtual int32 GetConditionCount() const = 0;
    virtual UID GetNthCondition(int32 n) const = 0;
    // kInvalidUID when there is none of that name.
    virtual UID FindByName(const PMString& name) const = 0;

    // For the create command (journaled).
    virtual void Add(UID condition) = 0;
};
