#pragma once
// The version of this build of the model plug-in, and whether another component's version
// matches it. The numbers are the ones the XML files carry in "major", "minor", "step".

#include "TBID.h"
#include "base/BaseTypes.h"
#include "objectmodel/IPMUnknown.h"

class ITBBuildInfo : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITBBUILDINFO;

    virtual uint32 GetMajorVersion() const = 0;
    virtual uint32 GetMinorVersion() const = 0;
    virtual uint32 GetStepVersion() const = 0;
    // True exactly when all three numbers equal this build's: older and newer versions
    // alike are incompatible.
    virtual bool16 IsCompatible(uint32 major, uint32 minor, uint32 step) const = 0;
};
