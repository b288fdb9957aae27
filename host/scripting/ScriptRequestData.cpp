#include "scripting/IScriptRequestData.h"

#include "objectmodel/CPMUnknown.h"
#include "objectmodel/InterfaceFactory.h"

#include <vector>

namespace {

class ScriptRequestData : public CPMUnknown<IScriptRequestData> {
public:
    explicit ScriptRequestData(IPMUnknown* boss) : CPMUnknown<IScriptRequestData>(boss) {}

    void AppendReturnData(const ScriptData& data) override { fReturnData.push_back(data); }
    int32 GetReturnDataCount() const override { return static_cast<int32>(fReturnData.size()); }
    ScriptData GetNthReturnData(int32 n) const override
    {
        if (n < 0 || n >= GetReturnDataCount()) return ScriptData();
        return fReturnData[static_cast<size_t>(n)];
    }

private:
    std::vector<ScriptData> fReturnData;
};

}  // namespace

REGISTER_HOST_IMPLEMENTATION(ScriptRequestData, kScriptRequestDataImpl)
