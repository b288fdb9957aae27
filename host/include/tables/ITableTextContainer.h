#pragma once
// The story whose threads hold a table's cell text.

#include "base/UID.h"
#include "objectmodel/IPMUnknown.h"
#include "tables/TablesIDs.h"

class ITextModel;

class ITableTextContainer : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITABLETEXTCONTAINER;

    virtual UID GetTextModelUID() const = 0;
    // The story (one reference), or null.
    virtual ITextModel* QueryTextModel() const = 0;

    // Building the table (its commands only; journaled for undo).
    virtual void SetTextModelUID(UID story) = 0;
};
