#pragma once
// The column option attributes as table attributes: column attributes whose changes damage
// the layout. Their words in dumps come from their text attribute report.

#include "objectmodel/CPMUnknown.h"
#include "tables/ITableAttrReport.h"

class TBTableColumnAttrReport : public CPMUnknown<ITableAttrReport> {
public:
    explicit TBTableColumnAttrReport(IPMUnknown* boss) : CPMUnknown<ITableAttrReport>(boss) {}

    void AppendDescription(PMString&, IDataBase*) const override {}
    int32 GetType() const override { return kColumnAttr; }
    int32 GetDamageNotification() const override { return kLayoutDamage; }
};
