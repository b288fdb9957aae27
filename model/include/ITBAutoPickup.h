#pragma once
// Picking untagged document text up into field markers and records of a data source. Made
// by class for each run (the standard pickup, kTBAutoPickupBoss), used for one story range
// and released.

#include "TBID.h"

#include "base/PMString.h"
#include "base/RangeData.h"
#include "objectmodel/IPMUnknown.h"

class ITBProject;
class ITextModel;

class ITBAutoPickup : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITBAUTOPICKUP;

    // Picks the untagged text of the range up into the project's field markers and
    // records. `pickupText1` (white space stripped) chooses the kind: "REGEX..." a
    // regular-expression pickup, "USECHARSTYLES..." one by character styles, else the
    // prototype pickup, which also reads `pickupText2` and `flag`. 0 when done.
    virtual ErrorCode Pickup(const PMString& pickupText1, const PMString& pickupText2, int16 flag, ITBProject* project,
                             ITextModel* story, const RangeData& range) = 0;
    // The prototype text of the range for the pickup settings.
    virtual ErrorCode PickupPrototype(ITextModel* story, const RangeData& range, PMString& prototype) = 0;
};
