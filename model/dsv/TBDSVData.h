#pragma once
// ITBDSVData on the view boss: the name of the view's project, empty when created and
// saved with the view.

#include "ITBDSVData.h"
#include "objectmodel/CPMUnknown.h"

class IPMStream;

class TBDSVData : public CPMUnknown<ITBDSVData> {
public:
    explicit TBDSVData(IPMUnknown* boss);

    const PMString& GetProjectName() const override { return fProjectName; }
    void SetProjectName(const PMString& name) override;

    void ReadWrite(IPMStream* stream, ImplementationID implementation);

private:
    PMString fProjectName;
};
