#pragma once
// The tagged resource block an image's file embeds ("8BIM" resources: its paths among them),
// read when asked from what the image's link holds now: the file the link names, or the
// bytes an embedded link keeps. Only JPEG files carry one here (ImageHeaderReader.h).

#include "base/BaseTypes.h"
#include "links/LinksIDs.h"
#include "objectmodel/IPMUnknown.h"

#include <vector>

class IImageResourceBlock : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IIMAGERESOURCEBLOCK;

    // `which` 0: the file's whole block (no other is known). kSuccess with the block in
    // `block`; kFailure, `block` unchanged, when the image has no link, its file cannot be
    // read as an image, or the file embeds no block.
    virtual ErrorCode ReadResourceBlock(int32 which, std::vector<uint8>& block) const = 0;
};
