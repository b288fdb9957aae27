#pragma once
// Frees the frames anchored in the text of one text frame: each becomes an ordinary page item
// on the text frame's layer, where it lay on the page, and its anchor character leaves the
// story. A frame whose anchor lies in overset text stays anchored.
//
// A value for one release, made on the caller's stack: construct, ReleaseAnchoredBoxes, then
// GetReleasedBoxes when that answered 0. One call is one undoable step; a failure part-way
// undoes everything the call did.

#include "base/BaseTypes.h"
#include "base/UID.h"

class TBReleaseAnchoredBoxes {
public:
    TBReleaseAnchoredBoxes() = default;

    // 0 on success, also when there was nothing to release; 1 when something the release
    // needs is missing (a frame without text among them); a host command's code when one
    // fails. The host's global error code is clear on return.
    ErrorCode ReleaseAnchoredBoxes(const UIDRef& textFrame);
    // The freed frames, the last anchor's first; on the layer they stack in their anchors' order,
    // the first anchor's lowest.
    void GetReleasedBoxes(UIDList& out) const { out = fReleasedBoxes; }

private:
    ErrorCode Release(const UIDRef& textFrame);

    UIDList fReleasedBoxes;
};
