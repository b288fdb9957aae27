#pragma once
// ITBDSVData on the view boss: the name of the view's project, empty when created.

#include "ITBDSVData.h"
#include "objectmodel/CPMUnknown.h"

class TBDSVData : public CPMUnknown<ITBDSVData> {
public:
    explicit TBDSVData(IPMUnknown* boss);

    const PMString& GetProjectName() const override { return fProjectName; }
    void SetProjectName(const PMString& name) override { fProjectName = name; }

private:
    PMString fProjectName;
};
