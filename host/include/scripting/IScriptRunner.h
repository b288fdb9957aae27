#pragma once
// Runs script files of the extensions it names. IScriptUtils::QueryScriptRunner finds the
// runner of a file among the script managers of the host and the plug-ins.
//
// A run that fails leaves its code and message as the global error code (the caller sets
// it back) and in the run parameters; a run that ends normally leaves the script's
// answer in the run parameters' request data. Neither throws.

#include "base/BaseTypes.h"
#include "base/IDFile.h"
#include "base/K2Vector.h"
#include "base/PMString.h"
#include "objectmodel/IPMUnknown.h"
#include "scripting/ScriptingIDs.h"

class RunScriptParams;

// The icon a script panel shows beside a file: a plug-in's icon resource (none when the
// plug-in is invalid).
struct ScriptFileIcon {
    PluginID fPlugin;
    RsrcID fResource;
};

class IScriptRunner : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ISCRIPTRUNNER;

    // Extensions in lower case, without the point; files match them in any letter case.
    virtual void GetFileExtensions(K2Vector<PMString>& extensions) const = 0;
    // Whether this runner can run `file` now: one of its extensions, and a readable file.
    virtual bool16 CanHandleFile(const IDFile& file) const = 0;
    // kSuccess, or the run's failure (kScriptErrorCode for the script's own error).
    virtual ErrorCode RunFile(const IDFile& file, RunScriptParams& params) = 0;

    // Runs a script given as text, as RunFile runs a file's; runners that run files only
    // answer kFailure.
    virtual ErrorCode RunScript(const PMString& script, RunScriptParams& params);
    // Whether a script of this runner is running now.
    virtual bool16 IsScriptRunning() const { return kFalse; }
    // The icon of `file` in a script panel; the host's own runners have none.
    virtual ScriptFileIcon GetFileIcon(const IDFile& file) const;
};
