#pragma once
// One request between a script and the host: what a finished script run answered (its
// return values in order; a JavaScript file answers the value of its last statement), or a
// property request on an object, which is a get or a put of one property with its value.

#include "objectmodel/IPMUnknown.h"
#include "scripting/ScriptData.h"
#include "scripting/ScriptInfo.h"
#include "scripting/ScriptingIDs.h"

class IScript;

class IScriptRequestData : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ISCRIPTREQUESTDATA;

    virtual void AppendReturnData(const ScriptData& data) = 0;
    // A property's value, answered for `object`.
    virtual void AppendReturnData(IScript* object, ScriptID property, const ScriptData& data) = 0;
    virtual int32 GetReturnDataCount() const = 0;
    // An empty value out of range.
    virtual ScriptData GetNthReturnData(int32 n) const = 0;

    // Makes the request a get of `property`, or a put of `property` with `value`.
    virtual void SetPropertyGet(ScriptID property) = 0;
    virtual void SetPropertyPut(ScriptID property, const ScriptData& value) = 0;
    virtual bool16 IsPropertyGet() const = 0;
    virtual bool16 IsPropertyPut() const = 0;
    // Whether the request carries a value for `property` (a put of that property does).
    virtual bool16 HasRequestData(ScriptID property) const = 0;
    // The value for `property`; kScriptPropertyNotFoundErr, `value` left alone, without one.
    virtual ErrorCode ExtractRequestData(ScriptID property, ScriptData& value) const = 0;

    // What a provider reported against the request's value for `property` (through
    // IScriptErrorUtils); kSuccess when nothing was.
    virtual void SetErrorReport(ScriptID property, ErrorCode code) = 0;
    virtual ErrorCode GetErrorReport(ScriptID property) const = 0;

    // What the request runs in, as whoever made it said; an empty context until then.
    virtual void SetRequestContext(const ScriptInfo::RequestContext& context) = 0;
    virtual const ScriptInfo::RequestContext& GetRequestContext() const = 0;
};
