/*
 * Turns a transform request into a kTransformPageItemsCmdBoss command, runs it and returns its
 * result; the facade keeps no state and changes no item itself.
 */
#include "layout/ITransformFacade.h"

#include "layout/ITransformCmdData.h"

#include "commands/CmdUtils.h"
#include "commands/ICommand.h"
#include "objectmodel/CPMUnknown.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"

namespace {

class TransformFacade : public CPMUnknown<ITransformFacade> {
public:
    explicit TransformFacade(IPMUnknown* boss) : CPMUnknown<ITransformFacade>(boss) {}

    ErrorCode TransformItems(const UIDList& items, const Transform::CoordinateSpace& space,
                             const Transform::TransformOrigin& origin, const Transform::TransformValue& value,
                             int32 scaleMethod) override
    {
        InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kTransformPageItemsCmdBoss));
        InterfacePtr<ITransformCmdData> data(command, IID_ITRANSFORMCMDDATA);
        // Without the data interface the parameters have nowhere to go, so nothing is processed.
        if (!data) return kFailure;
        // Parameters and item list must both be in place before ProcessCommand, which runs the
        // command with what it then holds.
        data->Set(space, origin, value, scaleMethod);
        command->SetItemList(items);
        return CmdUtils::ProcessCommand(command);
    }
};

}  // namespace

REGISTER_HOST_IMPLEMENTATION(TransformFacade, kTransformFacadeImpl)
