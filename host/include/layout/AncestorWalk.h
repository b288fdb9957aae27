#pragma once
// A walk up an item's hierarchy, parent after parent, to the top of its tree. A tree may hold
// a loop (a file saved by a host that let one form, or a damaged one): the walk then ends
// before an item comes round again, so every walk up returns.
//
//   for (AncestorWalk up(item); up; up.Next())
//       if (up.GetUID() == wanted) ...

#include "base/UID.h"
#include "layout/IHierarchy.h"
#include "objectmodel/InterfacePtr.h"

#include <unordered_set>
#include <vector>

class AncestorWalk {
public:
    enum Start { kFromParent, kFromItself };
    explicit AncestorWalk(const IPMUnknown* item, Start start = kFromParent);
    AncestorWalk(const UIDRef& item, Start start = kFromParent);

    // Whether the walk stands on an item (false once past the top).
    explicit operator bool() const { return fCurrent != nullptr; }
    // The item the walk stands on (borrowed), or null.
    IHierarchy* Get() const { return fCurrent.get(); }
    UID GetUID() const;
    void Next();
    // Goes on until the walk stands on `uid` (or one of `items`); false when the top comes first.
    bool Find(UID uid);
    bool Find(const UIDList& items);
    // Whether the walk ended where an item it had passed came round again.
    bool EndedInLoop() const { return fLoop; }

private:
    bool Passed(UID uid) const;
    void Pass(UID uid);

    InterfacePtr<IHierarchy> fCurrent;
    // The items passed: looked through while few, as most trees are shallow; a damaged tree
    // may be as deep as its file is long, so a long walk keeps them in a set.
    std::vector<UID> fSeen;
    std::unordered_set<uint32> fSeenMany;
    bool fLoop = false;
};
