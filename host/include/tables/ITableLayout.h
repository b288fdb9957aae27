#pragma once
// Where the rows of a table anchored in text are composed: on the table (kTableModelBoss).
// The rows are stacked from the anchor on, through the columns and threaded frames of the
// story (compose/LineComposer.h); each frame holding rows shows one part of the table.
// Worked out from the text each time, so it is right after every edit and resize.

#include "base/GridAddress.h"
#include "base/K2Vector.h"
#include "base/PMRect.h"
#include "base/TableTypes.h"
#include "base/UID.h"
#include "objectmodel/IPMUnknown.h"
#include "tables/TablesIDs.h"

class ITableLayout : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITABLELAYOUT;

    struct Part {
        int32 fFrameIndex = -1;  // in the story's frame list
        UID fTextFrame;          // the multi-column text frame showing the part
        RowRange fRows;          // the rows the part shows
        PMRect fBounds;          // in the text frame's inner space (its spline's)
    };

    // The anchor holding the table (kTableFrameBoss), or kInvalidUID when it is in no text.
    virtual UID GetAnchorUID() const = 0;
    // The parts in thread order; empty when no row is composed.
    virtual K2Vector<Part> GetParts() const = 0;
    // The box of the cell (its row's top and bottom, its columns' edges) in the inner space
    // of the text frame showing its row; false when that row is not composed.
    virtual bool16 GetCellBounds(const GridAddress& cell, PMRect* bounds) const = 0;

    // Composes the table through `row` (a row of the table's total rows), so that the frames
    // and rows asked for after it are up to date; kFailure for a row outside the table. The
    // parts are worked out afresh on every query, so nothing moves here: the row asked for is
    // noted, and GetRecomposedRows lists them for tests.
    virtual ErrorCode RecomposeThruModelRow(int32 row) = 0;
    // The rows the table was composed through since it was loaded, in the order asked.
    virtual K2Vector<int32> GetRecomposedRows() const = 0;
};
