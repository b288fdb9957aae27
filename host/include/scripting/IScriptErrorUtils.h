#pragma once
// Reports against a property request's value, for providers that refuse it: the report is
// kept on the request (IScriptRequestData::GetErrorReport) and its code answered.

#include "base/BaseTypes.h"
#include "objectmodel/IPMUnknown.h"
#include "scripting/ScriptingIDs.h"

class IScriptRequestData;

class IScriptErrorUtils : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ISCRIPTERRORUTILS;

    // The value for `property` was refused with `code` (kScriptBadValueErr for one of the
    // right type the property cannot take); answers `code`.
    virtual ErrorCode ReportPropertyError(IScriptRequestData* request, ScriptID property, ErrorCode code) const = 0;
    // The value for `property` could not be read; answers kScriptWrongTypeErr unless a more
    // particular report was made first, which it answers.
    virtual ErrorCode ReportGeneralPropertyError(IScriptRequestData* request, ScriptID property) const = 0;
};
