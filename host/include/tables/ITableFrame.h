#pragma once
// A table in text: the owned item (kTableFrameBoss) at the table's anchor character
// (kTextChar_TableAnchor) of the story that holds the table's cell text. The composer
// stacks the table's rows where the anchor stands (ITableLayout).

#include "base/UID.h"
#include "objectmodel/IPMUnknown.h"
#include "tables/TablesIDs.h"

class ITableModel;

// The character a table is anchored at; U+0017 is accepted as one too.
constexpr char16_t kTextChar_TableAnchor = 0x0016;
constexpr char16_t kTextChar_TableContinued = 0x0017;

class ITableFrame : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITABLEFRAME;

    virtual UID GetTableUID() const = 0;
    // The table (one reference), or null.
    virtual ITableModel* QueryModel() const = 0;

    // For the anchor command (journaled).
    virtual void SetTableUID(UID table) = 0;
};
