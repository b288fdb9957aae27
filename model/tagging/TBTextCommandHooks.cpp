// The suspension of the field markers' text command hooks as a service (see
// ITBTextCommandHooks): the hooks' own counters, which their scope classes move too.

#include "ITBTextCommandHooks.h"
#include "TBID.h"
#include "TBTextCommandPostProcess.h"
#include "TBTextCommandPreProcess.h"

#include "objectmodel/CPMUnknown.h"
#include "objectmodel/InterfaceFactory.h"

namespace {

class TBTextCommandHooks : public CPMUnknown<ITBTextCommandHooks> {
public:
    explicit TBTextCommandHooks(IPMUnknown* boss) : CPMUnknown<ITBTextCommandHooks>(boss) {}

    // The counter is shared with the scope classes, so suspensions nest: two Suspend calls give 1,
    // then 2, and the hook works again only after two Resume calls. Each Resume needs its own
    // earlier Suspend: from 0 it would reach -1, and the next Suspend would only return to 0,
    // which suspends nothing.
    int16 SuspendPreProcess() override { return TBTextCommandPreProcess::Suspend(); }
    int16 ResumePreProcess() override { return TBTextCommandPreProcess::Resume(); }
    int16 SuspendPostProcess() override { return TBTextCommandPostProcess::Suspend(); }
    int16 ResumePostProcess() override { return TBTextCommandPostProcess::Resume(); }
    bool16 IsPostProcessSuspended() const override { return TBTextCommandPostProcess::IsSuspended(); }
    bool16 CountsUnplacing(ITextModel* story) const override
    {
        // Mirrors the tests Unplaced makes before it looks at the range, so keep both in step.
        // kTrue lets any story pass when the front-document utility is absent.
        return story && !TBTextCommandPreProcess::IsSuspended() &&
                       !TBTextCommandPreProcess::IsPlaceCountTrackingSuspended() &&
                       TBTextCommandPreProcess::IsOfFrontDocument(story, kTrue)
                   ? kTrue
                   : kFalse;
    }
};

}  // namespace

REGISTER_IMPLEMENTATION(TBTextCommandHooks, kTBTextCommandHooksImpl)
