#pragma once
// The frame half of a document walk: collects the page items of a document, of one item
// with everything inside it, or of a given list, and hands each to a tag processor
// through the frame callbacks. The story half is TBTextUtils' story walk.

#include "base/UID.h"

class ITBTagProcessor;

class TBFrameProcessorManager {
public:
    // A document: every item of it; anything else: the item and every item below it.
    explicit TBFrameProcessorManager(const UIDRef& target);
    // Exactly the listed items.
    explicit TBFrameProcessorManager(const UIDList& items);

    // Replaces the collected items by those of `document`, leaving out the spreads (and
    // everything on them) that `leaveOut` lists; `leaveOut` may be null.
    void GetAllFramesForDocument(const UIDRef& document, UIDList* leaveOut);
    // Appends `item` and the items below it, pre-order in child order; `leaveOut` is
    // consulted for `item` only.
    void WalkHierarchy(UID item, UIDList* leaveOut);
    void ProcessFrames(ITBTagProcessor* processor) const;

    const UIDList& GetFrameList() const { return fItems; }

private:
    UIDList fItems;
};
