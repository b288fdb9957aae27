#pragma once
// The utilities of the companion scripting module, on the utility boss only when the module
// is installed. It runs the JavaScript post-processing of formatting rules and the scripts of
// script rules into text; without it such rules are placed without their script.

#include "TBID.h"
#include "base/BaseTypes.h"
#include "objectmodel/IPMUnknown.h"

class IScript;
class ITBProject;
class ITBRecordList;
class PMString;
class ScriptData;
class ITextModel;

class ITBScriptingModuleUtils : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITBSCRIPTINGMODULEUTILS;

    // Runs `script` on `target` (a page item's scripting object) for the project's records
    // (both may be null); `flag` is 0 in every call of the plug-ins. 0, or an error code with
    // the script's message in `error`.
    virtual ErrorCode RunScript(const ScriptData& script, IScript* target, ITBProject* project, ITBRecordList* records,
                                int32 flag, PMString& error) = 0;

    // What a script run into text may reach outside its own state. Rule scripts come with
    // documents, so the plug-ins ask for none: no files, processes or network.
    enum eAccess : int32 { kWithoutSystemAccess = 0, kSystemAccess = 1 };
    // Runs `script` for the project's records (both may be null) and inserts what it puts out
    // into `story` at `position`; with `removeMarkers` the output is to carry no field markers.
    // 0, or an error code with the script's message in `error`.
    virtual ErrorCode RunScriptIntoText(const ScriptData& script, ITextModel* story, int32 position,
                                        ITBProject* project, ITBRecordList* records, bool16 removeMarkers,
                                        eAccess access, PMString& error) = 0;
};
