#pragma once
// Counts the fields and locked fields a walk meets, or locks fields (markers of types 6
// and 7, frames of type 3: left alone by updates), or unlocks locked fields again. Text in
// a locked story or on a locked layer is neither counted nor changed. Locking never moves
// a placed count.

#include "TBTagProcessor.h"

class TBSelectedFieldTypesTagProcessor : public TBTagProcessor {
public:
    enum eMode : int32 { kLock = 0, kUnlock = 1, kCount = 2 };

    explicit TBSelectedFieldTypesTagProcessor(eMode mode) : fMode(mode) {}

    bool16 HasFields() const { return fLockedCount > 0 || fUnlockedCount > 0; }
    bool16 HasMoreLockedThanUnlocked() const { return fUnlockedCount < fLockedCount; }
    int32 GetLockedCount() const { return fLockedCount; }
    int32 GetUnlockedCount() const { return fUnlockedCount; }

    bool16 ProcessTag(ITextModel* story, int32 start, int32 length, ITBTagBoundsAttrData* startMarker,
                      ITBTagBoundsAttrData* endMarker, bool16 insideRange) override;
    bool16 ProcessAdornedStory(ITextModel*, int32, ITBPageItemData*) override { return kTrue; }
    // False in the lock and unlock modes when the frame's command cannot be made.
    bool16 ProcessAdornedFrame(const UIDRef& frame, ITBPageItemData* data) override;

private:
    eMode fMode;
    int32 fLockedCount = 0;
    int32 fUnlockedCount = 0;
};
