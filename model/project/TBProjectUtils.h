#pragma once
// ITBProjectUtils on the project boss: a facade over the project's definitions, and the
// panel update reasons gathered until the next idle time (not persistent).

#include "ITBProjectUtils.h"
#include "objectmodel/CPMUnknown.h"

class TBProjectUtils : public CPMUnknown<ITBProjectUtils> {
public:
    explicit TBProjectUtils(IPMUnknown* boss);

    bool16 SaveFieldDefinitions(const IDFile& file) override;
    bool16 LoadFieldDefinitions(const IDFile& file, int32& count) override;
    void RedrawDSVs(int16 flag) override;
    void FlushPendingUpdates() override;

private:
    int32 fPendingUpdates = 0;
};
