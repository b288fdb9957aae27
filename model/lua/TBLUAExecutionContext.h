#pragma once
// What one batch of Lua runs shares (see ITBLUAExecutionContext): the batch's project, not
// counted (the creator keeps it alive), the flag it was made with, one Lua state whose
// threads the runs use, the compiled form of each command, the project's script folder, the
// projects found by name and measurement texts already converted to points.

#include "ITBLUAExecutionContext.h"
#include "TBLUARunLimits.h"
#include "base/BaseTypes.h"
#include "base/IDFile.h"
#include "base/PMReal.h"

#include <map>
#include <memory>
#include <string>

class ITBProject;
class PMString;
struct lua_State;

class TBLUAExecutionContext : public ITBLUAExecutionContext {
public:
    TBLUAExecutionContext() = default;
    TBLUAExecutionContext(ITBProject* project, int16 flag) : fProject(project), fFlag(flag) {}
    ~TBLUAExecutionContext() override;
    TBLUAExecutionContext(const TBLUAExecutionContext&) = delete;
    TBLUAExecutionContext& operator=(const TBLUAExecutionContext&) = delete;

    // Borrowed; may be nil.
    ITBProject* GetProject() const { return fProject; }
    int16 GetFlag() const { return fFlag; }

    // The project's "Scripts" folder, looked up once: 0 without a project or a workspace.
    int16 GetProjectScriptFolder(IDFile& folder);
    // An open project of that name (exact text), with a new reference, or nil; a name that
    // found none stays unanswered until Reset.
    ITBProject* QueryProjectByName(const std::string& name);

    void SetUOMCacheValue(const std::string& text, const PMReal& points);
    int16 GetUOMCacheValue(const std::string& text, PMReal& points) const;

    // Compiled chunks are kept by the command's text: another text never runs a chunk that
    // was compiled for an earlier one, whatever object held it.
    int16 CanDoCachedString(const PMString* command) const;
    // Runs the chunk kept for `command`: a Lua status (1 when none is kept).
    int DoCachedString(lua_State* state, const PMString* command);
    // Runs the chunk kept under the command's text `key` when there is one (`status` gets the
    // Lua status); false when none is kept. In the shared state and its threads the loaded
    // function itself is kept, so a chunk is loaded once per state.
    bool16 RunKept(lua_State* state, const std::string& key, int& status);
    // Compiles `text` (the prepared form of `command`), keeps it under `command` and runs it.
    int DoStringAndCache(lua_State* state, const PMString* command, const std::string& text);
    // How many chunks were compiled (each compile of a text counts).
    int32 GetCompileCount() const { return fCompiles; }

    lua_State* GetLuaState() const { return fState; }
    // Whether a run uses the thread the shared state keeps for runs.
    bool GetThreadBusy() const { return fThreadBusy; }
    void SetThreadBusy(bool busy) { fThreadBusy = busy; }
    // The shared state, which the context closes; `limits` (nil for none) count its
    // allocations when it was made confined, and go with it.
    void SetLuaState(lua_State* state, std::unique_ptr<TBLUARunLimits> limits = nullptr);
    TBLUARunLimits* GetLimits() const { return fLimits.get(); }
    // Closes the shared state; the next run makes a new one.
    void CloseLuaState();

    // Forgets the project, the projects by name and the script folder, and closes the shared
    // state; the points and compiled chunks stay.
    void Reset();

private:
    ITBProject* fProject = nullptr;
    int16 fFlag = 0;
    std::map<std::string, ITBProject*> fProjects;
    bool fFolderKnown = false;
    IDFile fFolder;
    lua_State* fState = nullptr;
    // Declared after the state's pointer, destroyed only once the state is closed.
    std::unique_ptr<TBLUARunLimits> fLimits;
    std::map<std::string, PMReal> fPoints;
    std::map<std::string, std::string> fChunks;
    // Registry references in fState to the functions loaded from fChunks.
    std::map<std::string, int> fFunctions;
    int32 fCompiles = 0;
    bool fThreadBusy = false;
};
