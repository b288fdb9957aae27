// The customer's auto pickup, made instead of the standard one when the setting
// UseKestrelbyAutoPickup is on. Its pickup is not in this build: every operation raises
// "not available yet" rather than pretend to have picked anything up.

#include "ITBAutoPickup.h"

#include "TBError.h"
#include "TBID.h"

#include "objectmodel/CPMUnknown.h"
#include "objectmodel/InterfaceFactory.h"

namespace {

class TBKestrelbyAutoPickup : public CPMUnknown<ITBAutoPickup> {
public:
    explicit TBKestrelbyAutoPickup(IPMUnknown* boss) : CPMUnknown<ITBAutoPickup>(boss) {}

    ErrorCode Pickup(const PMString&, const PMString&, int16, ITBProject*, ITextModel*, const RangeData&) override
    {
        NotAvailable("Pickup");
    }
    ErrorCode PickupPrototype(ITextModel*, const RangeData&, PMString&) override { NotAvailable("PickupPrototype"); }
    void GetFieldNamesFromString(const PMString&, K2Vector<PMString>&) override
    {
        NotAvailable("GetFieldNamesFromString");
    }
    bool16 GetEndOfRecord(const PMString&, PMString&) override { NotAvailable("GetEndOfRecord"); }
    int32 GetPickupType(const PMString&) override { NotAvailable("GetPickupType"); }

private:
    [[noreturn]] static void NotAvailable(const char* operation)
    {
        PMString message("TBKestrelbyAutoPickup::");
        message.Append(operation);
        message.Append(" is not available yet.");
        throw TBError(kTBUnexpectedErr, message, kTrue);
    }
};

}  // namespace

REGISTER_IMPLEMENTATION(TBKestrelbyAutoPickup, kTBKestrelbyAutoPickupImpl)
