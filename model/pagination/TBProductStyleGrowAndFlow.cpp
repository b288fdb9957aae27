// Changes to the structure of a template's populated items: ungrouping with the item list
// kept in step, freeing the frames anchored in marked frames, and growing a text frame down
// its page until its text fits.

#include "TBProductStyle.h"

#include "TBError.h"
#include "TBFitBoxToText.h"
#include "TBReleaseAnchoredBoxes.h"

#include "ITBPaginationPageItemAttributes.h"
#include "ITBVerticalTableMerge.h"

#include "base/RangeData.h"
#include "commands/CmdUtils.h"
#include "commands/ErrorUtils.h"
#include "commands/ICommand.h"
#include "database/IDataBase.h"
#include "layout/IGraphicFrameData.h"
#include "layout/IHierarchy.h"
#include "layout/IMultiColumnTextFrame.h"
#include "layout/LayoutIDs.h"
#include "objectmodel/Boss.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "text/IItemStrand.h"
#include "text/ITextModel.h"
#include "text/TextIDs.h"

#include <algorithm>
#include <vector>

namespace {

// The mark is a value stored under a key in the item's pagination attributes; it takes the yes
// value, not just the key, to have the frame released.
bool16 IsMarkedForRelease(IHierarchy* item)
{
    InterfacePtr<ITBPaginationPageItemAttributes> attributes(item, IID_ITBPAGINATIONPAGEITEMATTRIBUTES);
    return ITBPaginationPageItemAttributes::HasKeyedValue(attributes,
                                                          ITBPaginationPageItemAttributes::kReleaseAnchoredObjectsKey,
                                                          ITBPaginationPageItemAttributes::kReleaseAnchoredObjectsYes);
}

// Marked items of the tree, each before what it holds, the frames anchored in a text frame's
// story walked as part of that frame: anchored frames inside anchored frames are found too.
void CollectFramesToRelease(IHierarchy* item, std::vector<UID>& frames)
{
    const UID uid = ::GetUID(item);
    // Two threaded frames in one group lead to the same story, so its anchored frames are reached
    // twice; the search keeps each UID in the list once. The walk goes on below an item whether or
    // not it is marked.
    if (std::find(frames.begin(), frames.end(), uid) == frames.end() && IsMarkedForRelease(item)) frames.push_back(uid);
    IDataBase* db = ::GetDataBase(item);
    InterfacePtr<IGraphicFrameData> frameData(item, IID_IGRAPHICFRAMEDATA);
    if (frameData && frameData->GetTextContentUID().IsValid()) {
        InterfacePtr<IMultiColumnTextFrame> text(db, frameData->GetTextContentUID(), IID_IMULTICOLUMNTEXTFRAME);
        // Text content that is named but can't be opened is an error rather than an empty frame:
        // going on would silently leave its anchored frames where they are.
        if (!text) throw TBError(__FILE__, __LINE__);
        InterfacePtr<ITextModel> story(text->GetTextModelRef(), IID_ITEXTMODEL);
        if (!story) throw TBError(__FILE__, __LINE__);
        InterfacePtr<IItemStrand> owned(
            static_cast<IItemStrand*>(story->QueryStrand(kOwnedItemStrandBoss, IID_IITEMSTRAND)));
        if (!owned) throw TBError(__FILE__, __LINE__);
        OwnedItemDataList items;
        // Only the primary story thread is searched, without its last character. Text in table
        // cells lies in threads of its own.
        owned->CollectOwnedItems(0, story->GetPrimaryStoryThreadSpan() - 1, &items);
        for (const OwnedItemData& anchored : items) {
            InterfacePtr<IHierarchy> hierarchy(db, anchored.fUID, IID_IHIERARCHY);
            // An owned item without a hierarchy is not a page item and is passed over.
            if (hierarchy) CollectFramesToRelease(hierarchy, frames);
        }
    }
    std::vector<UID> children;
    for (int32 i = 0; i < item->GetChildCount(); ++i) children.push_back(item->GetChildUID(i));
    for (const UID child : children) {
        InterfacePtr<IHierarchy> hierarchy(db, child, IID_IHIERARCHY);
        if (hierarchy) CollectFramesToRelease(hierarchy, frames);
    }
}

}  // namespace

// Ungroups and puts the children in the group's place in fItems, though at its end: with G holding
// C and D, the list A, G, B becomes A, B, C, D. Code that runs through fItems by index has to
// allow for this shift. When the command fails, the error is cleared and the list stays as it was.
void TBProductStyle::DoUngroup(const UIDRef& group)
{
    InterfacePtr<ICommand> ungroup(CmdUtils::CreateCommand(kUngroupCmdBoss));
    if (!ungroup) throw TBError(__FILE__, __LINE__);
    ungroup->SetItemList(UIDList(group));
    InterfacePtr<IHierarchy> hierarchy(group, IID_IHIERARCHY);
    if (!hierarchy) throw TBError(__FILE__, __LINE__);
    // Taken before the command: afterwards the group is gone.
    UIDList children(group.GetDataBase());
    for (int32 i = 0; i < hierarchy->GetChildCount(); ++i) children.Append(hierarchy->GetChildUID(i));
    // Lets go of the group before the command removes it.
    hierarchy.reset();
    if (CmdUtils::ProcessCommand(ungroup) != kSuccess) {
        ErrorUtils::PMSetGlobalErrorCode(kSuccess);
        return;
    }
    const int32 at = fItems.Location(group.GetUID());
    // A group that was not in the list, such as one nested in another item, is ungrouped without
    // its children being added.
    if (at < 0) return;
    fItems.Remove(at);
    for (int32 i = 0; i < children.Length(); ++i) fItems.Append(children[i]);
}

// Works in two passes, first collecting and then releasing, because each release changes the
// stories and the hierarchy that the collecting walks through. Outer frames come before the frames
// they hold.
void TBProductStyle::ReleaseAnchorsWalkHierarchy(IHierarchy* item)
{
    if (!item) throw TBError(__FILE__, __LINE__);
    std::vector<UID> frames;
    CollectFramesToRelease(item, frames);
    IDataBase* db = ::GetDataBase(item);
    for (const UID frame : frames) {
        TBReleaseAnchoredBoxes release;
        // A failed release has undone itself; the other frames still go free.
        if (release.ReleaseAnchoredBoxes(UIDRef(db, frame)) != kSuccess) continue;
        UIDList released;
        release.GetReleasedBoxes(released);
        // Once released, a frame is no longer reached through its story, so it has to be an item
        // of its own; the check avoids listing it twice.
        for (int32 i = 0; i < released.Length(); ++i)
            if (fItems.Location(released[i]) < 0) fItems.Append(released[i]);
    }
}

// Turns a TBError from GrowAndFlow into kFalse and its text; other exceptions pass through. After
// kFalse, overset and full may be untouched or stem from a step before the failure, so they mean
// nothing then.
bool16 TBProductStyle::ProcessGrowAndFlow(const UIDRef& frame, bool16& overset, bool16& full, eMergeType mergeType,
                                          PMString& error, ITBProductGroupWrapper* product)
{
    // The pagination module asks: what goes wrong is answered, not raised.
    try {
        return GrowAndFlow(frame, overset, full, mergeType, error, product);
    } catch (const TBError& failure) {
        error = failure.GetErrorText();
        return kFalse;
    }
}

// Fits the frame first, then reports whether text is left over, then merges table cells if asked
// and fits again, and frees anchored frames last. The order matters: a merge can change the depth
// of the text, and anchors may only go once all of it fits.
bool16 TBProductStyle::GrowAndFlow(const UIDRef& frame, bool16& overset, bool16& full, eMergeType mergeType,
                                   PMString& error, ITBProductGroupWrapper* product)
{
    PMReal maxHeight = 0, minHeight = 0;
    TBTemplateFrameFitting::GetMaxAndMinFittingDepth(frame, maxHeight, minHeight, product);
    // Each call builds a new fitting for the frame as it is now. A maximum of 0 means no limit and
    // is not set, while the minimum is passed on even when it is 0. The fitting multiple and the
    // CanFit test belong to the first fit only.
    const auto fit = [&](bool withMultiple, int16& fits) {
        TBFitBoxToText fitting(frame, TBFitBoxToText::kFitGrowToPageBottom, Transform::TransformOrigin());
        if (maxHeight > 0.0) fitting.SetMaxHeight(maxHeight);
        fitting.SetMinHeight(minHeight);
        if (withMultiple) fitting.SetFittingMultiple(TBTemplateFrameFitting::GetFittingMultiple(frame, product));
        int16 canFit = 0;
        if (withMultiple && fitting.CanFit(canFit, error) != kSuccess) return false;
        return fitting.Fit(error, &fits) == kSuccess;
    };
    int16 fits = 0;
    if (!fit(true, fits)) return kFalse;

    InterfacePtr<IGraphicFrameData> frameData(frame, IID_IGRAPHICFRAMEDATA);
    const bool hasText = frameData && frameData->GetTextContentUID().IsValid();
    InterfacePtr<IMultiColumnTextFrame> text;
    // Instantiate returns a counted reference, which reset takes over without adding another.
    if (hasText)
        text.reset(static_cast<IMultiColumnTextFrame*>(
            frame.GetDataBase()->Instantiate(frameData->GetTextContentUID(), IID_IMULTICOLUMNTEXTFRAME)));
    // A span of 0 means that the grown frame still takes no text at all. For a frame without text,
    // full keeps the caller's value.
    if (text) full = text->GetTextSpan() == 0 ? kTrue : kFalse;
    overset = fits ? kFalse : kTrue;

    // Measured anew at each call, because the merge and the second fit make the earlier answer
    // stale.
    const auto isOverset = [&] {
        return TBFitBoxToText(frame, TBFitBoxToText::kFitGrowToPageBottom, Transform::TransformOrigin()).IsOverset();
    };
    if (mergeType == 1) {
        if (hasText) {
            if (!text) throw TBError(__FILE__, __LINE__);
            Utils<ITBVerticalTableMerge> merge;
            if (!merge) throw TBError(__FILE__, __LINE__);
            // Only the part of the story standing in this frame is merged: with a start of 120 and
            // a span of 300, the range runs from 120 to 420.
            const int32 start = text->GetTextStart();
            const TBError merged = merge->DoPageContrainedVerticalTableMergeForStory(
                UIDRef(frame.GetDataBase(), text->GetTextModelUID()), RangeData(start, start + text->GetTextSpan()));
            if (merged.GetErrorCode() != kSuccess) throw merged;
        }
        // If the text still runs over, the frame keeps the depth of the first fit and overset
        // keeps its answer.
        if (!isOverset()) {
            if (!fit(false, fits)) return kFalse;
            overset = fits ? kFalse : kTrue;
        }
    }
    // While text still flows on, its anchored frames must stay anchored to travel with it.
    if (!isOverset()) {
        InterfacePtr<IHierarchy> hierarchy(frame, IID_IHIERARCHY);
        if (hierarchy) {
            // The anchored frames come out before DeleteReleasingFrame gets the frame, so that
            // they don't depend on what becomes of it.
            ReleaseAnchorsWalkHierarchy(hierarchy);
            DeleteReleasingFrame(hierarchy);
        }
    }
    return kTrue;
}
