#include "TBCleanupStoryCmd.h"

#include "ITBTagBoundsAttrData.h"
#include "TBID.h"
#include "TBTextUtils.h"

#include "commands/ErrorUtils.h"
#include "objectmodel/IRangeData.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "text/ITextModel.h"

#include <algorithm>

REGISTER_IMPLEMENTATION(TBCleanupStoryCmd, kTBCleanupStoryCmdImpl)

namespace {

// Whether the first marker at or after `position` (before the final paragraph mark) is an
// end marker; if so, `position` moves onto it.
bool MoveOntoEndMarker(ITextModel* story, int32& position)
{
    const int32 last = story->TotalLength() - 1;
    if (position < 0 || position >= last) return false;
    int32 at = -1;
    int32 count = 0;
    ITBTagBoundsAttrData* found = nullptr;
    if (!TBTextUtils::WalkFindMarker(nullptr, story, position, last, TBTextUtils::eForwards, at, count, found, kTrue))
        return false;
    InterfacePtr<ITBTagBoundsAttrData> marker(found);
    if (!marker->IsEndMarker()) return false;
    position = at;
    return true;
}

}  // namespace

TBCleanupStoryCmd::TBCleanupStoryCmd(IPMUnknown* boss) : Command(boss)
{
    SetUndoability(kRegularUndo);
}

PMString TBCleanupStoryCmd::CreateName()
{
    return PMString("Clean Up Field Markers", PMString::kDontTranslateDuringCall);
}

void TBCleanupStoryCmd::Do()
{
    const UIDList& items = GetItemListReference();
    const UIDRef storyRef = items.Length() > 0 ? items.GetRef(0) : UIDRef();
    InterfacePtr<ITextModel> story(storyRef.GetUID() != kInvalidUID ? storyRef : UIDRef(), IID_ITEXTMODEL);
    InterfacePtr<IRangeData> range(this, IID_IRANGEDATA);
    if (!story || !range) {
        ErrorUtils::PMSetGlobalErrorCode(kFailure);
        return;
    }
    const int32 start = std::max(0, range->GetStart());
    int32 end = std::min(range->GetEnd(), story->TotalLength() - 1);
    // A field the range cuts is repaired up to its end marker, which then belongs to the range.
    if (MoveOntoEndMarker(story, end)) ++end;
    if (end <= start) {
        ErrorUtils::PMSetGlobalErrorCode(kSuccess);
        return;
    }
    ErrorUtils::PMSetGlobalErrorCode(TBTextUtils::CleanUpTags(storyRef, start, end - start) ? kSuccess : kFailure);
}
