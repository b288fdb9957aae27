/*
 * Forwards each call to one TBLUADataOptions held by value, so the options live exactly as long as
 * this object.
 */
#pragma once
// A project's script options (see ITBLUAScriptOptions) over the Lua data options.

#include "ITBLUAScriptOptions.h"
#include "TBLUADataOptions.h"
#include "objectmodel/CPMUnknown.h"

class TBLUAScriptOptions : public CPMUnknown<ITBLUAScriptOptions> {
public:
    explicit TBLUAScriptOptions(IPMUnknown* boss);

    bool16 Init(const PMString& folder, bool16 cache) override { return fOptions.Init(folder, cache); }
    void SetReloadCache() override { fOptions.SetReloadCache(); }
    bool16 GetOption(const PMString& key, PMString& value) override { return fOptions.GetOption(key, value); }
    TBLUADataOptions* GetDataOptions() override { return &fOptions; }

private:
    // GetDataOptions hands out its address, so that pointer must not outlive this object.
    TBLUADataOptions fOptions;
};
