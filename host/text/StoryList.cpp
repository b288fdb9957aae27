#include "text/IStoryList.h"

#include "base/IPMStream.h"
#include "base/K2Vector.h"
#include "base/StreamUtil.h"
#include "objectmodel/Boss.h"
#include "objectmodel/CPMUnknown.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/JournalEdit.h"

#include <algorithm>
#include <memory>
#include <unordered_map>
#include <vector>

namespace {

// A document keeps a story per text frame it ever made, so the list grows with the document:
// each change journals itself as an edit (an image of the whole list per change would make
// filling a document of n frames cost n squared), and stories are found through an index.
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
    int32 GetStoryIndex(UID story) const override
    {
        if (!story.IsValid()) return -1;
        const StoryIndex& stories = Indexed();
        const auto found = stories.fAt.find(story.Get());
        return found == stories.fAt.end() ? -1 : found->second;
    }

    void AddStory(UID story, bool16 userAccessible) override
    {
        if (!story.IsValid() || GetStoryIndex(story) >= 0) return;
        const bool accessible = userAccessible != kFalse;
        PreDirty(std::make_unique<ListEdit>(fStories.Length(), story, accessible, true));
        PutIn(fStories.Length(), story, accessible);
    }
    void RemoveStory(UID story) override
    {
        const int32 index = GetStoryIndex(story);
        if (index < 0) return;
        PreDirty(std::make_unique<ListEdit>(index, story, fAccessible[index] != kFalse, false));
        TakeOut(index);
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
    // One story put into the list or taken out of it, at its place.
    class ListEdit final : public JournalEdit {
    public:
        ListEdit(int32 at, UID story, bool accessible, bool added)
            : fAt(at), fStory(story), fAccessible(accessible), fAdded(added)
        {
        }
        void Revert(IPMUnknown* implementation) override
        {
            auto* list = dynamic_cast<StoryList*>(implementation);
            if (!list) return;
            if (fAdded)
                list->TakeOut(fAt);
            else
                list->PutIn(fAt, fStory, fAccessible);
            fAdded = !fAdded;
        }

    private:
        int32 fAt;
        UID fStory;
        bool fAccessible;
        bool fAdded;
    };

    // The index follows each change in place: a story goes in or out at the end of the list
    // in one step, and one inside it moves the places of those after it.
    void PutIn(int32 at, UID story, bool accessible)
    {
        if (at < 0 || at > fStories.Length()) return;
        fStories.insert(fStories.begin() + at, story);
        fAccessible.insert(fAccessible.begin() + at, accessible ? kTrue : kFalse);
        if (!fIndexed) return;
        for (int32 i = at + 1; i < fStories.Length(); ++i) {
            auto later = fIndex.fAt.find(fStories[i].Get());
            if (later != fIndex.fAt.end() && later->second == i - 1) later->second = i;
        }
        fIndex.fAt.emplace(story.Get(), at);
        std::vector<int32>& shown = fIndex.fAccessible;
        auto place = std::lower_bound(shown.begin(), shown.end(), at);
        for (auto later = place; later != shown.end(); ++later) ++*later;
        if (accessible) shown.insert(place, at);
    }
    void TakeOut(int32 at)
    {
        if (at < 0 || at >= fStories.Length()) return;
        const UID story = fStories[at];
        fStories.Remove(at);
        fAccessible.Remove(at);
        // A list read with a story twice keeps it at its second place too.
        if (fIndexed && fIndex.fRepeats) fIndexed = false;
        if (!fIndexed) return;
        fIndex.fAt.erase(story.Get());
        for (int32 i = at; i < fStories.Length(); ++i) {
            auto later = fIndex.fAt.find(fStories[i].Get());
            if (later != fIndex.fAt.end() && later->second == i + 1) later->second = i;
        }
        std::vector<int32>& shown = fIndex.fAccessible;
        auto place = std::lower_bound(shown.begin(), shown.end(), at);
        if (place != shown.end() && *place == at) place = shown.erase(place);
        for (auto later = place; later != shown.end(); ++later) --*later;
    }

    // Where the user-accessible stories stand and where each story is, worked out again
    // after the list is read (undo of an image, opening).
    struct StoryIndex {
        std::vector<int32> fAccessible;
        std::unordered_map<uint32, int32> fAt;  // the first place of each story
        bool fRepeats = false;
    };

    const StoryIndex& Indexed() const
    {
        if (fIndexed) return fIndex;
        fIndex = StoryIndex();
        fIndex.fAt.reserve(static_cast<size_t>(fStories.Length()));
        for (int32 i = 0; i < fStories.Length(); ++i) {
            if (!fIndex.fAt.emplace(fStories[i].Get(), i).second) fIndex.fRepeats = true;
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
