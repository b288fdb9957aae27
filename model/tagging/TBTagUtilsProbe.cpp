// Whether a page item or a text range holds any tag, by a walk with the probe.

#include "TBSpecialTagProcessor.h"
#include "TBTagUtils.h"
#include "TBTextUtils.h"

#include "ITBDocumentRuns.h"
#include "layout/IGraphicFrameData.h"
#include "layout/IHierarchy.h"
#include "layout/IMultiColumnTextFrame.h"
#include "objectmodel/Boss.h"
#include "objectmodel/InterfacePtr.h"
#include "text/ITextModel.h"

namespace {

// Frames, their stories, tables and rule sets; tables inside fields are left out.
constexpr int32 kProbeWalk = TBTextUtils::eAllButTablesInsideFields;

// Goes from the frame to its text content and from there to the story. An item that holds no text
// gives an empty UIDRef, which callers recognise by its null database.
UIDRef StoryOfTextFrame(const UIDRef& item)
{
    InterfacePtr<IGraphicFrameData> frameData(item, IID_IGRAPHICFRAMEDATA);
    if (!frameData || frameData->GetTextContentUID() == kInvalidUID) return UIDRef();
    InterfacePtr<IMultiColumnTextFrame> textFrame(item.GetDataBase(), frameData->GetTextContentUID(),
                                                  IID_IMULTICOLUMNTEXTFRAME);
    if (!textFrame || textFrame->GetTextModelUID() == kInvalidUID) return UIDRef();
    return textFrame->GetTextModelRef();
}

}  // namespace

bool16 TBTagUtils::HasAnyTaggedContent(IHierarchy* item)
{
    if (!item) return kFalse;
    TBSpecialTagProcessor probe;
    const Utils<ITBDocumentRuns> runs = DocumentRuns();
    const UIDList collected = runs->CollectFrames(::GetUIDRef(item));
    // Tags on the frames themselves are looked for first; the stories are walked only when that
    // finds nothing.
    runs->ProcessFrames(collected, &probe);
    if (probe.found) return kTrue;
    for (int32 i = 0; i < collected.Length(); ++i) {
        const UIDRef story = StoryOfTextFrame(collected.GetRef(i));
        // Not a text frame, so there is no story to walk.
        if (story.GetDataBase() == nullptr) continue;
        TBTextUtils::ProcessTextModel(story, &probe, kProbeWalk);
        // One tag is enough, so the remaining stories are left unread.
        if (probe.found) return kTrue;
    }
    return kFalse;
}

bool16 TBTagUtils::HasAnyTaggedContent(ITextModel* story, int32 start, int32 length)
{
    if (!story || length <= 0) return kFalse;
    TBSpecialTagProcessor probe;
    // The walk takes the last index, not an end past it: start 10 and length 5 cover 10 to 14.
    // This is why a length of 0 is turned away above.
    TBTextUtils::ProcessTextModelRange(story, start, start + length - 1, &probe, kProbeWalk);
    return probe.found ? kTrue : kFalse;
}
