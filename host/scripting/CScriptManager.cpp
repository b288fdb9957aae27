/*
 * Hands out a single engine at index 0, created from fEngineClass when first asked for and kept in
 * fEngine, with a reference added for the caller.
 */
#include "scripting/CScriptManager.h"

#include "objectmodel/ObjectModel.h"
#include "scripting/IScriptPreferences.h"

CScriptManager::CScriptManager(IPMUnknown* boss, ClassID engineClass)
    : CPMUnknown<IScriptManager>(boss), fEngineClass(engineClass)
{
}

IPMUnknown* CScriptManager::QueryNthEngine(int32 n) const
{
    if (n != 0) return nullptr;
    if (!fEngine) fEngine.reset(CreateObject(fEngineClass, IID_ISCRIPTPREFERENCES));
    if (fEngine) fEngine->AddRef();
    return fEngine.get();
}
