// Installs the text module's part in layout's page-item commands: copies of page items take
// copies of their stories along, and a story goes when the last frame showing it is deleted.

#include "PageItemCopier.h"

#include "layout/IFrameList.h"
#include "layout/IMultiColumnTextFrame.h"
#include "layout/PageItemContentHooks.h"
#include "text/IStoryList.h"
#include "text/ITextModel.h"
#include "text/TextIDs.h"

#include "database/IDataBase.h"
#include "objectmodel/Boss.h"
#include "objectmodel/InterfacePtr.h"

namespace {

void DeleteStory(const UIDRef& story)
{
    IDataBase* db = story.GetDataBase();
    InterfacePtr<ITextModel> model(story, IID_ITEXTMODEL);
    if (!model) return;
    UIDList strands(db);
    for (ClassID strandClass : {kCharAttrStrandBoss, kParaAttrStrandBoss}) {
        InterfacePtr<IPMUnknown> strand(model->QueryStrand(strandClass, IID_IATTRIBUTESTRAND));
        if (strand) strands.Append(::GetUID(strand));
    }
    model.reset();
    InterfacePtr<IStoryList> stories(db, db->GetRootUID(), IID_ISTORYLIST);
    if (stories) stories->RemoveStory(story.GetUID());
    for (int32 i = 0; i < strands.Length(); ++i) db->DeleteUID(strands[i]);
    db->DeleteUID(story.GetUID());
}

// A deleted text frame leaves its story's thread; the story goes with its last frame.
void ReleaseTextFrame(const UIDRef& object)
{
    InterfacePtr<IMultiColumnTextFrame> frame(object, IID_IMULTICOLUMNTEXTFRAME);
    if (!frame) return;
    const UIDRef story = frame->GetTextModelRef();
    InterfacePtr<IFrameList> frames(story, IID_IFRAMELIST);
    if (!frames) return;
    const int32 index = frames->GetFrameIndex(object.GetUID());
    if (index >= 0) frames->RemoveFrame(index);
    const bool last = frames->GetFrameCount() == 0;
    frames.reset();
    if (last) DeleteStory(story);
}

bool Install()
{
    PageItemContentHooks::SetCopier(&PageItemCopier::Copy);
    PageItemContentHooks::AddReleaser(&ReleaseTextFrame);
    return true;
}

[[maybe_unused]] const bool gInstalled = Install();

}  // namespace
