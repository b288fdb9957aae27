#pragma once
// One formatting rule as the rules manager finds it by name: its name and the revision
// stamp that changes whenever the rule is edited, so that placed instances can tell they
// are out of date.

#include "ITBRefCountedObject.h"

#include "base/WideString.h"

class ITBRuleData : public ITBRefCountedObject {
public:
    virtual WideString GetName() const = 0;
    // The revision stamp as last set when the rule changed.
    virtual uint64 GetTimeStamp() const = 0;
};
