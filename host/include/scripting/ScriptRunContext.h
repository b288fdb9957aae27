#pragma once
// The script files that are running, the innermost last. A path a script hands the object
// model is taken from the script's own folder, where a user keeps what a script reads and
// writes; runners mark the file they run for as long as it runs.

#include "base/IDFile.h"
#include "base/PMString.h"

namespace ScriptRunContext {

// Marks `script` as running for the scope's life.
class Scope {
public:
    explicit Scope(const IDFile& script);
    ~Scope();
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;
};

// Marks a run of code that comes with data or documents for the scope's life: the object
// model opens, reads and writes no files for it.
class WithoutFiles {
public:
    WithoutFiles();
    ~WithoutFiles();
    WithoutFiles(const WithoutFiles&) = delete;
    WithoutFiles& operator=(const WithoutFiles&) = delete;
};

// False inside a WithoutFiles scope.
bool MayUseFiles();

// The innermost running script file; empty when no script file runs.
IDFile GetRunningScript();

// `path` as a file: a POSIX path from "/" or a host path as it stands, any other path from
// the running script's folder (the current folder when no script file runs). Empty for an
// empty text or a host path that names nothing.
IDFile ResolvePath(const PMString& path);

}  // namespace ScriptRunContext
