#include "TBTagUtils.h"

#include "ITBPageItemData.h"
#include "ITBTagBoundsAttrData.h"
#include "TBID.h"

#include "layout/IGraphicFrameData.h"
#include "objectmodel/Boss.h"
#include "layout/IHierarchy.h"
#include "layout/IMultiColumnTextFrame.h"
#include "objectmodel/InterfacePtr.h"
#include "text/AttributeBossList.h"
#include "text/IAttributeStrand.h"
#include "text/ITextModel.h"
#include "text/TextIDs.h"

namespace {

bool IsTaggedItem(IHierarchy* item)
{
    InterfacePtr<ITBPageItemData> data(item, IID_ITBPAGEITEMDATA);
    return data && data->GetType() != ITBPageItemData::kUntagged;
}

bool FrameTextIsTagged(IHierarchy* item)
{
    InterfacePtr<IGraphicFrameData> frameData(item, IID_IGRAPHICFRAMEDATA);
    if (!frameData || frameData->GetTextContentUID() == kInvalidUID) return false;
    InterfacePtr<IMultiColumnTextFrame> textFrame(::GetDataBase(item), frameData->GetTextContentUID(),
                                                  IID_IMULTICOLUMNTEXTFRAME);
    if (!textFrame || textFrame->GetTextModelUID() == kInvalidUID) return false;
    InterfacePtr<ITextModel> story(textFrame->GetTextModelRef(), IID_ITEXTMODEL);
    return story && TBTagUtils::StoryHasFieldMarker(story);
}

}  // namespace

bool16 TBTagUtils::StoryHasFieldMarker(ITextModel* story)
{
    if (!story) return kFalse;
    InterfacePtr<IAttributeStrand> strand(
        static_cast<IAttributeStrand*>(story->QueryStrand(kCharAttrStrandBoss, IID_IATTRIBUTESTRAND)));
    if (!strand) return kFalse;
    const int32 length = story->TotalLength();
    for (int32 at = 0; at < length;) {
        int32 runLength = 0;
        auto overrides = strand->GetLocalOverrides(at, &runLength);
        if (!overrides) runLength = strand->GetRunLength(at);
        if (overrides) {
            InterfacePtr<ITBTagBoundsAttrData> marker(static_cast<ITBTagBoundsAttrData*>(
                overrides->QueryByClassID(kTBTagBoundsAttrBoss, IID_ITBTAGBOUNDSATTRDATA)));
            if (marker && marker->IsMarkerTypeSpecified()) return kTrue;
        }
        if (runLength <= 0) break;
        at += runLength;
    }
    return kFalse;
}

bool16 TBTagUtils::HasAnyTaggedContent(IHierarchy* item)
{
    if (!item) return kFalse;
    if (IsTaggedItem(item) || FrameTextIsTagged(item)) return kTrue;
    for (int32 i = 0; i < item->GetChildCount(); ++i) {
        InterfacePtr<IHierarchy> child(item->QueryChild(i));
        if (HasAnyTaggedContent(child)) return kTrue;
    }
    return kFalse;
}
