#pragma once
// The rule set applied to the text a frame shows, on the utility boss; asked when library
// items are dropped onto a page.

#include "TBID.h"
#include "base/UID.h"
#include "base/WideString.h"
#include "objectmodel/IPMUnknown.h"

class ITBRuleSetUtils : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITBRULESETUTILS;

    // The name of the rule set applied to the story the text frame shows; empty for a frame
    // without text (a graphic frame, a group) or a story without a rule set.
    virtual WideString GetRuleSetAppliedToSpline(const UIDRef& frame) const = 0;
    virtual ~ITBRuleSetUtils() = default;
};
