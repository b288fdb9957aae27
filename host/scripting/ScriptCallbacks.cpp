/*
 * Maps script files to callbacks that are called in place of the script; Run passes the file and
 * its parameters to the mapped one and returns its result, or kFailure when the file has none.
 */
#include "scripting/ScriptCallbacks.h"

#include "scripting/RunScriptParams.h"

#include <map>

namespace {

std::map<IDFile, ScriptCallbacks::Callback>& Callbacks()
{
    static std::map<IDFile, ScriptCallbacks::Callback> callbacks;
    return callbacks;
}

}  // namespace

namespace ScriptCallbacks {

void Map(const IDFile& script, Callback callback)
{
    // An empty callback is never stored, so Run can call what it finds unchecked.
    if (!callback) return Unmap(script);
    Callbacks()[script] = std::move(callback);
}

void Unmap(const IDFile& script)
{
    Callbacks().erase(script);
}

void Clear()
{
    Callbacks().clear();
}

bool16 IsMapped(const IDFile& script)
{
    return Callbacks().count(script) != 0 ? kTrue : kFalse;
}

ErrorCode Run(const IDFile& script, RunScriptParams& params)
{
    auto found = Callbacks().find(script);
    if (found == Callbacks().end()) return kFailure;
    // A copy: the callback may map or unmap paths, this one included.
    Callback callback = found->second;
    return callback(script, params);
}

}  // namespace ScriptCallbacks
