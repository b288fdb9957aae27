/*
 * Walks a document's user-accessible stories by index, starting before the first; an invalid
 * document leaves no list, so Next fails at once.
 */
#include "StoryIterator.h"

#include "TBTextUtils.h"

#include "text/ITextModel.h"

StoryIterator::StoryIterator(const UIDRef& document)
{
    if (document.GetDataBase() && document.GetUID().IsValid())
        fStoryList = InterfacePtr<IStoryList>(document, IID_ISTORYLIST);
}

int16 StoryIterator::Next()
{
    // With two stories the index goes -1, 0, 1; a third call fails and the last story stays
    // current.
    if (!fStoryList || fIndex + 1 >= fStoryList->GetUserAccessibleStoryCount()) return kFalse;
    ++fIndex;
    return kTrue;
}

int16 StoryIterator::IsLocked() const
{
    InterfacePtr<ITextModel> story(QueryTextModel());
    return story && TBTextUtils::IsTextModelLocked(story) ? kTrue : kFalse;
}

ITextModel* StoryIterator::QueryTextModel() const
{
    if (!fStoryList || fIndex < 0) return nullptr;
    InterfacePtr<ITextModel> story(fStoryList->GetNthUserAccessibleStoryUID(fIndex), IID_ITEXTMODEL);
    // The caller takes over this reference and must release it.
    return story.forget();
}
