#include "text/IStoryList.h"

#include "base/IPMStream.h"
#include "base/K2Vector.h"
#include "base/StreamUtil.h"
#include "objectmodel/Boss.h"
#include "objectmodel/CPMUnknown.h"
#include "objectmodel/InterfaceFactory.h"

#include <algorithm>

namespace {

class StoryList : public CPMUnknown<IStoryList> {
public:
    explicit StoryList(IPMUnknown* boss) : CPMUnknown<IStoryList>(boss) {}

    int32 GetUserAccessibleStoryCount() const override
    {
        return static_cast<int32>(std::count(fAccessible.begin(), fAccessible.end(), kTrue));
    }
    UIDRef GetNthUserAccessibleStoryUID(int32 index) const override
    {
        for (int32 i = 0; i < fStories.Length(); ++i) {
            if (!fAccessible[i]) continue;
            if (index-- == 0) return UIDRef(::GetDataBase(this), fStories[i]);
        }
        return UIDRef::gNull;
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
        if (!story.IsValid() || fStories.Location(story) >= 0) return;
        PreDirty();
        fStories.push_back(story);
        fAccessible.push_back(userAccessible ? kTrue : kFalse);
    }
    void RemoveStory(UID story) override
    {
        const int32 index = GetStoryIndex(story);
        if (index < 0) return;
        PreDirty();
        fStories.Remove(index);
        fAccessible.Remove(index);
    }

    void ReadWrite(IPMStream* stream, ImplementationID)
    {
        int32 count = fStories.Length();
        stream->XferInt32(count);
        if (stream->IsReading()) {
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
    K2Vector<UID> fStories;
    K2Vector<bool16> fAccessible;
};

}  // namespace

REGISTER_HOST_PERSISTENT_IMPLEMENTATION(StoryList, kStoryListImpl)
