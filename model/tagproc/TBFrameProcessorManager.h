#pragma once
// The frame half of a document walk: collects the page items of a document, of one item
// with everything inside it, or of a given list, and hands each to a tag processor
// through the frame callbacks. The story half is TBTextUtils' story walk.

#include "base/UID.h"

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
    // Appends `item` and the items below it, pre-order in child order, but for those
    // `leaveOut` lists and what lies inside them. A multi-state object's inactive states come before its
    // active one; the walk leaves the active state as it found it.
    void WalkHierarchy(UID item, UIDList* leaveOut);
    void ProcessFrames(ITBTagProcessor* processor) const;

    const UIDList& GetFrameList() const { return fItems; }

private:
    void WalkChildren(IHierarchy* hierarchy, UIDList* leaveOut);

    UIDList fItems;
};
