#pragma once
// The data of a FRAME script object: the page item it stands for and, in a formatting rule's
// run, the rule's item and the point its coordinates are measured from.

#include "base/PMPoint.h"
#include "base/PMRect.h"
#include "base/PMString.h"
#include "base/UID.h"

class IHierarchy;

class TBLUAFRAMEData {
public:
    TBLUAFRAMEData(const UIDRef& item) : fItem(item) {}
    TBLUAFRAMEData(const UIDRef& item, const PMPoint& origin, const UIDRef& container)
        : fContainer(container), fItem(item), fHasOrigin(kTrue), fOrigin(origin)
    {
    }

    // The item's path bounds in the FRAME's own space: from the rule's origin in a rule's run,
    // else from the top-left corner of the item's page (pasteboard bounds when it has none).
    PMRect GetLocalRect() const;
    // Moves the item so that its top-left corner lies at (x, y) of the local space; false with
    // `error` saying why (it may stay empty) when it cannot.
    bool16 MoveTo(PMReal x, PMReal y, PMString& error);

    UIDRef fContainer;
    UIDRef fItem;
    bool16 fHasOrigin = kFalse;
    PMPoint fOrigin;
};

// Replaces `item` by its nearest enclosing group; false when it is in none.
bool16 GetContainingGroup(UIDRef& item);
// Depth first below `parent`, the first item whose script label holds "frame:setname('<name>')".
bool16 FindNamedFrame(IHierarchy* parent, const PMString& name, UIDRef& found);
