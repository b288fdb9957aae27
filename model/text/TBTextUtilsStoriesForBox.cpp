// The stories a page item shows, for walks over a selection rather than a whole document.

#include "TBTextUtils.h"

#include "layout/IGraphicFrameData.h"
#include "layout/IHierarchy.h"
#include "layout/IMultiColumnTextFrame.h"
#include "objectmodel/InterfacePtr.h"

bool16 TBTextUtils::GetStoriesForBox(const UIDRef& item, UIDList& stories)
{
    InterfacePtr<IHierarchy> hierarchy(item, IID_IHIERARCHY);
    if (!hierarchy) return kFalse;
    IDataBase* db = item.GetDataBase();
    stories = UIDList(db);
    UIDList graphicFrames(db);
    hierarchy->GetDescendents(&graphicFrames, IID_IGRAPHICFRAMEDATA, kTrue);
    for (int32 i = 0; i < graphicFrames.Length(); ++i) {
        InterfacePtr<IGraphicFrameData> frame(graphicFrames.GetRef(i), IID_IGRAPHICFRAMEDATA);
        if (!frame || frame->GetTextContentUID() == kInvalidUID) continue;
        InterfacePtr<IMultiColumnTextFrame> text(db, frame->GetTextContentUID(), IID_IMULTICOLUMNTEXTFRAME);
        if (!text || text->GetTextModelUID() == kInvalidUID || stories.Location(text->GetTextModelUID()) >= 0) continue;
        stories.Append(text->GetTextModelUID());
    }
    return kTrue;
}
