#include "TBFrameProcessorManager.h"

#include "ITBPageItemData.h"
#include "ITBTagProcessor.h"

#include "database/IDataBase.h"
#include "layout/IDocument.h"
#include "layout/IGraphicFrameData.h"
#include "layout/IHierarchy.h"
#include "layout/ISpreadList.h"
#include "objectmodel/InterfacePtr.h"

TBFrameProcessorManager::TBFrameProcessorManager(const UIDRef& target) : fItems(target.GetDataBase())
{
    InterfacePtr<IDocument> document(target, IID_IDOCUMENT);
    if (document) {
        GetAllFramesForDocument(target, nullptr);
        return;
    }
    WalkHierarchy(target.GetUID(), nullptr);
}

TBFrameProcessorManager::TBFrameProcessorManager(const UIDList& items) : fItems(items) {}

// The host keeps no master spreads yet; when it does, they follow the spreads here.
void TBFrameProcessorManager::GetAllFramesForDocument(const UIDRef& document, UIDList* leaveOut)
{
    fItems = UIDList(document.GetDataBase());
    InterfacePtr<ISpreadList> spreads(document, IID_ISPREADLIST);
    if (!spreads) return;
    for (int32 i = 0; i < spreads->GetSpreadCount(); ++i) WalkHierarchy(spreads->GetNthSpreadUID(i), leaveOut);
}

void TBFrameProcessorManager::WalkHierarchy(UID item, UIDList* leaveOut)
{
    if (leaveOut && leaveOut->Location(item) >= 0) return;
    fItems.Append(item);
    InterfacePtr<IHierarchy> hierarchy(fItems.GetDataBase(), item, IID_IHIERARCHY);
    if (!hierarchy) return;
    for (int32 i = 0; i < hierarchy->GetChildCount(); ++i) WalkHierarchy(hierarchy->GetChildUID(i), nullptr);
}

// Rule boxes, script labels, form fields and text on a path have no host objects yet;
// their callbacks come in here, in the order below, once they do.
void TBFrameProcessorManager::ProcessFrames(ITBTagProcessor* processor) const
{
    if (!processor) return;
    for (int32 i = 0; i < fItems.Length(); ++i) {
        const UIDRef item = fItems.GetRef(i);
        InterfacePtr<ITBPageItemData> data(item, IID_ITBPAGEITEMDATA);
        if (!data) continue;
        processor->ProcessAllFrame(item);
        InterfacePtr<IGraphicFrameData> frame(item, IID_IGRAPHICFRAMEDATA);
        if (!frame) continue;
        if (frame->GetTextContentUID() != kInvalidUID) {
            // A text frame's text is the story walk's; the frame itself is never adorned here.
            processor->ProcessUnadornedFrame(item);
            continue;
        }
        if (data->GetType() != ITBPageItemData::kUntagged)
            processor->ProcessAdornedFrame(item, data);
        else
            processor->ProcessUnadornedFrame(item);
    }
}
