#pragma once
// The name of the rule set applied to the object that carries it (on every story); empty
// when none is. The set-applied-rule-set command writes it, the story's rule-set facade
// reads it.

#include "TBID.h"
#include "base/WideString.h"
#include "objectmodel/IPMUnknown.h"

class ITBAppliedRuleSet : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITBAPPLIEDRULESET;

    virtual WideString GetRuleSetName() const = 0;
    // Inside a command; an equal name (exact comparison) changes nothing and leaves the
    // object clean.
    virtual void SetRuleSetName(const WideString& name) = 0;
};
