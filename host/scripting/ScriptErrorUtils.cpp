/*
 * Puts property errors on a script request and hands the code back, so that a caller can report
 * and return in one statement. The request holds the reports; this class keeps no state.
 */
#include "scripting/IScriptErrorUtils.h"

#include "scripting/IScriptRequestData.h"

#include "objectmodel/CPMUnknown.h"
#include "objectmodel/InterfaceFactory.h"

namespace {

class ScriptErrorUtils : public CPMUnknown<IScriptErrorUtils> {
public:
    explicit ScriptErrorUtils(IPMUnknown* boss) : CPMUnknown<IScriptErrorUtils>(boss) {}

    ErrorCode ReportPropertyError(IScriptRequestData* request, ScriptID property, ErrorCode code) const override
    {
        if (request) request->SetErrorReport(property, code);
        return code;
    }
    ErrorCode ReportGeneralPropertyError(IScriptRequestData* request, ScriptID property) const override
    {
        if (!request) return kScriptWrongTypeErr;
        // A report already made for this property wins over the general one: its code is returned
        // and the request stays as it was.
        const ErrorCode earlier = request->GetErrorReport(property);
        if (earlier != kSuccess) return earlier;
        request->SetErrorReport(property, kScriptWrongTypeErr);
        return kScriptWrongTypeErr;
    }
};

}  // namespace

REGISTER_HOST_IMPLEMENTATION(ScriptErrorUtils, kScriptErrorUtilsImpl)
