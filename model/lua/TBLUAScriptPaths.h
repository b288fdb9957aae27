#pragma once
// The files a Lua script names, taken as the host's objects take them: a POSIX path from "/"
// or a host path as it stands, any other path from the running script's own folder (the
// current folder when no script file runs). Code that comes with data or documents names no
// files: asking is an error that says so.

#include "base/IDFile.h"

class PMString;
struct lua_State;

class TBLUAScriptPaths {
public:
    // The file `path` names; throws the Lua error (Fail) for code that may use no files, and
    // for an empty path or a host path that names nothing, naming the path.
    static IDFile FileOf(const PMString& path);

    // The io and os functions and dofile/loadfile of a state with the full libraries take the
    // paths they are given as FileOf does.
    static void TakePathsFromScriptFolder(lua_State* state);
};
