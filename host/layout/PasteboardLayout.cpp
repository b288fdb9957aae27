/*
 * Works out where a spread's pages and pasteboard lie in the spread's own space, and how far down
 * the stack that space begins. The bounds are gathered afresh from the pages at each call, while
 * the offset comes from the spread list on the database's root object.
 */
#include "PasteboardLayout.h"

#include "SpreadList.h"

#include "layout/IGeometry.h"
#include "layout/ISpread.h"
#include "layout/ISpreadList.h"
#include "layout/TransformUtils.h"

#include "database/IDataBase.h"
#include "objectmodel/InterfacePtr.h"

namespace PasteboardLayout {

PMRect GetPagesBounds(const UIDRef& spread)
{
    InterfacePtr<ISpread> pages(spread, IID_ISPREAD);
    PMRect bounds;
    bool first = true;
    for (int32 i = 0; pages && i < pages->GetNumPages(); ++i) {
        const UIDRef page(spread.GetDataBase(), pages->GetNthPageUID(i));
        InterfacePtr<IGeometry> geometry(page, IID_IGEOMETRY);
        if (!geometry) continue;
        InterfacePtr<IPMUnknown> pageObject(page, IID_IBOSS);
        const PMRect box = geometry->GetPathBoundingBox(InnerToSpreadMatrix(pageObject));
        // The first box replaces the default rectangle instead of joining it, which would pull the
        // default into the union. Pages without geometry are passed over before this and leave the
        // flag set.
        if (first)
            bounds = box;
        else
            bounds.Union(box);
        first = false;
    }
    return bounds;
}

PMRect GetPasteboardBounds(const UIDRef& spread)
{
    PMRect bounds = GetPagesBounds(spread);
    // A negative inset grows the rectangle: sides at 0 and 100 move to -36 and 136.
    bounds.Inset(-kPasteboardMargin, -kPasteboardMargin);
    return bounds;
}

PMReal GetSpreadOffset(const UIDRef& spread)
{
    IDataBase* db = spread.GetDataBase();
    if (!db) return 0.0;
    InterfacePtr<ISpreadList> list(db, db->GetRootUID(), IID_ISPREADLIST);
    // The list is the one that keeps the places.
    const auto* places = dynamic_cast<const SpreadList*>(list.get());
    return places ? places->GetSpreadOffset(spread.GetUID()) : PMReal(0.0);
}

}  // namespace PasteboardLayout
