#pragma once
// A link of a document: the object placed (an image item) and the link resource its
// content came from. Links are listed by the document's link manager.

#include "base/UID.h"
#include "links/LinksIDs.h"
#include "objectmodel/IPMUnknown.h"

class ILink : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ILINK;

    virtual UID GetObject() const = 0;
    virtual UID GetResource() const = 0;

    // Changes (inside the link commands: journaled for undo).
    virtual void SetObject(UID object) = 0;
    virtual void SetResource(UID resource) = 0;
};
