#pragma once
// A scriptable object as the script utilities take it: holds one reference to its IScript.

#include "base/UID.h"
#include "objectmodel/InterfacePtr.h"
#include "scripting/IScript.h"

class ScriptObject {
public:
    ScriptObject() = default;
    explicit ScriptObject(IScript* script) : fScript(script, IID_ISCRIPT) {}

    bool IsValid() const { return fScript.get() != nullptr; }
    IScript* GetScript() const { return fScript.get(); }
    // The persistent object behind it; UIDRef::gNull for an object outside any database.
    UIDRef GetUIDRef() const;

private:
    InterfacePtr<IScript> fScript;
};
