#pragma once
// The manager of the Lua engine in the host's script machinery: it names the engine and
// leaves the rest to the host's base.

#include "scripting/CScriptManager.h"

class TBLUAScriptManager : public CScriptManager {
public:
    explicit TBLUAScriptManager(IPMUnknown* boss);

    ErrorCode Install() override { return kSuccess; }
    ErrorCode UnInstall() override { return kSuccess; }
    int32 GetLanguageEnumerator() const override { return 0; }
    PMString GetName() const override;
};
