#pragma once
// Get and put requests of one script property on one object, as a script or the interchange
// export and import make them, through the script utilities (so every provider's pre,
// access and post run).

#include "base/BaseTypes.h"
#include "base/UID.h"
#include "scripting/ScriptData.h"
#include "scripting/ScriptingIDs.h"

namespace ScriptRequests {

// What one request answered: its code, the value a get returned (empty when it returned
// none or more than one), and what was reported against a put's value (kSuccess for none).
struct Answer {
    ErrorCode fCode = kFailure;
    ScriptData fValue;
    int32 fValues = 0;
    ErrorCode fReported = kSuccess;
};

// kFailure when the object has no IScript.
Answer Get(const UIDRef& object, ScriptID property);
Answer Put(const UIDRef& object, ScriptID property, const ScriptData& value);
// The same on the text object of [start, start + length) of `story`.
Answer GetText(const UIDRef& story, int32 start, int32 length, ScriptID property);
Answer PutText(const UIDRef& story, int32 start, int32 length, ScriptID property, const ScriptData& value);

}  // namespace ScriptRequests
