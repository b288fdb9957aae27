#pragma once
// The population data of a table (see ITBTablePopulationData), in memory: storing it with
// the table comes with the table population commands.

#include "ITBTablePopulationData.h"
#include "TTBRefCountedObject.h"

class TBTablePopulationData : public TTBRefCountedObject<ITBTablePopulationData> {
public:
    void SetPopulationKind(int32 kind) override { fKind = kind; }
    int32 GetPopulationKind() const override { return fKind; }
    TabularFieldSettings& GetTabularFieldSettings() override { return fTabularField; }

private:
    int32 fKind = kSimpleTable;
    TabularFieldSettings fTabularField;
};
