#pragma once
// Steps through the stories users reach in a document, in the order they were made.

#include "base/BaseTypes.h"
#include "base/UID.h"
#include "objectmodel/InterfacePtr.h"
#include "text/IStoryList.h"
#include "text/IXMLUtils.h"

#include <functional>

class ITextModel;

class StoryIterator {
public:
    explicit StoryIterator(const UIDRef& document);
    virtual ~StoryIterator() = default;

    // To the next story; false when there is none.
    int16 Next();
    // The current story's text is locked against edits.
    int16 IsLocked() const;
    // The current story (one reference), or null before the first Next.
    ITextModel* QueryTextModel() const;

private:
    InterfacePtr<IStoryList> fStoryList;
    int32 fIndex = -1;
};

// The XML elements of the document's unlocked stories, each story's structure from its root,
// handed to `callback`. Before each story `stop` may end the walk; a story after which the
// host's global error code is not success ends it too, and that code is answered (left set).
ErrorCode VisitStoryElements(const UIDRef& document, IXMLUtils::IXMLCallback* callback,
                             const std::function<bool()>& stop = {});
