#pragma once
// A scriptable object: what the scripting object model reaches on a page item (and, as
// they come, on documents, stories and tables). The object's labels are its IScriptLabel.

#include "objectmodel/IPMUnknown.h"
#include "scripting/ScriptInfo.h"
#include "scripting/ScriptingIDs.h"

class IDataBase;

class IScript : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ISCRIPT;

    // The script element of the object's kind (kPageItemObjectScriptElement, ...).
    virtual ScriptID GetObjectType() const = 0;
    // The database that holds the object in a request of `context`: a persistent object's
    // own (a text object's is its story's); for an object that no database holds, the
    // context's, which may be null.
    virtual IDataBase* GetDataBase(const ScriptInfo::RequestContext& context) const = 0;
};
