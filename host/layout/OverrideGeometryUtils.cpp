/*
 * Works out where a master item lies on a page that uses the master, by taking the item's
 * pasteboard bounds through the page's master-to-page matrix.
 */
#include "layout/IOverrideGeometryUtils.h"

#include "layout/IMasterPageTransform.h"
#include "layout/PageItemUtils.h"

#include "objectmodel/CPMUnknown.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"

namespace {

class OverrideGeometryUtils : public CPMUnknown<IOverrideGeometryUtils> {
public:
    explicit OverrideGeometryUtils(IPMUnknown* boss) : CPMUnknown<IOverrideGeometryUtils>(boss) {}

    PMMatrix GetMasterToPageMatrix(const UIDRef& page) const override
    {
        InterfacePtr<IMasterPageTransform> transform(page, IID_IMASTERPAGETRANSFORM);
        // A page without a master transform gets a default-constructed matrix, so callers have no
        // failure to test for.
        return transform ? transform->GetMasterToPageMatrix() : PMMatrix();
    }

    PMRect GetBoundsOnPage(const UIDRef& masterItem, const UIDRef& page) const override
    {
        return GetMasterToPageMatrix(page).Transform(PageItemUtils::GetPasteboardBounds(masterItem));
    }
};

}  // namespace

REGISTER_HOST_IMPLEMENTATION(OverrideGeometryUtils, kOverrideGeometryUtilsImpl)
