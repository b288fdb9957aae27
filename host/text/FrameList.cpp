/*
 * Keeps the UIDs of a story's text frames in thread order and streams them with the story.
 * Inserting turns away an invalid frame or one already listed, so that a frame has one index, and
 * lookups outside the list give kInvalidUID.
 */
#include "layout/IFrameList.h"

#include "base/IPMStream.h"
#include "base/K2Vector.h"
#include "base/StreamUtil.h"
#include "objectmodel/Boss.h"
#include "objectmodel/CPMUnknown.h"
#include "objectmodel/InterfaceFactory.h"
#include "text/TextIDs.h"

#include <algorithm>

namespace {

// The story's thread of text frames, on the story itself.
class FrameList : public CPMUnknown<IFrameList> {
public:
    explicit FrameList(IPMUnknown* boss) : CPMUnknown<IFrameList>(boss) {}

    int32 GetFrameCount() const override { return fFrames.Length(); }
    UID GetNthFrameUID(int32 index) const override
    {
        return index >= 0 && index < fFrames.Length() ? fFrames[index] : kInvalidUID;
    }
    int32 GetFrameIndex(UID frame) const override { return frame.IsValid() ? fFrames.Location(frame) : -1; }
    UID GetTextModelUID() const override { return ::GetUID(this); }

    void InsertFrame(UID frame, int32 at) override
    {
        if (!frame.IsValid() || fFrames.Location(frame) >= 0) return;
        PreDirty();
        // A position outside the list means the end: with three frames, -1 and 7 append just as 3
        // does.
        if (at < 0 || at > fFrames.Length()) at = fFrames.Length();
        fFrames.insert(fFrames.begin() + at, frame);
    }
    void RemoveFrame(int32 index) override
    {
        if (index < 0 || index >= fFrames.Length()) return;
        PreDirty();
        fFrames.Remove(index);
    }

    void ReadWrite(IPMStream* stream, ImplementationID)
    {
        int32 count = fFrames.Length();
        stream->XferInt32(count);
        if (stream->IsReading()) StreamUtil::CheckStoredCount(stream, count, StreamUtil::kReferenceBytes);
        // Makes a slot for each stored reference, which the loop below fills; a negative count
        // leaves the list empty.
        if (stream->IsReading()) fFrames.assign(static_cast<size_t>(std::max(count, 0)), kInvalidUID);
        for (UID& frame : fFrames) stream->XferReference(frame);
    }

private:
    K2Vector<UID> fFrames;
};

}  // namespace

REGISTER_HOST_PERSISTENT_IMPLEMENTATION(FrameList, kFrameListImpl)
