// What the project manager does when stories of a document go.

#include "TBProjectManager.h"

#include "TBAdjustPlaceCountProcessor.h"
#include "TBTextUtils.h"

#include "base/UID.h"
#include "objectmodel/InterfacePtr.h"
#include "text/ITextModel.h"

void TBProjectManager::StoryDeleted(const UIDList& stories) const
{
    // One processor for all the stories: it gathers every field into one command, processed
    // when it ends.
    TBAdjustPlaceCountProcessor processor(TBAdjustPlaceCountProcessor::kDecrement);
    for (int32 i = 0; i < stories.Length(); ++i) {
        InterfacePtr<ITextModel> story(stories.GetRef(i), IID_ITEXTMODEL);
        if (!story) break;
        TBTextUtils::ProcessTextModel(story, &processor, 4);
    }
}
