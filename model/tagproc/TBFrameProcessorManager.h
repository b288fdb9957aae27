#pragma once
// The frame half of a document walk: collects the page items of a document, of one item
// with everything inside it, or of a given list, and hands each to a tag processor
// through the frame callbacks. The story half is TBTextUtils' story walk.

#include "base/UID.h"

#include <unordered_set>
#include <vector>

class IHierarchy;
class ITBTagProcessor;

class TBFrameProcessorManager {
public:
    // A document: every item of its spreads, then of its master spreads; anything else: the item and every item below it.
    explicit TBFrameProcessorManager(const UIDRef& target);
    // Exactly the listed items.
    explicit TBFrameProcessorManager(const UIDList& items);

    // Replaces the collected items by those of `document`, leaving out the items (and
    // everything inside them) that `leaveOut` lists; `leaveOut` may be null.
    void GetAllFramesForDocument(const UIDRef& document, UIDList* leaveOut);
    // Appends `item` and the items below it, pre-order in child order and each once, but for
    // those `leaveOut` lists and what lies inside them. A multi-state object's inactive states
    // come before its active one; the walk leaves the active state as it found it.
    void WalkHierarchy(UID item, UIDList* leaveOut);
    void ProcessFrames(ITBTagProcessor* processor) const;

    const UIDList& GetFrameList() const { return fItems; }

private:
    // True when the walk met an item of `walked` again: the tree of a damaged document goes
    // round in a loop or holds an item in two places. The item is taken the first time only.
    bool Walk(UID top, UIDList* leaveOut, std::unordered_set<uint32>& walked);
    // Tells the user that the document is damaged.
    void ReportDamage() const;
    // The item's children in walk order: those of each inactive state first.
    void AppendChildren(UID item, std::vector<UID>& children) const;
    static void AppendChildren(IHierarchy* hierarchy, std::vector<UID>& children);

    UIDList fItems;
};
