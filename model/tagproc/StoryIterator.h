#pragma once
// Steps through the stories users reach in a document, in the order they were made.

#include "base/BaseTypes.h"
#include "base/UID.h"
#include "objectmodel/InterfacePtr.h"
#include "text/IStoryList.h"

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
