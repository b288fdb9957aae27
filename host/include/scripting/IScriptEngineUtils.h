#pragma once
// Named script engines on the utility boss: an engine made under a name keeps its globals
// between runs and lasts the session, so every caller that names it shares it. Script text
// runs to a value or an error text. A line `#include "name"` in the text is replaced by the
// file of that name in the engine's script folder; a name that would leave the folder (a
// separator, "..", a quote, a control character) or a file that is not there fails the run.

#include "base/BaseTypes.h"
#include "base/IDFile.h"
#include "base/PMString.h"
#include "objectmodel/IPMUnknown.h"
#include "scripting/ScriptData.h"
#include "scripting/ScriptingIDs.h"

class IScriptEngineUtils : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ISCRIPTENGINEUTILS;

    // Makes the engine; a name already made is kept as it is (kSuccess either way).
    virtual ErrorCode CreateEngine(const PMString& name) = 0;
    // The folder `#include` reads from; kFailure for an engine not made.
    virtual ErrorCode SetEngineScriptFolder(const PMString& name, const IDFile& folder) = 0;
    // Runs `script` (a string) in the engine: the value of its last statement in `result`,
    // or a failure code with `error` set. The flags, the language code and the last text are
    // the host's run options, which this engine does not use.
    virtual ErrorCode RunScriptInEngine(const PMString& name, const ScriptData& script, const ScriptListData& arguments,
                                        ScriptData& result, PMString& error, bool16 undoable, bool16 showErrors,
                                        uint32 language, const PMString& undoName) = 0;
};
