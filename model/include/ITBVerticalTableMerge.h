#pragma once
// Vertical merges of planned areas of a populated table (areas as
// ITBTableAttributeUtils::GetMergeVerticalGridAreas finds them), on the utility boss. Merges
// are host commands inside the caller's sequence; what merged before a failure stays merged.

#include "TBError.h"
#include "TBID.h"
#include "base/BaseTypes.h"
#include "base/GridArea.h"
#include "base/K2Vector.h"
#include "base/RangeData.h"
#include "base/UID.h"
#include "objectmodel/IPMUnknown.h"

class ITableModel;
class PMString;

class ITBVerticalTableMerge : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITBVERTICALTABLEMERGE;

    // Merges the areas within the text frames that show them: an area running into the next
    // frame is merged down to the frame's bottom, the rest separately with the area's content
    // repeated at its top. With `groupColumnsOnly`, an area reaches no deeper than the area
    // covering its top row in the nearest group column to its left (the table label's
    // "grouping" columns; every column when it names none). Columns headed
    // "keepmergedcellstogether" merge whole. 0, or the error code with `error` saying why.
    virtual int32 SpecialVerticalTableMerge(ITableModel* table, const K2Vector<GridArea>& areas,
                                            bool16 groupColumnsOnly, PMString* error) const = 0;
    // Merges every area of two or more rows the host accepts, in list order; the areas move
    // up by the rows the merges take away. 0, or the error code with `error` saying why.
    virtual int32 NormalVerticalMerge(ITableModel* table, K2Vector<GridArea>& areas, PMString* error) const = 0;
    // The special merge for every table of the story's range, per table frame, until its
    // layout holds still. Code 0, or 0x53517 with the merge's message.
    virtual TBError DoPageContrainedVerticalTableMergeForStory(const UIDRef& story, const RangeData& range) const = 0;
};
