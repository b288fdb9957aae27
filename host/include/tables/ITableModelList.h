#pragma once
// The tables anchored in a story, in text order: what a copy of text carries along and a
// paste of it reads back.

#include "objectmodel/IPMUnknown.h"
#include "tables/TablesIDs.h"

class ITableModel;

class ITableModelList : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITABLEMODELLIST;

    virtual int32 GetModelCount() const = 0;
    // The table (one reference), or null out of range.
    virtual ITableModel* QueryNthModel(int32 index) const = 0;
};
