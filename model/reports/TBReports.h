#pragma once
// The reports service (see ITBReports).

#include "ITBReports.h"
#include "objectmodel/CPMUnknown.h"

class TBReports : public CPMUnknown<ITBReports> {
public:
    explicit TBReports(IPMUnknown* boss);

    void ReportCommands() const override;
    void ReportDatasourceRecords(const UIDRef& project, bool16 open) const override;
};
