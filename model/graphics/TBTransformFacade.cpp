// The plug-in's transform and resize facades over the host's commands.

#include "ITBGeometryFacade.h"
#include "ITBTransformFacade.h"

#include "commands/CmdUtils.h"
#include "commands/ICommand.h"
#include "layout/IResizeItemsCmdData.h"
#include "layout/ITransformCmdData.h"
#include "layout/LayoutIDs.h"
#include "objectmodel/CPMUnknown.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"

namespace {

// Returned by both facades when the command or its data interface cannot be had; nothing has been
// processed then.
constexpr ErrorCode kCommandNotMadeErr = 259;

// `keepDefaults` is accepted for callers: the host's commands here keep no settings beyond
// what they are given, so there is nothing to reset.
class TBTransformFacade : public CPMUnknown<ITBTransformFacade> {
public:
    explicit TBTransformFacade(IPMUnknown* boss) : CPMUnknown<ITBTransformFacade>(boss) {}

    // Builds one host command for the whole item list, so all items share the same space, origin
    // and value.
    ErrorCode TransformItems(const UIDList& items, const Transform::CoordinateSpace& space,
                             const Transform::TransformOrigin& origin, const Transform::TransformValue& value,
                             int32 scaleMethod, bool16) override
    {
        InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kTransformPageItemsCmdBoss));
        InterfacePtr<ITransformCmdData> data(command, IID_ITRANSFORMCMDDATA);
        // This one test covers both pointers: without a command there is no data interface to
        // query, so `command` is valid below.
        if (!data) return kCommandNotMadeErr;
        // Items and data must both be on the command before it is processed, as it reads them when
        // it runs.
        command->SetItemList(items);
        data->Set(space, origin, value, scaleMethod);
        return CmdUtils::ProcessCommand(command);
    }
};

// Follows the same path as the transform facade, but changes bounds instead of applying a
// transform; `boundsKind` tells the host which bounds the resize value refers to.
class TBGeometryFacade : public CPMUnknown<ITBGeometryFacade> {
public:
    explicit TBGeometryFacade(IPMUnknown* boss) : CPMUnknown<ITBGeometryFacade>(boss) {}

    ErrorCode ResizeItems(const UIDList& items, const Transform::CoordinateSpace& space,
                          Geometry::BoundsKind boundsKind, const Transform::TransformOrigin& origin,
                          const Geometry::ResizeValue& value, bool16) override
    {
        InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kResizeItemsCmdBoss));
        InterfacePtr<IResizeItemsCmdData> data(command, IID_IRESIZEITEMSCMDDATA);
        if (!data) return kCommandNotMadeErr;
        command->SetItemList(items);
        data->Set(space, boundsKind, origin, value);
        // The host's result is passed on unchanged, so a caller can get other error codes than the
        // one defined above.
        return CmdUtils::ProcessCommand(command);
    }
};

}  // namespace

// Both classes are local to this source, so other code reaches them through the implementation IDs
// registered here and their interfaces.
REGISTER_IMPLEMENTATION(TBTransformFacade, kTBTransformFacadeImpl)
REGISTER_IMPLEMENTATION(TBGeometryFacade, kTBGeometryFacadeImpl)
