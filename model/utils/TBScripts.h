#pragma once
// Host scripts, for the general utility service (ITBUtils forwards its script operations
// here): a script file run with named arguments and its reported error read back, every
// JavaScript file of a folder, a data source's test script, script labels, and the host's
// user-interaction level. Keeps no state.

#include "TBScriptArg.h"
#include "TBScriptEventResult.h"

#include "base/BaseTypes.h"
#include "base/IDFile.h"
#include "base/K2Vector.h"
#include "base/PMString.h"
#include "objectmodel/InterfacePtr.h"
#include "scripting/IScript.h"

class ITBProject;
class UIDRef;

class TBScripts {
public:
    using ScriptArgs = K2Vector<TBScriptArg, K2Allocator<TBScriptArg>>;

    // Runs `script` with `arguments` (may be null), set in the order given; the host's
    // script arguments are as before afterwards. A missing file, or one no engine runs,
    // gives kTBFileNotFoundErr with the message of that code. A run that fails gives the
    // engine's code and message; a run that ends normally gives 0, unless the script
    // defined "errorId": then its number (1 when it is 0 or no number) with "errorMessage".
    // The global error code is success afterwards. Never throws.
    static TBScriptEventResult RunScript(const IDFile& script, const ScriptArgs* arguments, int16 showErrorAlert,
                                         int16 invokeDebugger);
    // Runs every file with the extension "jsx" (any letter case) of `folder` and its
    // sub-folders, in the file utilities' sorted order, ignoring their results.
    static void ExecuteAllScriptsInFolder(IDFile& folder);
    // Runs the data source's "test.jsx" (in the project's "Scripts" folder) with the
    // arguments "datasource" (the project's name) and "id" (the item's UID). 0 when it
    // ran and answered; otherwise the code of what failed.
    static ErrorCode RunScriptTest(ITBProject* project, UIDRef& item);
    // Sets the label `key` (or the default label) of a scriptable object, as one undoable
    // step. 1 without the JavaScript manager or its preferences; otherwise the host's answer.
    static ErrorCode SetScriptLabel(InterfacePtr<IScript> script, const PMString& key, const PMString& value);
    static ErrorCode SetScriptLabel(InterfacePtr<IScript> script, const PMString& value);
    // The first script engine's user-interaction level; kInteractWithAll when no engine has one.
    static int32 GetScriptUserInteractionLevel();
};
