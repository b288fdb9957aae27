#pragma once
// Picks the selected cells of one table up into records: finds each row's or column's
// record through the lookup field and marks the cells up as its fields. Made fresh for
// every pickup (kTBCellSelectionPickupBoss).

#include "ITBUpdateSuite.h"
#include "TBID.h"

#include "base/GridArea.h"
#include "base/PMString.h"
#include "objectmodel/IPMUnknown.h"

class IDFile;
class ITableModel;
class ITBProject;

class ITBCellSelectionPickup : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITBCELLSELECTIONPICKUP;

    // Raises TBError on failure. `script` may be null.
    virtual void Pickup(const PMString& lookupFieldName, const PMString& fieldNames, bool16 deleteSurroundingText,
                        const PMString& prefix, const PMString& suffix, ITableModel* table, const GridArea& area,
                        ITBProject* project, ITBUpdateSuite::eCellSelectionAffectType mode, bool16 synchronise,
                        const IDFile* script, bool16 scriptOncePerTable) = 0;
};
