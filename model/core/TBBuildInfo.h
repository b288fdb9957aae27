#pragma once
// The version of this build: 17.0.0, the numbers the plug-in's XML files carry.

#include "ITBBuildInfo.h"

#include "objectmodel/CPMUnknown.h"

class TBBuildInfo : public CPMUnknown<ITBBuildInfo> {
public:
    explicit TBBuildInfo(IPMUnknown* boss);

    uint32 GetMajorVersion() const override;
    uint32 GetMinorVersion() const override;
    uint32 GetStepVersion() const override;
    bool16 IsCompatible(uint32 major, uint32 minor, uint32 step) const override;
};
