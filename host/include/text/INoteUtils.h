#pragma once
// The notes of stories as a utility on the utility boss: the note anchored at a text index,
// and the story-wide note work that callers ask for once before they add notes to a story.
// The stand-in does no story-wide work: it records each story asked about, for tests.

#include "base/K2Vector.h"
#include "base/UID.h"
#include "objectmodel/IPMUnknown.h"
#include "text/TextIDs.h"

class ITextModel;

class INoteUtils : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_INOTEUTILS;

    // The note whose anchor is the character at `index` of `story`; kInvalidUID when none.
    virtual UID GetNoteAt(const ITextModel* story, int32 index) const = 0;
    // The story-wide note work: kSuccess. Recorded, nothing changes.
    virtual ErrorCode ProcessStoryNotes(ITextModel* story) = 0;
    // The stories ProcessStoryNotes was called with, first call first.
    virtual K2Vector<UIDRef> GetProcessedStories() const = 0;
    virtual void ClearRecord() = 0;
};
