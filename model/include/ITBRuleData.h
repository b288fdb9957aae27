#pragma once
// A formatting rule's data, on the document's rule objects and on rules read from rule
// files. Only what placed rule instances and record markers read of a rule is declared;
// the formatting rules subsystem gives the interface the rest of its operations.

#include "TBID.h"
#include "base/WideString.h"
#include "objectmodel/IPMUnknown.h"

class ITBRuleData : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITBRULEDATA;

    virtual WideString GetName() const = 0;
    // The revision stamp as last set when the rule changed.
    virtual uint64 GetTimeStamp() const = 0;
};
