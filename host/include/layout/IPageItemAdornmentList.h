#pragma once
// The adornments of a page item: classes that draw over or under the item, in the order they
// were added. Each class is listed once.

#include "base/K2Vector.h"
#include "layout/LayoutIDs.h"
#include "objectmodel/IPMUnknown.h"

class IPageItemAdornmentList : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IPAGEITEMADORNMENTLIST;

    virtual K2Vector<ClassID> GetAdornments() const = 0;
    virtual bool16 HasAdornment(ClassID adornment) const = 0;

    // For the adornment commands (journaled). Adding a listed class or removing an unlisted
    // one changes nothing.
    virtual void AddAdornment(ClassID adornment) = 0;
    virtual void RemoveAdornment(ClassID adornment) = 0;
};
