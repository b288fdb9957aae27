#pragma once
// A story's text frames (multi-column text frames) in thread order. Kept by the story;
// declared here so that frames can find their place without knowing the text module.

#include "base/UID.h"
#include "layout/LayoutIDs.h"
#include "objectmodel/IPMUnknown.h"

class IFrameList : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IFRAMELIST;

    virtual int32 GetFrameCount() const = 0;
    virtual UID GetNthFrameUID(int32 index) const = 0;  // kInvalidUID out of range
    virtual int32 GetFrameIndex(UID frame) const = 0;   // -1 when not in the thread
    virtual UID GetTextModelUID() const = 0;

    // Changes (inside commands: journaled for undo).
    virtual void InsertFrame(UID frame, int32 at) = 0;  // at -1 or past the end: appended
    virtual void RemoveFrame(int32 index) = 0;
};
