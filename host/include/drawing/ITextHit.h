#pragma once
// The text under a point of the layout view: the story and the character index the point
// falls before, through the composer's lines of the frame there.

#include "base/PMPoint.h"
#include "base/UID.h"
#include "drawing/DrawingIDs.h"
#include "objectmodel/IPMUnknown.h"

class ITextHit : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITEXTHIT;

    // `where` on the pasteboard. False when no composed text lies under the point.
    virtual bool16 HitTest(const PMPoint& where, UIDRef& story, int32& index) const = 0;
};
