#include "StoryIterator.h"

#include "TBTextUtils.h"

#include "commands/ErrorUtils.h"
#include "objectmodel/Utils.h"
#include "text/IIDXMLElement.h"
#include "text/ITextModel.h"
#include "text/IXMLReferenceData.h"

StoryIterator::StoryIterator(const UIDRef& document)
{
    if (document.GetDataBase() && document.GetUID().IsValid())
        fStoryList = InterfacePtr<IStoryList>(document, IID_ISTORYLIST);
}

int16 StoryIterator::Next()
{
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
    return story.forget();
}

ErrorCode VisitStoryElements(const UIDRef& document, IXMLUtils::IXMLCallback* callback,
                             const std::function<bool()>& stop)
{
    Utils<IXMLUtils> xml;
    StoryIterator stories(document);
    ErrorCode hostError = kSuccess;
    while (xml && (!stop || !stop()) && stories.Next()) {
        if (stories.IsLocked()) continue;
        InterfacePtr<ITextModel> story(stories.QueryTextModel());
        if (!story) break;
        InterfacePtr<IXMLReferenceData> structure(story, IID_IXMLREFERENCEDATA);
        if (!structure || structure->GetReference() == kInvalidXMLReference) continue;
        InterfacePtr<IIDXMLElement> root(structure->GetReference().Instantiate());
        xml->VisitElements(root.get(), callback);
        hostError = ErrorUtils::PMGetGlobalErrorCode();
        if (hostError != kSuccess) break;
    }
    return hostError;
}
