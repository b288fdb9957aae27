#pragma once
// The formatting-rule side of a page item: whether a rule is applied to it (a rule box).

#include "TBID.h"
#include "base/WideString.h"
#include "objectmodel/IPMUnknown.h"

class ITBRuleFacade : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITBRULEFACADE;

    virtual bool16 HasAppliedRule() const = 0;
    // The name of the rule applied to the item; empty when none is.
    virtual WideString GetAppliedRule() const = 0;
    // Journaled for undo; inside a command.
    virtual void SetAppliedRule(const WideString& ruleName) = 0;
};
