#pragma once
// The stories' rule-set facade with its re-applies recorded: which story, which range, in
// call order. By default each call goes on to the real re-apply; a test can answer instead
// (a failure, or success without touching a story that holds no placed records) and look
// at the document the moment a re-apply starts.

#include "base/RangeData.h"
#include "base/UID.h"
#include "objectmodel/PlugIn.h"

#include <functional>
#include <vector>

namespace RecordingRuleSetFacade {

struct Reapply {
    UID fStory;
    RangeData fRange;
    bool operator==(const Reapply&) const = default;
};

// The test plug-in putting the recording facade on every story; list it before the model.
PlugIn* GetPlugIn();
// Forgets the record and goes back to re-applying for real.
void Reset();
const std::vector<Reapply>& Reapplied();
// Non-zero: every re-apply answers it without re-applying. kSuccess with `forReal` false:
// success without re-applying.
void Answer(ErrorCode answer, bool forReal);
// Called as each re-apply starts.
void OnReapply(std::function<void()> hook);

}  // namespace RecordingRuleSetFacade
