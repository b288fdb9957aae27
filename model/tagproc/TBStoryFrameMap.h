#pragma once
// Which frame of a story's thread shows each text index, from one composition of the
// story. A walk that asks about many indices of one story builds it once instead of having
// the story composed for every question; it holds while the story's composition does (a
// walk that changes text from the end backwards may keep it for the indices before the
// changes).

#include "base/RangeData.h"
#include "base/UID.h"

#include <vector>

class IDataBase;
class ITextModel;

class TBStoryFrameMap {
public:
    // An empty map (no story, no frame) shows nothing.
    TBStoryFrameMap() = default;
    explicit TBStoryFrameMap(ITextModel* story);

    // The story it was made of (UIDRef::gNull for the empty map).
    UIDRef GetStory() const { return fStory.IsValid() ? UIDRef(fDataBase, fStory) : UIDRef::gNull; }
    int32 GetFrameCount() const { return static_cast<int32>(fFrames.size()); }
    UIDRef GetNthFrame(int32 index) const;

    // Index in the story's frame list of the frame showing `at`; -1 when no frame shows it
    // (overset, outside the primary thread, or a story without frames).
    int32 GetFrameIndex(int32 at) const;
    // The frame a range is judged by: the one showing its last character, else the one
    // showing its first, else (the range shown nowhere) the story's last frame; -1 without
    // frames.
    int32 GetJudgedFrameIndex(int32 start, int32 length) const;
    // True when the range's first or last character lies in no frame.
    bool16 IsAnyPartOfRangeOverset(const RangeData& range) const;

private:
    struct Shown {
        int32 fStart = -1;
        int32 fSpan = 0;
    };

    UID fStory = kInvalidUID;
    IDataBase* fDataBase = nullptr;
    std::vector<UID> fFrames;
    std::vector<Shown> fShown;  // per frame, in list order
};
