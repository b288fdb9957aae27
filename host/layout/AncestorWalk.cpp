/*
 * Walks from a page item up through its parents one step at a time, remembering the UIDs it has
 * passed so that a damaged tree whose parents form a loop cannot keep it going for ever. Both Find
 * methods advance the same walk and stop on the match, so a later call goes on from there.
 */
#include "layout/AncestorWalk.h"

#include "objectmodel/Boss.h"

#include <algorithm>

namespace {

constexpr size_t kFewPassed = 32;

}  // namespace

AncestorWalk::AncestorWalk(const IPMUnknown* item, Start start)
{
    InterfacePtr<IHierarchy> self(item, IID_IHIERARCHY);
    if (!self) return;
    // The item itself counts as passed: a loop back to it ends the walk as well.
    Pass(::GetUID(self));
    fCurrent = std::move(self);
    if (start == kFromParent) Next();
}

AncestorWalk::AncestorWalk(const UIDRef& item, Start start)
    : AncestorWalk(InterfacePtr<IHierarchy>(item, IID_IHIERARCHY).get(), start)
{
}

UID AncestorWalk::GetUID() const
{
    return fCurrent ? ::GetUID(fCurrent) : kInvalidUID;
}

void AncestorWalk::Next()
{
    if (!fCurrent) return;
    InterfacePtr<IHierarchy> parent(fCurrent->QueryParent());
    fCurrent.reset();
    if (!parent) return;
    const UID uid = ::GetUID(parent);
    // On a loop the walk ends just as at the root, with no current item; fLoop tells the two
    // apart.
    if (Passed(uid)) {
        fLoop = true;
        return;
    }
    Pass(uid);
    fCurrent = std::move(parent);
}

bool AncestorWalk::Passed(UID uid) const
{
    if (!fSeenMany.empty()) return fSeenMany.count(uid.Get()) != 0;
    return std::find(fSeen.begin(), fSeen.end(), uid) != fSeen.end();
}

void AncestorWalk::Pass(UID uid)
{
    if (fSeenMany.empty() && fSeen.size() < kFewPassed) {
        fSeen.push_back(uid);
        return;
    }
    // The 33rd UID moves the 32 in the vector to the set; from then on Passed looks only there.
    if (fSeenMany.empty()) {
        for (UID passed : fSeen) fSeenMany.insert(passed.Get());
        fSeen = std::vector<UID>();
    }
    fSeenMany.insert(uid.Get());
}

bool AncestorWalk::Find(UID uid)
{
    for (; fCurrent; Next())
        if (GetUID() == uid) return true;
    return false;
}

bool AncestorWalk::Find(const UIDList& items)
{
    for (; fCurrent; Next())
        if (items.Location(GetUID()) >= 0) return true;
    return false;
}
