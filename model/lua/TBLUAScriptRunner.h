#pragma once
// Lets the host's script machinery run Lua: files ending in ".lua", or a Lua text, run as
// stand-alone scripts with every command set, each in a fresh state of one command
// processor kept for the runner's life. What a run prints and writes to its standard
// output goes to the host's script output as it goes, in the order written; a failed run
// shows its error even when the host has alerts switched off. A count hook moves the run's
// cancellable progress bar and ends the run when the user cancels it, so a runaway script
// never holds the host.

#include "base/PMString.h"
#include "objectmodel/CPMUnknown.h"
#include "scripting/IScriptRunner.h"

#include <memory>

class TBLUACommandProcessor;

class TBLUAScriptRunner : public CPMUnknown<IScriptRunner> {
public:
    explicit TBLUAScriptRunner(IPMUnknown* boss);
    ~TBLUAScriptRunner() override;

    void GetFileExtensions(K2Vector<PMString>& extensions) const override;
    bool16 CanHandleFile(const IDFile& file) const override;
    ErrorCode RunFile(const IDFile& file, RunScriptParams& params) override;
    ErrorCode RunScript(const PMString& script, RunScriptParams& params) override;
    bool16 IsScriptRunning() const override { return fRunning; }
    ScriptFileIcon GetFileIcon(const IDFile& file) const override;

    // The run's error as the user sees it, in an error alert shown even with alerts off.
    static void ShowError(const PMString& message);

private:
    void Init();
    // Runs the file (when `file` is given) or the text; the outcome as RunFile answers it.
    ErrorCode Run(const IDFile* file, const PMString& script, RunScriptParams& params);

    bool16 fRunning = kFalse;
    std::unique_ptr<TBLUACommandProcessor> fProcessor;
};
