#pragma once
// The base of every script manager: one engine of `engineClass`, made at the first
// question and kept as long as the manager, and install steps that do nothing. A manager
// names its language and overrides what it does differently.

#include "objectmodel/CPMUnknown.h"
#include "objectmodel/InterfacePtr.h"
#include "scripting/IScriptManager.h"

class CScriptManager : public CPMUnknown<IScriptManager> {
public:
    CScriptManager(IPMUnknown* boss, ClassID engineClass);

    bool16 IsAvailable() const override { return kTrue; }
    int32 GetEngineCount() const override { return 1; }
    IPMUnknown* QueryNthEngine(int32 n) const override;
    IPMUnknown* QueryDefaultEngine() const override { return QueryNthEngine(0); }

    ErrorCode Install() override { return kSuccess; }
    ErrorCode UnInstall() override { return kSuccess; }
    int32 GetLanguageEnumerator() const override { return 0; }
    uint32 GetFormatNamePolicy(int32, const ScriptInfo::EngineContext&) const override { return 0; }

private:
    ClassID fEngineClass;
    mutable InterfacePtr<IPMUnknown> fEngine;
};
