#pragma once
// A plug-in's part of the scripting object model: the properties it adds to objects of the
// host. Providers are service providers of kScriptProviderService; the script utilities ask
// them in service order and the first that knows the property answers.

#include "objectmodel/IPMUnknown.h"
#include "scripting/ScriptingIDs.h"

class IScript;
class IScriptRequestData;

class IScriptProvider : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ISCRIPTPROVIDER;

    // Gets or puts `property` of `object` as `request` says: kSuccess or the failure, or
    // kScriptPropertyNotFoundErr for a property this provider does not add.
    virtual ErrorCode AccessProperty(ScriptID property, IScriptRequestData* request, IScript* object) = 0;
    // Around every access through this provider, whether it adds the property or not: the
    // script utilities call Pre, then Access, then Post. A failing Post fails an access the
    // provider answered.
    virtual ErrorCode PreAccessProperty(ScriptID, IScriptRequestData*, IScript*) { return kSuccess; }
    virtual ErrorCode PostAccessProperty(ScriptID, IScriptRequestData*, IScript*) { return kSuccess; }
};
