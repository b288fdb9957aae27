#pragma once
// The manager of one scripting language: a provider of kScriptManagerService, found by
// its class through IScriptUtils or by walking the service's providers. Its boss may also
// carry the language's IScriptRunner and IScriptPreferences.

#include "objectmodel/IPMUnknown.h"
#include "scripting/ScriptingIDs.h"

class IScriptManager : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ISCRIPTMANAGER;

    // Whether the language can run at all in this host.
    virtual bool16 IsAvailable() const = 0;

    // Engines by index; each engine boss carries its IScriptPreferences.
    virtual int32 GetEngineCount() const = 0;
    // One reference, or null out of range.
    virtual IPMUnknown* QueryNthEngine(int32 n) const = 0;
    virtual IPMUnknown* QueryDefaultEngine() const = 0;
};
