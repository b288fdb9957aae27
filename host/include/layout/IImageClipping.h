#pragma once
// How an image is clipped, all stored with the image item and changed only by commands
// (ImageClippingUtils below), so that undo and redo restore them:
//
// - its clip settings: nine values, the first the clip type (0 none, 3 a path of the file);
// - its path settings: whether they are active, a first value, a path index and a name;
// - its clipping outline: the closed polygon (in the image's inner space) it is clipped to,
//   or none;
// - the tagged attributes its file carries: tag 100 the pixel width, 101 the pixel height
//   (4 bytes each, big-endian), 117 an embedded path as Photoshop path records, 118 and 119
//   the path's extents, 128 a Photoshop resource block. The stand-in reads no attributes
//   from image files: tests give an image the ones they need.

#include "base/K2Vector.h"
#include "base/PMPoint.h"
#include "base/PMReal.h"
#include "base/PMString.h"
#include "base/UID.h"
#include "layout/LayoutIDs.h"
#include "objectmodel/IPMUnknown.h"

#include <map>
#include <vector>

class ICommand;

struct ClipSettings {
    int32 fClipType = 0;
    int32 fPathIndex = -1;
    uint8 fThird = 0;
    int32 fFourth = 0;
    uint8 fFifth = 0;
    PMReal fFirstReal = 0.0;
    PMReal fSecondReal = 0.0;
    uint8 fFlag = 0;
    int32 fLast = 0;
    bool operator==(const ClipSettings&) const = default;
};

class IImageClipSettings : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IIMAGECLIPSETTINGS;

    virtual const ClipSettings& Get() const = 0;
    // Changes (inside commands: journaled for undo).
    virtual void Set(const ClipSettings& settings) = 0;
};

// What kSetClipSettingsCmdBoss gives its image (none: the command does nothing).
class IClipSettingsCmdData : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ICLIPSETTINGSCMDDATA;

    virtual void Set(const UIDRef& image, const UIDRef& root, const ClipSettings& settings) = 0;
    virtual UIDRef GetImage() const = 0;
    virtual const ClipSettings& GetSettings() const = 0;
};

struct PathSettings {
    bool16 fActive = kFalse;
    int32 fFirst = 0;
    int32 fIndex = 0;
    PMString fName;
    bool operator==(const PathSettings&) const = default;
};

class IImagePathSettings : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IIMAGEPATHSETTINGS;

    virtual const PathSettings& Get() const = 0;
    // Changes (inside commands: journaled for undo).
    virtual void Set(const PathSettings& settings) = 0;
};

class IImageAttributes : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IIMAGEATTRIBUTES;

    // False, `bytes` unchanged, when the tag is not there.
    virtual bool16 GetTag(int32 tag, std::vector<uint8>& bytes) const = 0;
    virtual const std::map<int32, std::vector<uint8>>& GetTags() const = 0;
    // Changes (inside commands: journaled for undo).
    virtual void SetTags(const std::map<int32, std::vector<uint8>>& tags) = 0;
};

class IClippingOutline : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ICLIPPINGOUTLINE;

    // Empty: not clipped to an outline.
    virtual const K2Vector<PMPoint>& GetOutline() const = 0;
    // Changes (inside commands: journaled for undo).
    virtual void SetOutline(const K2Vector<PMPoint>& outline) = 0;
};

namespace ImageClippingUtils {
// Each answers a filled command (one reference for the caller; null when not registered)
// whose item list is the image; each fails on an item that is no image.
ICommand* CreateSetClipSettingsCmd(const UIDRef& image, const ClipSettings& settings);
ICommand* CreateSetPathSettingsCmd(const UIDRef& image, const PathSettings& settings);
// An empty outline clears the clipping outline.
ICommand* CreateSetClippingOutlineCmd(const UIDRef& image, const K2Vector<PMPoint>& outline);
ICommand* CreateSetImageAttributesCmd(const UIDRef& image, const std::map<int32, std::vector<uint8>>& tags);
// The path converter: the anchor points of the first subpath of Photoshop path records
// (26 bytes each, coordinates as fractions of the image in 8.24 fixed point) scaled by
// `xScale` and `yScale` (points per fraction unit). Empty for bytes that hold no subpath.
K2Vector<PMPoint> ConvertPhotoshopPath(const std::vector<uint8>& records, const PMReal& xScale, const PMReal& yScale);
// A Photoshop resource block ("8BIM" resources in turn: an ID, a padded name, a length and
// padded data) names its embedded paths (resources 2000 to 2997) in their order. False, the
// name unchanged, when the block holds no path of that index or is cut short before it.
bool16 GetPSEmbeddedPathName(const std::vector<uint8>& block, int32 index, PMString& name);
// Puts the path resource of that name (the first path when no path has it) into `tags` as
// tag 117, with the extents its coordinates are fractions of (2 to the 24th) as tags 118
// and 119; false, the tags unchanged, when the block holds no path.
bool16 ConvertPSResourcesToPMTags(const std::vector<uint8>& block, std::map<int32, std::vector<uint8>>& tags,
                                  const PMString& pathName, int32 flags);
// The tags an image holds of its file (its resource block as tag 128, a path with its extents
// as tags 117 to 119) become those of the file whose resource block is `block` (none when
// empty); the image's other tags stay.
void TakeFileTags(std::map<int32, std::vector<uint8>>& tags, const std::vector<uint8>& block);
}  // namespace ImageClippingUtils
