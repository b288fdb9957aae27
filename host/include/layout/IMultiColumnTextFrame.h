#pragma once
// A text frame: shows part of one story. Frames threaded together share the story and
// are listed in thread order by the story's frame list.

#include "base/UID.h"
#include "layout/LayoutIDs.h"
#include "objectmodel/IPMUnknown.h"

class IMultiColumnTextFrame : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IMULTICOLUMNTEXTFRAME;

    virtual UID GetTextModelUID() const = 0;
    virtual UIDRef GetTextModelRef() const = 0;
    // Place of this frame in its story's thread (0 the first), -1 when not threaded.
    virtual int32 GetFrameIndex() const = 0;
    virtual bool16 IsLastFrame() const = 0;
    // The first text index the frame shows and how many it shows (see IFrameListCompanion);
    // a frame showing nothing answers a span of 0 at the index where its text would begin.
    virtual int32 GetTextStart() const = 0;
    virtual int32 GetTextSpan() const = 0;

    // Changes (inside commands: journaled for undo).
    virtual void SetTextModelUID(UID story) = 0;
};
