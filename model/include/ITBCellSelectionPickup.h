#pragma once
// Picks the selected cells of one table up into records: finds each row's or column's
// record through the lookup field and marks the cells up as its fields. Made fresh for
// every pickup (kTBCellSelectionPickupBoss).

#include "ITBUpdateSuite.h"
#include "TBID.h"

#include "base/GridArea.h"
#include "base/PMString.h"
#include "objectmodel/IPMUnknown.h"

class ITableModel;
class ITBProject;

class ITBCellSelectionPickup : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITBCELLSELECTIONPICKUP;

    // Cells of `area` whose whole text is a value of the lookup field become that field of
    // its record, their neighbours the fields `fieldNames` lists (mode 0: the table's
    // headings). `script`, when given, is the Lua source of a cell finder script run once per
    // row (or per table). One undo step; with `synchronise` the project's placements are
    // counted again afterwards. Problems are shown to the user.
    virtual void Pickup(const PMString& lookupFieldName, const PMString& fieldNames, bool16 deleteSurroundingText,
                        const PMString& prefix, const PMString& suffix, ITableModel* table, const GridArea& area,
                        ITBProject* project, ITBUpdateSuite::eCellSelectionAffectType mode, bool16 synchronise,
                        const PMString* script, bool16 scriptOncePerTable) = 0;
};
