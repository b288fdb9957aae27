#pragma once
// Named script arguments, one process-wide set on the utility boss: callers set
// arguments before a run and read back what the script set after it ("errorId",
// "errorMessage"). Scripts reach the same set (app.scriptArgs in JavaScript).
//
// Save puts the current set aside and starts an empty one, so a script sees only the
// arguments given to its own run; Restore brings back the set last put aside. Runs
// nest by pairing them. Main thread only.

#include "base/PMString.h"
#include "objectmodel/IPMUnknown.h"
#include "scripting/ScriptingIDs.h"

class IScriptArgs : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ISCRIPTARGS;

    virtual void Save() = 0;
    // Does nothing when nothing was put aside.
    virtual void Restore() = 0;

    // Names compare exactly.
    virtual void Set(const PMString& name, const PMString& value) = 0;
    // "" when the argument is not defined.
    virtual PMString Get(const PMString& name) const = 0;
    virtual bool16 IsDefined(const PMString& name) const = 0;
};
