#pragma once
// A suite of the active selection: keeps the hidden table-attribute character that a table
// carries out of the user's text selection.

#include "TBID.h"
#include "base/BaseTypes.h"
#include "objectmodel/IPMUnknown.h"

class ITBTableAttrSuite : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITBTABLEATTRSUITE;

    // False when no concrete suite of the selection supports it.
    virtual bool16 IsTableAttrCharSelected() const = 0;
    // Moves the text selection off the table-attribute character.
    virtual void AdjustSelectionToExcludeAttrChar() = 0;
};
