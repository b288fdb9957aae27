/*
 * Holds the state of a property access: which property is read or written, the value to write, the
 * values returned and the errors reported for each property. A new get or put replaces the
 * property and the value but leaves returned values and error reports in place.
 */
#include "scripting/IScriptRequestData.h"

#include "objectmodel/CPMUnknown.h"
#include "objectmodel/InterfaceFactory.h"

#include <map>
#include <vector>

namespace {

class ScriptRequestData : public CPMUnknown<IScriptRequestData> {
public:
    explicit ScriptRequestData(IPMUnknown* boss) : CPMUnknown<IScriptRequestData>(boss) {}

    void AppendReturnData(const ScriptData& data) override { fReturnData.push_back(data); }
    // The object and the property are dropped. The value joins the same list as in the other
    // overload, so its position is all that tells where it came from.
    void AppendReturnData(IScript*, ScriptID, const ScriptData& data) override { fReturnData.push_back(data); }
    int32 GetReturnDataCount() const override { return static_cast<int32>(fReturnData.size()); }
    ScriptData GetNthReturnData(int32 n) const override
    {
        if (n < 0 || n >= GetReturnDataCount()) return ScriptData();
        return fReturnData[static_cast<size_t>(n)];
    }

    void SetPropertyGet(ScriptID property) override
    {
        fKind = kGet;
        fProperty = property;
        // The value of an earlier put must not linger once the request is a get.
        fValue.SetEmpty();
    }
    void SetPropertyPut(ScriptID property, const ScriptData& value) override
    {
        fKind = kPut;
        fProperty = property;
        fValue = value;
    }
    bool16 IsPropertyGet() const override { return fKind == kGet ? kTrue : kFalse; }
    bool16 IsPropertyPut() const override { return fKind == kPut ? kTrue : kFalse; }
    bool16 HasRequestData(ScriptID property) const override
    {
        // Only a put carries data: after a get of property 7 this is false for 7, and after a put
        // of 7 it is true for 7 and false for 8.
        return fKind == kPut && property == fProperty ? kTrue : kFalse;
    }
    ErrorCode ExtractRequestData(ScriptID property, ScriptData& value) const override
    {
        // On this path the caller's value is left untouched.
        if (!HasRequestData(property)) return kScriptPropertyNotFoundErr;
        value = fValue;
        return kSuccess;
    }

    // The last report for a property wins. Reporting kSuccess has the same effect on
    // GetErrorReport as no report at all.
    void SetErrorReport(ScriptID property, ErrorCode code) override { fErrors[property] = code; }
    ErrorCode GetErrorReport(ScriptID property) const override
    {
        const auto found = fErrors.find(property);
        return found == fErrors.end() ? kSuccess : found->second;
    }

    void SetRequestContext(const ScriptInfo::RequestContext& context) override { fContext = context; }
    const ScriptInfo::RequestContext& GetRequestContext() const override { return fContext; }

private:
    enum Kind { kNone, kGet, kPut };
    std::vector<ScriptData> fReturnData;
    // Until the first SetPropertyGet or SetPropertyPut the request is neither a get nor a put.
    Kind fKind = kNone;
    ScriptID fProperty = 0;
    ScriptData fValue;
    std::map<ScriptID, ErrorCode> fErrors;
    ScriptInfo::RequestContext fContext;
};

}  // namespace

REGISTER_HOST_IMPLEMENTATION(ScriptRequestData, kScriptRequestDataImpl)
