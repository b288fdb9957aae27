#include "text/IStoryList.h"

#include "base/IPMStream.h"
#include "base/K2Vector.h"
#include "base/StreamUtil.h"
#include "objectmodel/Boss.h"
#include "objectmodel/CPMUnknown.h"
#include "objectmodel/InterfaceFactory.h"

#include <algorithm>
#include <vector>

namespace {

class StoryList : public CPMUnknown<IStoryList> {
public:
    explicit StoryList(IPMUnknown* boss) : CPMUnknown<IStoryList>(boss) {}

    int32 GetUserAccessibleStoryCount() const override { return static_cast<int32>(Indexed().fAccessible.size()); }
    UIDRef GetNthUserAccessibleStoryUID(int32 index) const override
    {
        const StoryIndex& stories = Indexed();
        if (index < 0 || index >= static_cast<int32>(stories.fAccessible.size())) return UIDRef::gNull;
        return UIDRef(::GetDataBase(this), fStories[stories.fAccessible[static_cast<size_t>(index)]]);
    }
    int32 GetAllTextModelCount() const override { return fStories.Length(); }
    UIDRef GetNthTextModelUID(int32 index) const override
    {
        if (index < 0 || index >= fStories.Length()) return UIDRef::gNull;
        return UIDRef(::GetDataBase(this), fStories[index]);
    }
    int32 GetStoryIndex(UID story) const override { return story.IsValid() ? fStories.Location(story) : -1; }

    void AddStory(UID story, bool16 userAccessible) override
    {
        if (!story.IsValid() || GetStoryIndex(story) >= 0) return;
        PreDirty();
        fStories.push_back(story);
        fAccessible.push_back(userAccessible ? kTrue : kFalse);
        // A story added at the end extends the index.
        if (fIndexed && userAccessible) fIndex.fAccessible.push_back(fStories.Length() - 1);
    }
    void RemoveStory(UID story) override
    {
        const int32 index = GetStoryIndex(story);
        if (index < 0) return;
        PreDirty();
        fIndexed = false;
        fStories.Remove(index);
        fAccessible.Remove(index);
    }

    void ReadWrite(IPMStream* stream, ImplementationID)
    {
        int32 count = fStories.Length();
        stream->XferInt32(count);
        if (stream->IsReading()) {
            fIndexed = false;
            StreamUtil::CheckStoredCount(stream, count, StreamUtil::kReferenceBytes + 1);
            fStories.assign(static_cast<size_t>(std::max(count, 0)), kInvalidUID);
            fAccessible.assign(fStories.size(), kTrue);
        }
        for (int32 i = 0; i < fStories.Length(); ++i) {
            stream->XferReference(fStories[i]);
            stream->XferBool(fAccessible[i]);
        }
    }

private:
    // Where the user-accessible stories stand, worked out again after a story leaves the
    // list or the list is read (undo, redo, opening).
    struct StoryIndex {
        std::vector<int32> fAccessible;
    };

    const StoryIndex& Indexed() const
    {
        if (fIndexed) return fIndex;
        fIndex = StoryIndex();
        for (int32 i = 0; i < fStories.Length(); ++i) {
            if (fAccessible[i]) fIndex.fAccessible.push_back(i);
        }
        fIndexed = true;
        return fIndex;
    }

    K2Vector<UID> fStories;
    K2Vector<bool16> fAccessible;
    mutable StoryIndex fIndex;
    mutable bool fIndexed = false;
};

}  // namespace

REGISTER_HOST_PERSISTENT_IMPLEMENTATION(StoryList, kStoryListImpl)
