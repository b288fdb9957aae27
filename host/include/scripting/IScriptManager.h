#pragma once
// The manager of one scripting language: a provider of kScriptManagerService, found by
// its class through IScriptUtils or by walking the service's providers. Its boss may also
// carry the language's IScriptRunner and IScriptPreferences. Managers derive from
// CScriptManager, which gives the engines and the install steps.

#include "base/PMString.h"
#include "objectmodel/IPMUnknown.h"
#include "scripting/ScriptingIDs.h"

namespace ScriptInfo {
class EngineContext;
}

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

    // The language's name as the user sees it.
    virtual PMString GetName() const = 0;
    // Steps of the host's scripting start and end: kSuccess, or the failure that keeps
    // the language out of the host.
    virtual ErrorCode Install() = 0;
    virtual ErrorCode UnInstall() = 0;
    // The enumerations the language adds to the object model; 0 for none.
    virtual int32 GetLanguageEnumerator() const = 0;
    // How the language formats names of elements of `elementType` (ScriptInfo::ElementType).
    virtual uint32 GetFormatNamePolicy(int32 elementType, const ScriptInfo::EngineContext& context) const = 0;
};
