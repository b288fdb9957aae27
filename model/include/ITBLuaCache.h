#pragma once
// The Lua modules of a data source's scripts, on the project object: `tbrequire(name)` finds
// the module "<name>.lua" in the project's "Scripts" folder and runs it in the state of the
// script that asked for it. A module's file is read and compiled once and kept as bytecode
// until the cache is flushed: every load runs the module's body again from it.

#include "TBID.h"
#include "base/BaseTypes.h"
#include "objectmodel/IPMUnknown.h"

#include <string>
#include <utility>
#include <vector>

class ITBProject;
class PMString;
struct lua_State;

class ITBLuaCache : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITBLUACACHE;

    // The project whose "Scripts" folder holds the modules (borrowed).
    virtual void SetProject(ITBProject* project) = 0;
    // Loads the module `name` into `state` and, with `run`, runs it there. False with `error`
    // set when the name is not a plain module name, the file is missing or does not compile,
    // or the module fails.
    virtual bool16 PerformTBRequire(lua_State* state, const std::string& name, bool16 run, PMString& error) = 0;
    // Forgets every kept module: the next load reads its file again.
    virtual void Flush() = 0;
    // The kept modules by name (ordered by bytes), each with its error text when it failed,
    // else empty; appended to `info`.
    virtual void GetCacheInfo(std::vector<std::pair<std::string, std::string>>& info) const = 0;
};
