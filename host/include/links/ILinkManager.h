#pragma once
// The links of a document and the resources they point at, on the document. Links whose
// object was deleted are no longer reported for a resource or an object.

#include "base/UID.h"
#include "base/URI.h"
#include "links/LinksIDs.h"
#include "objectmodel/IPMUnknown.h"

class ILink;
class ILinkResource;

class ILinkManager : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ILINKMANAGER;

    virtual int32 GetResourceCount() const = 0;
    virtual UID GetNthResourceUID(int32 index) const = 0;
    // The resource of `uri`, compared as written; with `decoded`, after percent-escapes are
    // undone on both sides (so "a%20b" finds "a b"). kInvalidUID when there is none.
    virtual UID FindResource(const URI& uri, bool16 decoded = kFalse) const = 0;
    // The first listed resource of `uri` that still follows its file (is not embedded), or
    // kInvalidUID: the one a new import of the file shares.
    virtual UID FindFollowingResource(const URI& uri) const = 0;

    virtual int32 GetLinkCount() const = 0;
    virtual UID GetNthLinkUID(int32 index) const = 0;
    // Appends the links of a resource, or of an object, in the order they were made.
    virtual void GetLinksOfResource(UID resource, UIDList* links) const = 0;
    virtual void GetLinksOfObject(UID object, UIDList* links) const = 0;

    // One reference, or null.
    virtual ILinkResource* QueryResource(UID resource) const = 0;
    virtual ILink* QueryLink(UID link) const = 0;

    // Changes (inside commands: journaled for undo).
    virtual void AddResource(UID resource) = 0;
    virtual void RemoveResource(UID resource) = 0;
    virtual void AddLink(UID link) = 0;
    virtual void RemoveLink(UID link) = 0;
};
