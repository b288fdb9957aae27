#pragma once
// The formatting rule dialog's utilities, on the dialog: the names of the operators of a
// rule's record filters.

#include "TBUIID.h"
#include "base/BaseTypes.h"
#include "base/PMString.h"
#include "objectmodel/IPMUnknown.h"

class ITBUIFormattingRuleSelDlgUtils : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITBUIFORMATTINGRULESELDLGUTILS;

    // The untranslated string key of filter operator `code` (0 greater than ... 10 is not
    // empty); empty for any other code.
    virtual PMString GetOperatorName(int32 code) const = 0;
    // The code of the operator whose name, translated, is `name` translated, letter case
    // aside; -1 when none is.
    virtual int32 GetOperatorIndex(const PMString& name) const = 0;
};
