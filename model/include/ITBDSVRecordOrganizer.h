#pragma once
// Puts the rows of a view's panel table in order: sorted by the view's sort options, or
// grouped by its group options into nested group rows.

#include "TBID.h"
#include "base/BaseTypes.h"
#include "objectmodel/IPMUnknown.h"

class ITBDSVRecordOrganizer : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITBDSVRECORDORGANIZER;

    // Takes the group rows out and sorts every record row.
    virtual void Sort() = 0;
    // Sorts the record rows inside each group; rows never move between groups.
    virtual void PartialSort() = 0;
    // Regroups every row; with `expandAll` every new group is expanded. 0 when a group row
    // could not be made.
    virtual bool16 Group(bool16 expandAll) = 0;
    // Group when the view is grouped, else Sort.
    virtual void GroupOrSort(bool16 expandAll) = 0;
};
