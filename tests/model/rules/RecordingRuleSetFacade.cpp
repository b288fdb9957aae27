/*
 * Puts a subclass of TBRuleSetFacade on the story boss, so that a forced re-apply of a story's
 * rules passes through it and leaves a record. The override and the namespace's functions meet in
 * one static state: a test sets the answer and the hook there beforehand and reads the calls back
 * afterwards. That state lasts as long as the process, so a test that needs a clean start has to
 * call Reset first.
 */
#include "RecordingRuleSetFacade.h"

#include "TBID.h"
#include "TBRuleSetFacade.h"

#include "objectmodel/Boss.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/Resources.h"
#include "text/TextIDs.h"

namespace {

constexpr PluginID kRecordingFacadePluginID{0x1918B0};
constexpr ImplementationID kRecordingRuleSetFacadeImpl{0x1918B1};

struct State {
    std::vector<RecordingRuleSetFacade::Reapply> fReapplied;
    ErrorCode fAnswer = kSuccess;
    bool fForReal = true;
    std::function<void()> fHook;
};

State& Current()
{
    static State state;
    return state;
}

class RecordingFacade : public TBRuleSetFacade {
public:
    using TBRuleSetFacade::TBRuleSetFacade;

    ErrorCode ForceReapplyRuleSet(bool16* changed, RangeData* range, TBUpdateDocumentStats* stats) override
    {
        State& state = Current();
        // The range is copied, so the record does not depend on the caller's object; a call
        // without a range is recorded as (-1, -1).
        state.fReapplied.push_back({::GetUIDRef(this).GetUID(), range ? *range : RangeData(-1, -1)});
        // Runs after the call is recorded and before the answer is chosen, so the hook finds its
        // own call in Reapplied() and also runs when nothing is re-applied.
        if (state.fHook) state.fHook();
        if (state.fAnswer != kSuccess || !state.fForReal) return state.fAnswer;
        return TBRuleSetFacade::ForceReapplyRuleSet(changed, range, stats);
    }
};

InterfaceFactory*& RecordingFacadeFactoryList()
{
    static InterfaceFactory* head = nullptr;
    return head;
}

const PlugInResources& RecordingFacadeResources()
{
    static const PlugInResources resources{kRecordingFacadePluginID,
                                           "recording-rule-set-facade",
                                           {},
                                           {{kTextStoryBoss, {{IID_ITBRULESETFACADE, kRecordingRuleSetFacadeImpl}}}},
                                           {},
                                           {}};
    return resources;
}

}  // namespace

TZ_DEFINE_IMPLEMENTATION_(RecordingFacadeFactoryList, RecordingFacade, kRecordingRuleSetFacadeImpl, nullptr)

namespace RecordingRuleSetFacade {

PlugIn* GetPlugIn()
{
    static PlugIn plugIn(&RecordingFacadeResources, &RecordingFacadeFactoryList);
    return &plugIn;
}

void Reset()
{
    Current() = State();
}

const std::vector<Reapply>& Reapplied()
{
    return Current().fReapplied;
}

void Answer(ErrorCode answer, bool forReal)
{
    Current().fAnswer = answer;
    Current().fForReal = forReal;
}

void OnReapply(std::function<void()> hook)
{
    Current().fHook = std::move(hook);
}

}  // namespace RecordingRuleSetFacade
