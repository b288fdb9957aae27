// The cell-selection pickup. Matching cells to records and marking them up is not in this
// build: the pickup raises "not available yet" rather than pretend to have picked
// anything up.

#include "ITBCellSelectionPickup.h"

#include "TBError.h"
#include "TBID.h"

#include "objectmodel/CPMUnknown.h"
#include "objectmodel/InterfaceFactory.h"

namespace {

class TBCellSelectionPickup : public CPMUnknown<ITBCellSelectionPickup> {
public:
    explicit TBCellSelectionPickup(IPMUnknown* boss) : CPMUnknown<ITBCellSelectionPickup>(boss) {}

    void Pickup(const PMString&, const PMString&, bool16, const PMString&, const PMString&, ITableModel*,
                const GridArea&, ITBProject*, ITBUpdateSuite::eCellSelectionAffectType, bool16, const IDFile*,
                bool16) override
    {
        throw TBError(kTBUnexpectedErr, PMString("ITBCellSelectionPickup::Pickup is not available yet."), kTrue);
    }
};

}  // namespace

REGISTER_IMPLEMENTATION(TBCellSelectionPickup, kTBCellSelectionPickupImpl)
