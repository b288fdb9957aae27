// The clipping choice of a field's picture options: no clipping, or the path the image's
// file embeds.

#include "TBImageFieldImport.h"

#include "TBPictureOptions.h"

#include "commands/CmdUtils.h"
#include "commands/ErrorUtils.h"
#include "commands/ICommand.h"
#include "layout/IGeometry.h"
#include "layout/IHierarchy.h"
#include "layout/IImageClipping.h"
#include "layout/IImagePixelBounds.h"
#include "layout/LayoutIDs.h"
#include "links/IImageResourceBlock.h"
#include "objectmodel/InterfacePtr.h"

#include <cmath>
#include <map>
#include <vector>

namespace {

constexpr int32 kTagPixelWidth = 100;
constexpr int32 kTagPixelHeight = 101;
constexpr int32 kTagPathData = 117;
constexpr int32 kTagPathWidth = 118;
constexpr int32 kTagPathHeight = 119;
constexpr int32 kTagPhotoshopResources = 128;

ErrorCode ProcessCleared(ICommand* made)
{
    InterfacePtr<ICommand> command(made);
    if (!command) return kFailure;
    const ErrorCode result = CmdUtils::ProcessCommand(command);
    if (result != kSuccess) ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    return result;
}

// The Photoshop form answers its command's error as it is.
ErrorCode ProcessKept(ICommand* made)
{
    InterfacePtr<ICommand> command(made);
    return command ? CmdUtils::ProcessCommand(command) : kFailure;
}

using Tags = std::map<int32, std::vector<uint8>>;

bool ReadUInt32(const Tags& tags, int32 tag, uint32& value)
{
    const auto found = tags.find(tag);
    if (found == tags.end() || found->second.size() < 4) return false;
    const std::vector<uint8>& bytes = found->second;
    value = (uint32(bytes[0]) << 24) | (uint32(bytes[1]) << 16) | (uint32(bytes[2]) << 8) | uint32(bytes[3]);
    return true;
}

std::vector<uint8> BigEndianBytes(uint32 value)
{
    return {uint8(value >> 24), uint8(value >> 16), uint8(value >> 8), uint8(value)};
}

// The tags of a Photoshop resource block (the file's, or the copy its attributes keep as tag
// 128): the image's pixel size and the first path the block embeds, as the file's own tags
// would give them.
Tags TagsOfResourceBlock(const std::vector<uint8>& block, const UIDRef& image)
{
    Tags tags;
    if (InterfacePtr<IImagePixelBounds> pixels(image, IID_IIMAGEPIXELBOUNDS); pixels) {
        const PMRect bounds = pixels->GetPixelBounds();
        tags[kTagPixelWidth] = BigEndianBytes(static_cast<uint32>(std::trunc(ToDouble(bounds.Width()))));
        tags[kTagPixelHeight] = BigEndianBytes(static_cast<uint32>(std::trunc(ToDouble(bounds.Height()))));
    }
    PMString name("Path", PMString::kDontTranslateDuringCall);
    ImageClippingUtils::GetPSEmbeddedPathName(block, 0, name);
    ImageClippingUtils::ConvertPSResourcesToPMTags(block, tags, name, 0);
    return tags;
}

// The outline of the path the tags hold (tag 117), in the image's inner space; none without
// one. Its coordinates are fractions of the image in units of 2 to the 24th, which the
// path's extents and the pixel size put in the image's points, whatever its resolution.
K2Vector<PMPoint> OutlineOf(const Tags& tags, const UIDRef& image)
{
    const auto path = tags.find(kTagPathData);
    InterfacePtr<IGeometry> geometry(image, IID_IGEOMETRY);
    if (path == tags.end() || !geometry) return {};
    const PMRect bounds = geometry->GetPathBoundingBox();
    PMReal xScale = bounds.Width() / 16777216.0;
    PMReal yScale = bounds.Height() / 16777216.0;
    uint32 extentX = 0, extentY = 0, width = 0, height = 0;
    if (ReadUInt32(tags, kTagPathWidth, extentX) && ReadUInt32(tags, kTagPathHeight, extentY) &&
        ReadUInt32(tags, kTagPixelWidth, width) && ReadUInt32(tags, kTagPixelHeight, height) && extentX && extentY &&
        width && height) {
        xScale = (PMReal(double(width)) / double(extentX)) * (bounds.Width() / double(width));
        yScale = (PMReal(double(height)) / double(extentY)) * (bounds.Height() / double(height));
    }
    K2Vector<PMPoint> points = ImageClippingUtils::ConvertPhotoshopPath(path->second, xScale, yScale);
    for (PMPoint& point : points) point = point + bounds.LeftTop();
    return points;
}

// The image item of `content`: itself, or the one image nested inside it.
UIDRef ImageItemOf(const UIDRef& content)
{
    if (InterfacePtr<IImagePixelBounds>(content, IID_IIMAGEPIXELBOUNDS)) return content;
    InterfacePtr<IHierarchy> hierarchy(content, IID_IHIERARCHY);
    if (!hierarchy || hierarchy->GetChildCount() != 1) return UIDRef::gNull;
    UIDList images(content.GetDataBase());
    hierarchy->GetDescendents(&images, IID_IIMAGEPIXELBOUNDS, kFalse);
    return images.Length() == 1 ? images.GetRef(0) : UIDRef::gNull;
}

}  // namespace

int32 TBImageFieldImport::ApplyClippingOptions(const TBPictureOptions& options, const UIDRef& content)
{
    switch (options.GetClipping()) {
        case TBPictureOptions::kClippingNone: return ApplyClippingOptions_None(content);
        case TBPictureOptions::kClippingPhotoshop: return ApplyClippingOptions_Photoshop(content);
        default: return kSuccess;  // as the image is; the inverted path is kept but not applied
    }
}

int32 TBImageFieldImport::ApplyClippingOptions_None(const UIDRef& content)
{
    InterfacePtr<IImagePathSettings> paths(content, IID_IIMAGEPATHSETTINGS);
    if (paths && paths->Get().fActive) {
        PathSettings off = paths->Get();
        off.fActive = kFalse;
        if (const ErrorCode result = ProcessCleared(ImageClippingUtils::CreateSetPathSettingsCmd(content, off)))
            return result;
    }
    if (const ErrorCode result = ProcessCleared(ImageClippingUtils::CreateSetClippingOutlineCmd(content, {})))
        return result;
    return ProcessCleared(ImageClippingUtils::CreateSetClipSettingsCmd(content, ClipSettings()));
}

int32 TBImageFieldImport::ApplyClippingOptions_Photoshop(const UIDRef& content)
{
    const UIDRef found = ImageItemOf(content);
    const UIDRef image = found.GetDataBase() ? found : content;
    ClipSettings settings;
    settings.fClipType = 3;
    settings.fFlag = 1;
    InterfacePtr<IImageClipSettings> current(image, IID_IIMAGECLIPSETTINGS);
    settings.fThird = current ? current->Get().fThird : 2;
    InterfacePtr<IClippingOutline> outline(image, IID_ICLIPPINGOUTLINE);
    if (!outline) return kSuccess;

    K2Vector<PMPoint> points;
    if (current) {
        // The block the image's file holds now comes first; the tags the image took when it
        // was placed stand in for a file that cannot be read or holds no block.
        Tags tags;
        std::vector<uint8> block;
        InterfacePtr<IImageResourceBlock> resources(image, IID_IIMAGERESOURCEBLOCK);
        if (resources && resources->ReadResourceBlock(0, block) == kSuccess) {
            tags = TagsOfResourceBlock(block, image);
        } else {
            InterfacePtr<IImageAttributes> attributes(image, IID_IIMAGEATTRIBUTES);
            if (!attributes) return 1;
            tags = attributes->GetTags();
            if (const auto kept = tags.find(kTagPhotoshopResources); kept != tags.end())
                tags = TagsOfResourceBlock(kept->second, image);
        }
        points = OutlineOf(tags, image);
    }
    // No path clears an outline an earlier file left.
    if (const ErrorCode result = ProcessKept(ImageClippingUtils::CreateSetClippingOutlineCmd(image, points)))
        return result;
    // The clip settings go to the image item; without one the command has none to set.
    return ProcessKept(ImageClippingUtils::CreateSetClipSettingsCmd(found.GetDataBase() ? image : UIDRef::gNull,
                                                                    settings));
}
