#pragma once
// While it lives, placed-count tracking is suspended: text that a rule places is counted by
// the rule's own placement, not again by the editing hooks. Resumes however the scope ends.

#include "base/BaseTypes.h"

class TBPlaceCountSuspension {
public:
    // `recount` asks for nothing more at the end as long as rules cannot recount.
    explicit TBPlaceCountSuspension(int16 recount);
    ~TBPlaceCountSuspension();
    TBPlaceCountSuspension(const TBPlaceCountSuspension&) = delete;
    TBPlaceCountSuspension& operator=(const TBPlaceCountSuspension&) = delete;

private:
    bool16 fSuspended = kFalse;
};
