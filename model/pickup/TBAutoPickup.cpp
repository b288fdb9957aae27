// The standard auto pickup. The pickup itself belongs to the document pickup subsystem,
// which is not in this build: both operations raise "not available yet" rather than
// pretend to have picked anything up.

#include "ITBAutoPickup.h"

#include "TBError.h"
#include "TBID.h"

#include "objectmodel/CPMUnknown.h"
#include "objectmodel/InterfaceFactory.h"

namespace {

[[noreturn]] void AutoPickupNotAvailable(const char* operation)
{
    PMString message("ITBAutoPickup::");
    message.Append(operation);
    message.Append(" is not available yet.");
    throw TBError(kTBUnexpectedErr, message, kTrue);
}

class TBAutoPickup : public CPMUnknown<ITBAutoPickup> {
public:
    explicit TBAutoPickup(IPMUnknown* boss) : CPMUnknown<ITBAutoPickup>(boss) {}

    ErrorCode Pickup(const PMString&, const PMString&, int16, ITBProject*, ITextModel*, const RangeData&) override
    {
        AutoPickupNotAvailable("Pickup");
    }
    ErrorCode PickupPrototype(ITextModel*, const RangeData&, PMString&) override
    {
        AutoPickupNotAvailable("PickupPrototype");
    }
};

}  // namespace

REGISTER_IMPLEMENTATION(TBAutoPickup, kTBAutoPickupImpl)
