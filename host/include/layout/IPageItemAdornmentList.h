#pragma once
// The adornments of a page item: classes that draw over or under the item, in the order they
// were added. Each class is listed once.

#include "base/K2Vector.h"
#include "layout/IAdornmentShape.h"
#include "layout/LayoutIDs.h"
#include "objectmodel/IPMUnknown.h"
#include "objectmodel/InterfacePtr.h"

#include <vector>

class IPageItemAdornmentList : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IPAGEITEMADORNMENTLIST;

    virtual K2Vector<ClassID> GetAdornments() const = 0;
    virtual bool16 HasAdornment(ClassID adornment) const = 0;
    // The adornment objects of the listed classes whose draw order has any of the bits of
    // `drawOrder`, in list order. The item has one object per class, made when first asked
    // for and kept while the item is in memory; a class that is not an IAdornmentShape is
    // left out.
    virtual std::vector<InterfacePtr<IAdornmentShape>> QueryAdornments(int32 drawOrder) const = 0;

    // For the adornment commands (journaled). Adding a listed class or removing an unlisted
    // one changes nothing.
    virtual void AddAdornment(ClassID adornment) = 0;
    virtual void RemoveAdornment(ClassID adornment) = 0;
};
