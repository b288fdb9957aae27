#pragma once
// Whether a banked frame comes back on a version: the frame, the collection it is banked in,
// the version it was weighed for and the product whose data would fill it.

#include "TBVersionFrameBank.h"

#include "base/K2Vector.h"
#include "base/PMString.h"

class ITBProductGroupWrapper;

class VersionFrameReinstator {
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

    PMString fVersion;
    VersionFrameCollectionPtr fCollection;
    VersionFramePtr fFrame;
    ITBProductGroupWrapper* fWrapper = nullptr;
};
