#pragma once
// A walk down an item's hierarchy, depth first, children in order. A stored tree is whatever
// its file says: deeper than any stack, holding an item inside itself or listing one in two
// places. So the walk keeps its own stack and takes each item once, where it is first met; an
// item met again is told as such and not gone into, so every walk down ends, in time linear in
// the items listed.
//
//   HierarchyWalk::Walk(top,
//       [&](const UIDRef& item, int32 depth, HierarchyWalk::Met met) { ...; return goInto; },
//       [&](const UIDRef& item, int32 depth) { ...after its children... });

#include "base/UID.h"
#include "layout/IHierarchy.h"
#include "objectmodel/InterfacePtr.h"

#include <unordered_set>
#include <utility>
#include <vector>

class HierarchyWalk {
public:
    // How an item is met: the first time, again on the way down to it (the tree loops there),
    // or again elsewhere (it is listed twice).
    enum Met { kFirst, kLoop, kAgain };

    // `enter(item, depth, met)` is told every item met, the top at depth 0; for one met the
    // first time it says whether to go into its children, and `leave(item, depth)` follows
    // once they are done.
    template <class Enter, class Leave>
    static void Walk(const UIDRef& top, Enter&& enter, Leave&& leave)
    {
        IDataBase* db = top.GetDataBase();
        if (!db) return;
        struct Level {
            UID uid;
            InterfacePtr<IHierarchy> hierarchy;
            int32 depth;
            int32 next;
        };
        std::vector<Level> path;
        std::unordered_set<uint32> onPath;
        std::unordered_set<uint32> taken;
        const auto meet = [&](UID uid, int32 depth) {
            if (onPath.count(uid.Get())) {
                enter(UIDRef(db, uid), depth, kLoop);
                return;
            }
            if (!taken.insert(uid.Get()).second) {
                enter(UIDRef(db, uid), depth, kAgain);
                return;
            }
            if (!enter(UIDRef(db, uid), depth, kFirst)) return;
            onPath.insert(uid.Get());
            path.push_back({uid, InterfacePtr<IHierarchy>(db, uid, IID_IHIERARCHY), depth, 0});
        };
        meet(top.GetUID(), 0);
        while (!path.empty()) {
            Level& level = path.back();
            if (level.hierarchy && level.next < level.hierarchy->GetChildCount()) {
                const UID child = level.hierarchy->GetChildUID(level.next++);
                meet(child, level.depth + 1);
                continue;
            }
            const UID done = level.uid;
            const int32 depth = level.depth;
            onPath.erase(done.Get());
            path.pop_back();
            leave(UIDRef(db, done), depth);
        }
    }

    template <class Enter>
    static void Walk(const UIDRef& top, Enter&& enter)
    {
        Walk(top, std::forward<Enter>(enter), [](const UIDRef&, int32) {});
    }
};
