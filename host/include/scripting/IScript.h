#pragma once
// A scriptable object: what the scripting object model reaches on a page item (and, as
// they come, on documents, stories and tables). The object's labels are its IScriptLabel.

#include "objectmodel/IPMUnknown.h"
#include "scripting/ScriptingIDs.h"

class IScript : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ISCRIPT;

    // The script element of the object's kind (kPageItemObjectScriptElement, ...).
    virtual ScriptID GetObjectType() const = 0;
};
