// Where a story's text lies: its first and last frames, overset, spreads, and page-number
// ranges. Composition here is the host's frame-list rule (columns and frames end at their
// breaks), which is always current, so nothing waits to be recomposed.

#include "TBTextUtils.h"

#include "base/RangeData.h"
#include "database/IDataBase.h"
#include "layout/IDocument.h"
#include "layout/IFrameList.h"
#include "layout/IFrameListCompanion.h"
#include "layout/IHierarchy.h"
#include "layout/IMultiColumnTextFrame.h"
#include "layout/ISpreadList.h"
#include "objectmodel/Boss.h"
#include "objectmodel/InterfacePtr.h"
#include "text/ITextModel.h"

namespace {

constexpr textchar kFramesAutoPageNumber = 0x0018;

UIDRef NthFrame(ITextModel* story, bool last)
{
    if (!story) return UIDRef::gNull;
    TBTextUtils::RecomposeStory(story);
    InterfacePtr<IFrameList> frames(story->QueryFrameList());
    if (!frames || frames->GetFrameCount() == 0) return UIDRef::gNull;
    const UID frame = frames->GetNthFrameUID(last ? frames->GetFrameCount() - 1 : 0);
    return frame.IsValid() ? UIDRef(::GetDataBase(story), frame) : UIDRef::gNull;
}

// The frame is not overset when the last character it shows is the primary thread's last
// character or the one before it (the final paragraph mark may fall outside).
bool16 EndsTheStory(ITextModel* story, int32 frameStart, int32 frameSpan)
{
    const int32 last = story->GetPrimaryStoryThreadSpan() - 1;
    const int32 shownLast = frameStart + frameSpan - 1;
    return shownLast == last || shownLast == last - 1;
}

int32 SpreadStringOf(IHierarchy* item, IDataBase* db, PMString& out)
{
    if (!item) return 0;
    if (!db) return -1;
    InterfacePtr<IDocument> document(db, db->GetRootUID(), IID_IDOCUMENT);
    if (!document) return -1;
    InterfacePtr<ISpreadList> spreads(document, IID_ISPREADLIST);
    if (!spreads) return 0;
    const UID spread = item->GetSpreadUID();
    for (int32 i = 0; i < spreads->GetSpreadCount(); ++i) {
        if (spreads->GetNthSpreadUID(i) != spread) continue;
        out.clear();
        out.AppendNumber(i + 1);
        out.SetTranslatable(kFalse);
        return 1;
    }
    return -1;
}

}  // namespace

void TBTextUtils::RecomposeStory(ITextModel* /*story*/)
{
    // The host's frame list places text by its breaks as the text changes: never damaged.
}

UIDRef TBTextUtils::GetFirstTextFrame(ITextModel* story)
{
    return NthFrame(story, false);
}

UIDRef TBTextUtils::GetLastTextFrame(ITextModel* story)
{
    return NthFrame(story, true);
}

UIDRef TBTextUtils::GetSplineItem(ITextModel* story)
{
    if (!story) return UIDRef::gNull;
    IDataBase* db = ::GetDataBase(story);
    const UIDRef own(db, ::GetUID(story));
    InterfacePtr<IFrameList> frames(story->QueryFrameList());
    if (!frames || frames->GetFrameCount() == 0) return own;
    InterfacePtr<IHierarchy> frame(db, frames->GetNthFrameUID(0), IID_IHIERARCHY);
    if (!frame) return own;
    const UID spline = frame->GetParentUID();
    return spline.IsValid() ? UIDRef(db, spline) : own;
}

int32 TBTextUtils::GetTextLength(ITextModel* story)
{
    const UIDRef last = GetLastTextFrame(story);
    InterfacePtr<IMultiColumnTextFrame> frame(last, IID_IMULTICOLUMNTEXTFRAME);
    if (!frame) return 0;
    InterfacePtr<ITextModel> shown(frame->GetTextModelRef(), IID_ITEXTMODEL);
    return shown ? shown->TotalLength() : 0;
}

bool16 TBTextUtils::IsTextFrameOverset(const UIDRef& frameRef)
{
    InterfacePtr<IMultiColumnTextFrame> frame(frameRef, IID_IMULTICOLUMNTEXTFRAME);
    if (!frame) return kFalse;
    InterfacePtr<ITextModel> story(frame->GetTextModelRef(), IID_ITEXTMODEL);
    if (!story) return kFalse;
    return EndsTheStory(story, frame->GetTextStart(), frame->GetTextSpan()) ? kFalse : kTrue;
}

bool16 TBTextUtils::IsTextFrameOverset(ITextModel* story)
{
    if (!story) return kFalse;
    InterfacePtr<IMultiColumnTextFrame> frame(GetLastTextFrame(story), IID_IMULTICOLUMNTEXTFRAME);
    if (!frame) return kFalse;
    return EndsTheStory(story, frame->GetTextStart(), frame->GetTextSpan()) ? kFalse : kTrue;
}

bool16 TBTextUtils::IsAnyPartOfRangeOverset(ITextModel* story, const RangeData& range)
{
    if (!story) return kFalse;
    InterfacePtr<IFrameListCompanion> shown(story, IID_IFRAMELISTCOMPANION);
    if (!shown) return kTrue;
    if (shown->GetFrameIndex(range.Start()) < 0) return kTrue;
    return range.End() > range.Start() && shown->GetFrameIndex(range.End() - 1) < 0 ? kTrue : kFalse;
}

int32 TBTextUtils::GetSpreadString(ITextModel* story, int32 index, PMString& out)
{
    out = PMString("0");
    out.SetTranslatable(kFalse);
    IDataBase* db = story ? ::GetDataBase(story) : nullptr;
    InterfacePtr<IFrameList> frames(story ? story->QueryFrameList() : nullptr);
    if (!db || !frames) return -1;
    InterfacePtr<IFrameListCompanion> shown(story, IID_IFRAMELISTCOMPANION);
    const int32 frameIndex = shown ? shown->GetFrameIndex(index) : -1;
    if (frameIndex < 0) {
        out = PMString("OM");
        out.SetTranslatable(kFalse);
        return -1;
    }
    InterfacePtr<IHierarchy> frame(db, frames->GetNthFrameUID(frameIndex), IID_IHIERARCHY);
    return SpreadStringOf(frame.get(), db, out);
}

int32 TBTextUtils::GetSpreadString(const UIDRef& item, PMString& out)
{
    out = PMString("0");
    out.SetTranslatable(kFalse);
    if (!item.GetDataBase()) return -1;
    InterfacePtr<IHierarchy> hierarchy(item, IID_IHIERARCHY);
    return SpreadStringOf(hierarchy.get(), item.GetDataBase(), out);
}

bool16 TBTextUtils::RangeContainsOnlySpecialChars(ITextModel* story, int32 start, int32 length)
{
    if (!story || length <= 0) return kFalse;
    // Asked of every field an update meets: most answer by their first character.
    if (story->GetChar(start) != kFramesAutoPageNumber) return kFalse;
    const WideString text = story->GetText(start, length);
    if (static_cast<int32>(text.Units().size()) < length) return kFalse;
    for (char16_t c : text.Units())
        if (c != kFramesAutoPageNumber) return kFalse;
    return kTrue;
}
