#pragma once
// A Lua data provider's runner (see ITBLUAProcessor). Its state is made when a script is
// loaded, which comes with the Lua integration; until then it has none.

#include "ITBLUAProcessor.h"
#include "TTBRefCountedObject.h"

class TBLUAProcessor : public TTBRefCountedObject<ITBLUAProcessor> {
public:
    // The objects and modules a provider script's state is offered.
    static constexpr int32 kProviderCommandAvailability = 0x8DEDE6;

    TBLUAProcessor() = default;
    TBLUAProcessor(const TBLUAProcessor&) = delete;
    TBLUAProcessor& operator=(const TBLUAProcessor&) = delete;

    int32 GetCommandAvailability() const override { return kProviderCommandAvailability; }
    lua_State* GetState() const override { return fState; }

private:
    lua_State* fState = nullptr;
};
