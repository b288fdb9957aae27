#pragma once
// What a script run answered: its return values in order (a JavaScript file answers the
// value of its last statement).

#include "objectmodel/IPMUnknown.h"
#include "scripting/ScriptData.h"
#include "scripting/ScriptingIDs.h"

class IScriptRequestData : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ISCRIPTREQUESTDATA;

    virtual void AppendReturnData(const ScriptData& data) = 0;
    virtual int32 GetReturnDataCount() const = 0;
    // An empty value out of range.
    virtual ScriptData GetNthReturnData(int32 n) const = 0;
};
