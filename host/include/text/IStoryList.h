#pragma once
// The document's stories. Two enumerations: the stories users reach (the text of frames)
// and every text model the document keeps (also scratch and hidden ones), both in the
// order the stories were made.

#include "base/UID.h"
#include "objectmodel/IPMUnknown.h"
#include "text/TextIDs.h"

class IStoryList : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ISTORYLIST;

    virtual int32 GetUserAccessibleStoryCount() const = 0;
    virtual UIDRef GetNthUserAccessibleStoryUID(int32 index) const = 0;  // UIDRef::gNull out of range
    virtual int32 GetAllTextModelCount() const = 0;
    virtual UIDRef GetNthTextModelUID(int32 index) const = 0;
    // Index among all text models, -1 when the story is not listed.
    virtual int32 GetStoryIndex(UID story) const = 0;

    // Changes (inside commands: journaled for undo).
    virtual void AddStory(UID story, bool16 userAccessible = kTrue) = 0;
    virtual void RemoveStory(UID story) = 0;
};
