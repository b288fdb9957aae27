#pragma once
// The cell attributes a table style or a cell style defines itself (ITableCellAttributes'
// attributes and values), on the style. Applying the style gives its cells the values of its
// whole based-on chain, the style's own winning. Changed only by the set-style-attributes
// command (tables/TableStyleUtils.h).

#include "base/K2Vector.h"
#include "base/PMString.h"
#include "objectmodel/IPMUnknown.h"
#include "tables/ITableCellAttributes.h"
#include "tables/TablesIDs.h"

class ICellStyleAttributes : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ICELLSTYLEATTRIBUTES;

    // Empty when the style does not define the attribute.
    virtual PMString Get(ITableCellAttributes::eAttribute attribute) const = 0;
    // Every attribute the style defines, in the order of ITableCellAttributes::NthAttribute.
    virtual K2Vector<ITableCellAttributes::eAttribute> GetDefined() const = 0;

    // For the command (journaled): an empty value takes the attribute away.
    virtual void Set(ITableCellAttributes::eAttribute attribute, const PMString& value) = 0;
};
