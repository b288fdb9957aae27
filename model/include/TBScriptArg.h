#pragma once
// One named argument handed to a host script (ITBUtils::RunScript).

#include "base/PMString.h"

class TBScriptArg {
public:
    TBScriptArg() = default;
    TBScriptArg(const PMString& name, const PMString& value) : fName(name), fValue(value) {}

    PMString fName;
    PMString fValue;
};
