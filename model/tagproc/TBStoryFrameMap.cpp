/*
 * Copies which stretch of text each frame of a story shows, then answers questions about text
 * indexes from that copy alone. The constructor fills fFrames and fShown side by side, so a
 * position found in one is valid in the other. GetFrameIndex does the searching, and the two range
 * questions build on it.
 */
#include "TBStoryFrameMap.h"

#include "database/IDataBase.h"
#include "layout/IFrameList.h"
#include "layout/IFrameListCompanion.h"
#include "objectmodel/Boss.h"
#include "objectmodel/InterfacePtr.h"
#include "text/ITextModel.h"

#include <algorithm>

TBStoryFrameMap::TBStoryFrameMap(ITextModel* story)
{
    if (!story) return;
    fStory = ::GetUID(story);
    fDataBase = ::GetDataBase(story);
    InterfacePtr<IFrameList> frames(story->QueryFrameList());
    InterfacePtr<IFrameListCompanion> shown(story, IID_IFRAMELISTCOMPANION);
    if (!frames || !shown) return;
    const K2Vector<IFrameListCompanion::FrameTextRange> ranges = shown->GetFrameTextRanges();
    // Taking the smaller count keeps both lists the same length if the two sources disagree.
    const int32 count = std::min(frames->GetFrameCount(), static_cast<int32>(ranges.size()));
    for (int32 i = 0; i < count; ++i) {
        fFrames.push_back(frames->GetNthFrameUID(i));
        fShown.push_back(Shown{ranges[static_cast<size_t>(i)].fStart, ranges[static_cast<size_t>(i)].fSpan});
    }
}

UIDRef TBStoryFrameMap::GetNthFrame(int32 index) const
{
    if (index < 0 || index >= GetFrameCount()) return UIDRef::gNull;
    return UIDRef(fDataBase, fFrames[static_cast<size_t>(index)]);
}

int32 TBStoryFrameMap::GetFrameIndex(int32 at) const
{
    if (at < 0) return -1;
    // Frames show the thread in order: the last frame starting at or before `at` is the only
    // one that can show it (frames showing nothing start where the next text would).
    auto after = std::upper_bound(fShown.begin(), fShown.end(), at,
                                  [](int32 index, const Shown& shown) { return index < shown.fStart; });
    // Steps back over frames that show nothing. With spans 0 to 99 and then an empty frame at 100,
    // index 50 skips the empty frame and gives 0, while index 100 lies past the first frame's end
    // and gives -1.
    while (after != fShown.begin()) {
        --after;
        if (after->fSpan <= 0) continue;
        return at < after->fStart + after->fSpan ? static_cast<int32>(after - fShown.begin()) : -1;
    }
    return -1;
}

int32 TBStoryFrameMap::GetJudgedFrameIndex(int32 start, int32 length) const
{
    if (fFrames.empty()) return -1;
    const int32 first = GetFrameIndex(start);
    // A range from 10 with length 5 ends at character 14. An empty range is judged by its start
    // alone.
    const int32 last = GetFrameIndex(length > 0 ? start + length - 1 : start);
    if (last >= 0) return last;
    return first >= 0 ? first : GetFrameCount() - 1;
}

bool16 TBStoryFrameMap::IsAnyPartOfRangeOverset(const RangeData& range) const
{
    if (GetFrameIndex(range.Start()) < 0) return kTrue;
    // End() is exclusive, so the last character is one before it. An empty range has none and
    // rests on the first test.
    return range.End() > range.Start() && GetFrameIndex(range.End() - 1) < 0 ? kTrue : kFalse;
}
