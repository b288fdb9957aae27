#pragma once
// The character style of a story's text run by run, as the pickups read it: unstyled text
// (the root style) counts as no style.

#include "base/PMString.h"
#include "base/UID.h"

class IAttributeStrand;
class ITextModel;

class TBAutoPickupStyleRuns {
public:
    explicit TBAutoPickupStyleRuns(ITextModel* story);
    ~TBAutoPickupStyleRuns();
    TBAutoPickupStyleRuns(const TBAutoPickupStyleRuns&) = delete;
    TBAutoPickupStyleRuns& operator=(const TBAutoPickupStyleRuns&) = delete;

    // The style at `index` (kInvalidUID for none); `runEnd` the end of the run there.
    UID StyleAt(int32 index, int32& runEnd) const;
    // Its name; empty for none or when it cannot be looked up.
    PMString NameOf(UID style) const;

private:
    ITextModel* fStory;
    IAttributeStrand* fStrand;
    UID fRoot = kInvalidUID;
};
