#pragma once
// Lua script files read into text for the general utility service's Lua entry points.

#include "ITBLUAScriptLoader.h"

#include "objectmodel/CPMUnknown.h"

class TBLUAScriptLoader : public CPMUnknown<ITBLUAScriptLoader> {
public:
    explicit TBLUAScriptLoader(IPMUnknown* boss) : CPMUnknown<ITBLUAScriptLoader>(boss) {}

    // As TBLUAScriptFile::Load reads them.
    int16 LoadLuaFile(const IDFile& script, PMString& text) const override;
};
