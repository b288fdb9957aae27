#pragma once
// Whether a banked frame comes back on a version: the frame, the collection it is banked in,
// the version it was weighed for and the product whose data would fill it.

#include "TBVersionFrameBank.h"

#include "base/K2Vector.h"
#include "base/PMString.h"

#include <memory>

class TBContainerData;
class ITBProductGroupWrapper;
class PlaceHolderContainerData;
class TBVersionData;

// Made through std::make_shared: the placeholder holding it may go while it works.
class VersionFrameReinstator : public std::enable_shared_from_this<VersionFrameReinstator> {
public:
    // Holds a reference on the wrapper (may be nil).
    VersionFrameReinstator(const PMString& version, VersionFrameCollectionPtr collection, VersionFramePtr frame,
                           ITBProductGroupWrapper* wrapper);
    ~VersionFrameReinstator();
    VersionFrameReinstator(const VersionFrameReinstator&) = delete;
    VersionFrameReinstator& operator=(const VersionFrameReinstator&) = delete;

    // False without the frame's attributes or a product; false for a frame deleted when
    // empty whose fields are all empty (one live-URL picture: its text alone decides, one
    // other picture: whether its file is found), for a product the frame's conditions
    // exclude, and for a position the product has no item at.
    bool16 ShouldReinstate() const;
    // The names of the frame's fields that the product has and their contents, in order.
    void GetFieldContent(K2Vector<PMString>& names, K2Vector<PMString>& contents) const;
    // The same fields (names compared without case) with exactly the same contents.
    bool16 ContentMatches(const VersionFrameReinstator& other) const;

    // Places the banked frame on its spread at its point, on the version's layer (made when
    // missing), restacked, named, slot-tagged and filled from the product, and makes the
    // placeholder (may be nil) a real container of it: 0 with `placed`; else the failure's
    // code, `errorText` saying why, and nothing placed.
    int32 Reinstate(TBVersionData& data, PlaceHolderContainerData* placeholder, const PMString& version,
                    const PMString& slotName, UIDRef& placed, PMString& errorText);
    // The version's variant of the container's frame, as the morph option says: a copy, a
    // copy at the target's banked point and this frame's banked size, or the target
    // placeholder reinstated. 0, else the code and `errorText`, nothing kept.
    int32 Morph(TBContainerData* container, TBVersionData& data, const PMString& version, const PMString& slotTag,
                PMString& errorText);
    // The placed frame restacked among the slot's placed frames as the collection stacks them.
    void ApplyZOrder(const UIDRef& placed, TBVersionData& data, const PMString& version,
                     const PMString& slotName) const;

    PMString fVersion;
    VersionFrameCollectionPtr fCollection;
    VersionFramePtr fFrame;
    ITBProductGroupWrapper* fWrapper = nullptr;
};
