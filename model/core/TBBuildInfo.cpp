/*
 * Reports a fixed version number in three parts and tells whether a given version equals it.
 */
#include "TBBuildInfo.h"

#include "TBID.h"
#include "objectmodel/InterfaceFactory.h"

namespace {

constexpr uint32 kMajorVersion = 17;
constexpr uint32 kMinorVersion = 0;
constexpr uint32 kStepVersion = 0;

}  // namespace

TBBuildInfo::TBBuildInfo(IPMUnknown* boss) : CPMUnknown<ITBBuildInfo>(boss) {}

uint32 TBBuildInfo::GetMajorVersion() const
{
    return kMajorVersion;
}

uint32 TBBuildInfo::GetMinorVersion() const
{
    return kMinorVersion;
}

uint32 TBBuildInfo::GetStepVersion() const
{
    return kStepVersion;
}

// Only an exact match counts, with no allowance for older or newer versions: 17.0.0 is accepted,
// while 17.0.1 fails on the step and 16.0.0 on the major number.
bool16 TBBuildInfo::IsCompatible(uint32 major, uint32 minor, uint32 step) const
{
    if (major != GetMajorVersion()) return kFalse;
    if (minor != GetMinorVersion()) return kFalse;
    if (step != GetStepVersion()) return kFalse;
    return kTrue;
}

REGISTER_IMPLEMENTATION(TBBuildInfo, kTBBuildInfoImpl)
