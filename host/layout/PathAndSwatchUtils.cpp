// Two small utilities of page items: whether a path makes a line or a frame, and which
// swatch of a document is its stock one.

#include "layout/IPathGeometry.h"
#include "layout/IPathUtils.h"
#include "layout/ISwatchList.h"
#include "layout/ISwatchUtils.h"

#include "layout/LayoutIDs.h"
#include "objectmodel/CPMUnknown.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/ObjectModelIDs.h"
#include "objectmodel/ObjectModelStartup.h"
#include "objectmodel/Resources.h"

namespace {

class PathUtils : public CPMUnknown<IPathUtils> {
public:
    explicit PathUtils(IPMUnknown* boss) : CPMUnknown<IPathUtils>(boss) {}

    PageItemKind WhichKindOfPageItem(const IPathGeometry* path) const override
    {
        // A null path falls to kFrameOrShape, as does each kind other than kLine.
        return path && path->GetPathKind() == IPathGeometry::kLine ? kLine : kFrameOrShape;
    }
};

// Puts SwatchUtils::GetDefaultSwatchUID behind an interface on the utilities boss and adds the
// null check, so a caller without a database gets kInvalidUID.
class SwatchUtilities : public CPMUnknown<ISwatchUtils> {
public:
    explicit SwatchUtilities(IPMUnknown* boss) : CPMUnknown<ISwatchUtils>(boss) {}

    UID GetDefaultSwatchUID(IDataBase* db) const override
    {
        return db ? SwatchUtils::GetDefaultSwatchUID(db) : kInvalidUID;
    }
};

const PlugInResources& PathAndSwatchUtilsResources()
{
    // Filled by the lambda on the first call and kept for the life of the program, so the returned
    // reference stays good.
    static const PlugInResources resources = [] {
        PlugInResources r;
        r.fPluginID = kHostPluginID;
        r.fName = "host path and swatch utilities";
        // Adds both interfaces to kUtilsBoss instead of defining a class. The implementation IDs
        // must be the ones registered at the end of the file, or the interfaces would have no
        // class behind them.
        r.fAddIns = {{kUtilsBoss, {{IID_IPATHUTILS, kPathUtilsImpl}, {IID_ISWATCHUTILS, kSwatchUtilsImpl}}}};
        return r;
    }();
    return resources;
}

}  // namespace

REGISTER_HOST_IMPLEMENTATION(PathUtils, kPathUtilsImpl)
REGISTER_HOST_IMPLEMENTATION(SwatchUtilities, kSwatchUtilsImpl)

[[maybe_unused]] static const bool gPathAndSwatchUtilsResourcesAdded = AddHostResources(&PathAndSwatchUtilsResources);
