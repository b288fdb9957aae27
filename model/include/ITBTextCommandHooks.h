#pragma once
// Suspending the field markers' text command hooks, on the utility boss
// (Utils<ITBTextCommandHooks>), for the subsystems before the field markers that edit tagged
// text themselves (repairs of markers, clearing them, taking out marker characters): the
// hooks neither count placements for those edits nor widen or protect their ranges. The
// counters are the hooks' own and process-wide, so that suspensions from either side nest;
// each Suspend needs its Resume, which TBTextCommandHooksSuspension pairs.

#include "TBID.h"

#include "base/BaseTypes.h"
#include "objectmodel/IPMUnknown.h"
#include "objectmodel/Utils.h"

class ITextModel;

class ITBTextCommandHooks : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITBTEXTCOMMANDHOOKS;

    // Each answers the counter's new value.
    virtual int16 SuspendPreProcess() = 0;
    virtual int16 ResumePreProcess() = 0;
    virtual int16 SuspendPostProcess() = 0;
    virtual int16 ResumePostProcess() = 0;
    // While it is, whoever suspended it counts the placements of new text (or means them
    // not to count).
    virtual bool16 IsPostProcessSuspended() const = 0;
    // Whether deleting a placed field's markers from `story` now takes the placement off the
    // field's placed count (the delete hook runs and counts for that story).
    virtual bool16 CountsUnplacing(ITextModel* story) const = 0;
};

// The hooks asked for suspended for as long as this lives, also when an exception leaves
// the scope. Without the service nothing is suspended, and Suspended() says so.
class TBTextCommandHooksSuspension {
public:
    enum eHooks : int32 { kPreProcess = 1, kPostProcess = 2, kBoth = 3 };

    explicit TBTextCommandHooksSuspension(eHooks hooks) : fHooks(hooks)
    {
        if (!fService) return;
        if (fHooks & kPreProcess) fService->SuspendPreProcess();
        if (fHooks & kPostProcess) fService->SuspendPostProcess();
    }
    ~TBTextCommandHooksSuspension()
    {
        if (!fService) return;
        if (fHooks & kPostProcess) fService->ResumePostProcess();
        if (fHooks & kPreProcess) fService->ResumePreProcess();
    }
    TBTextCommandHooksSuspension(const TBTextCommandHooksSuspension&) = delete;
    TBTextCommandHooksSuspension& operator=(const TBTextCommandHooksSuspension&) = delete;

    bool Suspended() const { return fService.get() != nullptr; }

private:
    eHooks fHooks;
    Utils<ITBTextCommandHooks> fService;
};
