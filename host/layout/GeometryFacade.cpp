/*
 * Offers measuring and resizing of page items through one interface. Measuring calls GeometryOps
 * directly because it changes nothing, while resizing goes through a command so that the change is
 * processed as one step for all the items.
 */
#include "layout/IGeometryFacade.h"

#include "GeometryOps.h"
#include "layout/IResizeItemsCmdData.h"

#include "commands/CmdUtils.h"
#include "commands/ICommand.h"
#include "objectmodel/CPMUnknown.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"

namespace {

class GeometryFacade : public CPMUnknown<IGeometryFacade> {
public:
    explicit GeometryFacade(IPMUnknown* boss) : CPMUnknown<IGeometryFacade>(boss) {}

    PMRect GetItemBounds(const UIDRef& item, const Transform::CoordinateSpace& space,
                         Geometry::BoundsKind kind) const override
    {
        return GeometryOps::ItemBounds(item, space, kind);
    }

    PMRect GetItemsBounds(const UIDList& items, const Transform::CoordinateSpace& space,
                          Geometry::BoundsKind kind) const override
    {
        PMRect bounds = kEmptyRect;
        bool any = false;
        for (int32 i = 0; i < items.Length(); ++i) {
            bool found = false;
            const PMRect box = GeometryOps::ItemBounds(items.GetRef(i), space, kind, &found);
            // An item without bounds answers kEmptyRect, which must not be joined in as if it were
            // a real box.
            if (!found) continue;
            // The first box is copied, not joined to the starting kEmptyRect, which could
            // otherwise stretch the result. If nothing is found, kEmptyRect itself is the answer.
            if (any)
                bounds.Union(box);
            else
                bounds = box;
            any = true;
        }
        return bounds;
    }

    ErrorCode ResizeItems(const UIDList& items, const Transform::CoordinateSpace& space, Geometry::BoundsKind kind,
                          const Transform::TransformOrigin& origin, const Geometry::ResizeValue& value) override
    {
        InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kResizeItemsCmdBoss));
        InterfacePtr<IResizeItemsCmdData> data(command, IID_IRESIZEITEMSCMDDATA);
        if (!data) return kFailure;
        // The data and the item list both have to be in place before ProcessCommand, as the
        // command reads them while it runs. An empty list comes back as a failure from there.
        data->Set(space, kind, origin, value);
        command->SetItemList(items);
        return CmdUtils::ProcessCommand(command);
    }
};

}  // namespace

REGISTER_HOST_IMPLEMENTATION(GeometryFacade, kGeometryFacadeImpl)
