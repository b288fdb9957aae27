#pragma once
// What the scripting object model knows of the call it is serving.

#include "base/BaseTypes.h"
#include "base/PMString.h"

class IDataBase;
class IPMUnknown;
class IScriptManager;

namespace ScriptInfo {

// The language (manager), engine and naming conventions a request comes from. Pointers
// are borrowed for the length of the call.
class EngineContext {
public:
    EngineContext() = default;
    EngineContext(IScriptManager* manager, uint32 formatIdentifier, const PMString& locale,
                  IPMUnknown* engine = nullptr)
        : fManager(manager), fFormatIdentifier(formatIdentifier), fLocale(locale), fEngine(engine)
    {
    }

    IScriptManager* GetManager() const { return fManager; }
    uint32 GetFormatIdentifier() const { return fFormatIdentifier; }
    const PMString& GetLocale() const { return fLocale; }
    // Null when the request comes from no engine in particular.
    IPMUnknown* GetEngine() const { return fEngine; }

private:
    IScriptManager* fManager = nullptr;
    uint32 fFormatIdentifier = 0;
    PMString fLocale;
    IPMUnknown* fEngine = nullptr;
};

// What one request runs in: the engine it comes from and the database it works in, which
// holds the objects of the request that no database of their own holds. Borrowed pointers.
class RequestContext {
public:
    RequestContext() = default;
    explicit RequestContext(const EngineContext& engine, IDataBase* db = nullptr) : fEngine(engine), fDataBase(db) {}

    const EngineContext& GetEngineContext() const { return fEngine; }
    // Null when the request works in no database in particular.
    IDataBase* GetDataBase() const { return fDataBase; }

private:
    EngineContext fEngine;
    IDataBase* fDataBase = nullptr;
};

}  // namespace ScriptInfo
