// No command may leave an item inside itself: every walk up the tree (bounds, transforms,
// dumps) would go round the loop. Checked on what each command leaves rather than by each
// command beforehand, since a loop can close far from the item a command works on (deleting
// a frame moves the anchors its story showed into the next frame of the thread).

#include "layout/AncestorWalk.h"
#include "layout/PageItemContentHooks.h"

#include "commands/CommandResultChecks.h"
#include "database/IDataBase.h"

#include <set>
#include <utility>

namespace {

// Walks up from items of one command's result, remembering the items that reached the top
// without meeting a loop, so that walks from many items of one tree stay short.
class LoopFinder {
public:
    // Whether the walk up from `item` (itself included) meets an item twice.
    bool LoopsAbove(const UIDRef& item)
    {
        std::vector<UID> passed;
        AncestorWalk up(item, AncestorWalk::kFromItself);
        for (; up && !fClear.count({item.GetDataBase(), up.GetUID()}); up.Next()) passed.push_back(up.GetUID());
        if (up.EndedInLoop()) return true;
        for (UID uid : passed) fClear.insert({item.GetDataBase(), uid});
        return false;
    }

private:
    std::set<std::pair<IDataBase*, UID>> fClear;
};

ErrorCode RefuseLoops(const std::vector<UIDRef>& changed)
{
    LoopFinder finder;
    for (const UIDRef& object : changed) {
        IDataBase* db = object.GetDataBase();
        if (!db || !db->IsValidUID(object.GetUID())) continue;
        UIDList starts(object);
        PageItemContentHooks::FindAffectedItems(object, &starts);
        for (int32 i = 0; i < starts.Length(); ++i)
            if (finder.LoopsAbove(UIDRef(db, starts[i]))) return kFailure;
    }
    return kSuccess;
}

[[maybe_unused]] const bool gInstalled = (CommandResultChecks::Add(&RefuseLoops), true);

}  // namespace
