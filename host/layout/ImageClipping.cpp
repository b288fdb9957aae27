// How images are clipped: their stored settings, outline and attributes, and the commands
// that change them.

#include "layout/IImageClipping.h"

#include "base/IPMStream.h"
#include "base/StreamUtil.h"
#include "commands/CmdUtils.h"
#include "commands/Command.h"
#include "commands/ICommand.h"
#include "database/IDataBase.h"
#include "objectmodel/CPMUnknown.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"

#include <algorithm>
#include <string>

namespace {

// The stream call takes a uchar by reference and serves both directions, so the value goes through
// a local and is copied back. When writing, that leaves it as it was; when reading, it takes the
// stored byte.
void XferByteValue(IPMStream* stream, uint8& value)
{
    uchar byte = value;
    stream->XferByte(byte);
    value = byte;
}

// The clip settings kept on the image itself. SetClipSettingsCmd is what changes them here,
// through the same interface that readers use.
class ImageClipSettings : public CPMUnknown<IImageClipSettings> {
public:
    explicit ImageClipSettings(IPMUnknown* boss) : CPMUnknown<IImageClipSettings>(boss) {}

    const ClipSettings& Get() const override { return fSettings; }
    void Set(const ClipSettings& settings) override
    {
        // Setting what is already there returns before PreDirty, so a repeat does not count as a
        // change. For a real change PreDirty must come first, while the old settings are still in
        // place.
        if (settings == fSettings) return;
        PreDirty();
        fSettings = settings;
    }

    // One sequence of calls both reads and writes, so the order and width of the fields here are
    // the stored format. Moving, adding or widening a field would make data already stored read
    // back shifted.
    void ReadWrite(IPMStream* stream, ImplementationID)
    {
        stream->XferInt32(fSettings.fClipType);
        stream->XferInt32(fSettings.fPathIndex);
        XferByteValue(stream, fSettings.fThird);
        stream->XferInt32(fSettings.fFourth);
        XferByteValue(stream, fSettings.fFifth);
        fSettings.fFirstReal.ReadWrite(stream);
        fSettings.fSecondReal.ReadWrite(stream);
        XferByteValue(stream, fSettings.fFlag);
        stream->XferInt32(fSettings.fLast);
    }

private:
    ClipSettings fSettings;
};

// Carries the image and its new settings from CreateSetClipSettingsCmd to SetClipSettingsCmd::Do.
// It belongs to the command, so it has neither PreDirty nor ReadWrite.
class ClipSettingsCmdData : public CPMUnknown<IClipSettingsCmdData> {
public:
    explicit ClipSettingsCmdData(IPMUnknown* boss) : CPMUnknown<IClipSettingsCmdData>(boss) {}

    void Set(const UIDRef& image, const UIDRef&, const ClipSettings& settings) override
    {
        fImage = image;
        fSettings = settings;
    }
    UIDRef GetImage() const override { return fImage; }
    const ClipSettings& GetSettings() const override { return fSettings; }

private:
    UIDRef fImage;
    ClipSettings fSettings;
};

// The path settings kept on the image. Its twin below offers the same interface on the command,
// which lets SetImageDataCmd copy from one to the other without knowing either class.
class ImagePathSettings : public CPMUnknown<IImagePathSettings> {
public:
    explicit ImagePathSettings(IPMUnknown* boss) : CPMUnknown<IImagePathSettings>(boss) {}

    const PathSettings& Get() const override { return fSettings; }
    void Set(const PathSettings& settings) override
    {
        if (settings == fSettings) return;
        PreDirty();
        fSettings = settings;
    }

    // Reading and writing share this order: active flag, first value, index, then the name. It
    // must stay as it is for stored images to read back correctly.
    void ReadWrite(IPMStream* stream, ImplementationID)
    {
        stream->XferBool(fSettings.fActive);
        stream->XferInt32(fSettings.fFirst);
        stream->XferInt32(fSettings.fIndex);
        fSettings.fName.ReadWrite(stream);
    }

private:
    PathSettings fSettings;
};

// The command's copy of the path settings: plain assignment, because a value waiting in a command
// is not part of the stored document.
class ImagePathSettingsData : public CPMUnknown<IImagePathSettings> {
public:
    explicit ImagePathSettingsData(IPMUnknown* boss) : CPMUnknown<IImagePathSettings>(boss) {}
    const PathSettings& Get() const override { return fSettings; }
    void Set(const PathSettings& settings) override { fSettings = settings; }

private:
    PathSettings fSettings;
};

// Raw bytes kept on the image under integer tags. The bytes are not interpreted here;
// ConvertPSResourcesToPMTags and TakeFileTags decide what goes under tags 117, 118, 119 and 128.
class ImageAttributes : public CPMUnknown<IImageAttributes> {
public:
    explicit ImageAttributes(IPMUnknown* boss) : CPMUnknown<IImageAttributes>(boss) {}

    // When the tag is absent the caller's vector is left untouched, so the result must be checked
    // before the bytes are used. A tag present with no bytes returns kTrue and an empty vector.
    bool16 GetTag(int32 tag, std::vector<uint8>& bytes) const override
    {
        const auto found = fTags.find(tag);
        if (found == fTags.end()) return kFalse;
        bytes = found->second;
        return kTrue;
    }
    const std::map<int32, std::vector<uint8>>& GetTags() const override { return fTags; }
    void SetTags(const std::map<int32, std::vector<uint8>>& tags) override
    {
        if (tags == fTags) return;
        PreDirty();
        fTags = tags;
    }

    // Stored as a count, then tag, length and bytes for each entry. A map holding only tag 118
    // with four bytes is written as 1, 118, 4 and those four bytes.
    void ReadWrite(IPMStream* stream, ImplementationID)
    {
        int32 count = static_cast<int32>(fTags.size());
        stream->XferInt32(count);
        if (stream->IsReading()) {
            fTags.clear();
            // An entry takes at least two int32 values, its tag and its length, since its bytes
            // may be none. That minimum is what the count is checked against before the loop
            // relies on it.
            StreamUtil::CheckStoredCount(stream, count, 2 * StreamUtil::kInt32Bytes);
            for (int32 i = 0; i < count; ++i) {
                int32 tag = 0, length = 0;
                stream->XferInt32(tag);
                stream->XferInt32(length);
                StreamUtil::CheckStoredCount(stream, length, 1);
                // The vector must have its full size before XferBytes fills it in place. A
                // negative length gives an empty vector and skips the transfer.
                std::vector<uint8> bytes(static_cast<size_t>(std::max(length, 0)));
                if (length > 0) stream->XferBytes(bytes.data(), length);
                // Should a tag occur twice in the stream, the later entry replaces the earlier
                // one.
                fTags[tag] = std::move(bytes);
            }
            return;
        }
        for (auto& [tag, bytes] : fTags) {
            // Map keys are const while XferInt32 takes a reference it may write to, so the tag is
            // copied first. The map is walked in ascending tag order, so equal maps are written
            // identically.
            int32 key = tag;
            int32 length = static_cast<int32>(bytes.size());
            stream->XferInt32(key);
            stream->XferInt32(length);
            if (length > 0) stream->XferBytes(bytes.data(), length);
        }
    }

private:
    std::map<int32, std::vector<uint8>> fTags;
};

// The command's copy of the tags, behind the same interface as ImageAttributes but without marking
// or storing anything.
class ImageAttributesData : public CPMUnknown<IImageAttributes> {
public:
    explicit ImageAttributesData(IPMUnknown* boss) : CPMUnknown<IImageAttributes>(boss) {}
    bool16 GetTag(int32 tag, std::vector<uint8>& bytes) const override
    {
        const auto found = fTags.find(tag);
        if (found == fTags.end()) return kFalse;
        bytes = found->second;
        return kTrue;
    }
    const std::map<int32, std::vector<uint8>>& GetTags() const override { return fTags; }
    void SetTags(const std::map<int32, std::vector<uint8>>& tags) override { fTags = tags; }

private:
    std::map<int32, std::vector<uint8>> fTags;
};

// The outline kept on the image as a list of points. An empty list is a valid value and is stored
// as a count of zero.
class ClippingOutline : public CPMUnknown<IClippingOutline> {
public:
    explicit ClippingOutline(IPMUnknown* boss) : CPMUnknown<IClippingOutline>(boss) {}

    const K2Vector<PMPoint>& GetOutline() const override { return fOutline; }
    void SetOutline(const K2Vector<PMPoint>& outline) override
    {
        if (outline == fOutline) return;
        PreDirty();
        fOutline = outline;
    }

    void ReadWrite(IPMStream* stream, ImplementationID)
    {
        int32 count = fOutline.Length();
        stream->XferInt32(count);
        // A point is stored as two reals, so the count is checked against that size before it is
        // used to allocate.
        if (stream->IsReading()) StreamUtil::CheckStoredCount(stream, count, 2 * StreamUtil::kRealBytes);
        // When reading, the list is given its final size first, so that the one loop below can
        // fill new points or write existing ones. A negative count gives an empty list.
        if (stream->IsReading()) fOutline = K2Vector<PMPoint>(static_cast<size_t>(std::max(count, 0)));
        for (PMPoint& point : fOutline) {
            // The coordinates pass through locals and the point is rebuilt from them. When
            // writing, this puts the same values back.
            PMReal x = point.X(), y = point.Y();
            x.ReadWrite(stream);
            y.ReadWrite(stream);
            point = PMPoint(x, y);
        }
    }

private:
    K2Vector<PMPoint> fOutline;
};

// The command's copy of the outline, filled by CreateSetClippingOutlineCmd and read by
// TakeOutline.
class ClippingOutlineData : public CPMUnknown<IClippingOutline> {
public:
    explicit ClippingOutlineData(IPMUnknown* boss) : CPMUnknown<IClippingOutline>(boss) {}
    const K2Vector<PMPoint>& GetOutline() const override { return fOutline; }
    void SetOutline(const K2Vector<PMPoint>& outline) override { fOutline = outline; }

private:
    K2Vector<PMPoint> fOutline;
};

// Each command: item list = the image; its data interface holds what the image takes.
template <typename Target>
InterfacePtr<Target> ImageOf(const UIDList& items, PMIID iid)
{
    // These commands work on exactly one image. No items or several give an empty pointer, which
    // SetImageDataCmd::Do turns into a failure.
    if (items.Length() != 1) return {};
    return InterfacePtr<Target>(items.GetRef(0), iid);
}

// Finds its image in the data interface, not in the item list as SetImageDataCmd does. That is why
// both are filled in by CreateSetClipSettingsCmd.
class SetClipSettingsCmd : public Command {
public:
    explicit SetClipSettingsCmd(IPMUnknown* boss) : Command(boss) {}

protected:
    PMString CreateName() override { return PMString("Clipping", PMString::kDontTranslateDuringCall); }
    void Do() override
    {
        InterfacePtr<IClipSettingsCmdData> data(this, IID_ICLIPSETTINGSCMDDATA);
        if (!data) return Fail();
        // Without an image there is nothing to set: the command does nothing.
        if (!data->GetImage().GetDataBase()) return;
        InterfacePtr<IImageClipSettings> target(data->GetImage(), IID_IIMAGECLIPSETTINGS);
        if (!target) return Fail();
        target->Set(data->GetSettings());
    }
};

// Item list: the image; the command's own interface of the same kind holds what it takes.
template <class I, const char* Name, void (*Take)(I* target, const I* data)>
class SetImageDataCmd : public Command {
public:
    explicit SetImageDataCmd(IPMUnknown* boss) : Command(boss) {}

protected:
    PMString CreateName() override { return PMString(Name, PMString::kDontTranslateDuringCall); }
    void Do() override
    {
        // The same interface ID is asked of two objects: on the command it yields the value to
        // apply, on the image the place to store it.
        InterfacePtr<I> data(this, I::kDefaultIID);
        InterfacePtr<I> target = ImageOf<I>(GetItemListReference(), I::kDefaultIID);
        // Both pointers are checked here, so the Take functions can use their arguments without
        // testing them.
        if (!data || !target) return Fail();
        Take(target.get(), data.get());
    }
};

// Named arrays are needed because a string literal cannot be a template argument, while a constant
// with static storage can.
constexpr char kClippingName[] = "Clipping";
constexpr char kClippingPathName[] = "Clipping Path";
constexpr char kImageAttributesName[] = "Image Attributes";

// The three Take functions bridge the interfaces' differently named getters and setters, so that
// one command template serves them all. Whether anything really changes is decided by the target's
// setter, which ignores an equal value.
void TakePathSettings(IImagePathSettings* target, const IImagePathSettings* data)
{
    target->Set(data->Get());
}
void TakeOutline(IClippingOutline* target, const IClippingOutline* data)
{
    target->SetOutline(data->GetOutline());
}
void TakeTags(IImageAttributes* target, const IImageAttributes* data)
{
    target->SetTags(data->GetTags());
}

using SetPathSettingsCmd = SetImageDataCmd<IImagePathSettings, kClippingName, TakePathSettings>;
using SetClippingOutlineCmd = SetImageDataCmd<IClippingOutline, kClippingPathName, TakeOutline>;
using SetImageAttributesCmd = SetImageDataCmd<IImageAttributes, kImageAttributesName, TakeTags>;

// The caller must make sure that four bytes exist from the given position. Bytes 00 00 01 02 give
// 258. The shifts are done unsigned and the result is then signed, so FF FF FF FF gives -1.
int32 BigEndian32(const std::vector<uint8>& bytes, size_t at)
{
    return static_cast<int32>((uint32(bytes[at]) << 24) | (uint32(bytes[at + 1]) << 16) |
                              (uint32(bytes[at + 2]) << 8) | uint32(bytes[at + 3]));
}

// One resource read from a block, with its own copies of name and data, so it stays valid when the
// block is gone.
struct PSResource {
    int32 fID = 0;
    std::string fName;
    std::vector<uint8> fData;
};

// The resources of a block in their order, up to the first that is cut short or not marked
// "8BIM": what was read whole before it still counts.
std::vector<PSResource> ReadPSResources(const std::vector<uint8>& block)
{
    std::vector<PSResource> resources;
    size_t at = 0;
    // Seven bytes must remain: four for the marker, two for the ID and one for the name's length.
    // The size test has to come first, as the comparison reads the marker bytes.
    while (at + 4 + 2 + 1 <= block.size() && std::equal(block.begin() + at, block.begin() + at + 4, "8BIM")) {
        PSResource resource;
        // The ID is two bytes, high byte first: 07 D0 gives 2000.
        resource.fID = (block[at + 4] << 8) | block[at + 5];
        at += 6;
        // A name of three characters takes 1 + 3 = 4 bytes, one of four takes 5 and is padded to
        // 6, and an empty one takes 2.
        const size_t nameLength = block[at];
        // The name's length byte and characters are padded to an even count.
        const size_t nameBytes = (1 + nameLength + 1) & ~size_t{1};
        // Covers the padded name and the four-byte size after it, so both can be read without
        // further tests.
        if (at + nameBytes + 4 > block.size()) break;
        resource.fName.assign(block.begin() + at + 1, block.begin() + at + 1 + nameLength);
        at += nameBytes;
        // Made unsigned so that a size with its top bit set becomes very large and fails the next
        // test, where a negative number would pass through the arithmetic.
        const size_t size = static_cast<uint32>(BigEndian32(block, at));
        at += 4;
        // Compares with what remains instead of adding to the position, which cannot wrap round.
        // The test before the name guarantees that the position is not past the end here.
        if (size > block.size() - at) break;
        resource.fData.assign(block.begin() + at, block.begin() + at + size);
        // Data of odd size is followed by one padding byte: 5 bytes advance the position by 6. If
        // the block ends without that byte, the resource still counts and the loop stops at its
        // size test.
        at += size + (size & 1);
        resources.push_back(std::move(resource));
    }
    return resources;
}

// Both ends are included: 2000 and 2997 are paths, 1999 and 2998 are not.
bool IsPathResource(const PSResource& resource)
{
    return resource.fID >= 2000 && resource.fID <= 2997;
}

// The reverse of BigEndian32: 258 becomes 00 00 01 02.
std::vector<uint8> BigEndianBytes(uint32 value)
{
    return {uint8(value >> 24), uint8(value >> 16), uint8(value >> 8), uint8(value)};
}

}  // namespace

namespace ImageClippingUtils {

// The index counts path resources only, from zero. In a block with IDs 1005, 2000 and 2001, index
// 1 finds the name of 2001. A negative or too large index returns kFalse and leaves the name
// untouched.
bool16 GetPSEmbeddedPathName(const std::vector<uint8>& block, int32 index, PMString& name)
{
    int32 seen = 0;
    for (const PSResource& resource : ReadPSResources(block)) {
        if (!IsPathResource(resource)) continue;
        // The count must rise for each path passed over as well, hence the increment inside the
        // test.
        if (seen++ != index) continue;
        name = PMString(resource.fName, PMString::kDontTranslateDuringCall);
        return kTrue;
    }
    return kFalse;
}

// Picks the path with the given name, or the block's first path if none has it, and puts its
// records under tag 117. The comparison is exact, including case.
bool16 ConvertPSResourcesToPMTags(const std::vector<uint8>& block, std::map<int32, std::vector<uint8>>& tags,
                                  const PMString& pathName, int32)
{
    const std::vector<PSResource> resources = ReadPSResources(block);
    const PSResource* chosen = nullptr;
    for (const PSResource& resource : resources) {
        if (!IsPathResource(resource)) continue;
        // Remembers the first path as the fallback; a later match by name replaces it and ends the
        // search.
        if (!chosen) chosen = &resource;
        if (resource.fName == pathName.GetUTF8String()) {
            chosen = &resource;
            break;
        }
    }
    // Without a path the tags are left exactly as they were, including any from an earlier call.
    if (!chosen) return kFalse;
    tags[117] = chosen->fData;
    // 16777216 is 2 to the power 24, so both tags get the bytes 01 00 00 00.
    tags[118] = BigEndianBytes(16777216u);
    tags[119] = BigEndianBytes(16777216u);
    return kTrue;
}

// Brings the tags in line with a newly read file. Tags other than the four erased here are kept.
void TakeFileTags(std::map<int32, std::vector<uint8>>& tags, const std::vector<uint8>& block)
{
    // A path kept from the file before would clip the image to an outline its file lacks.
    for (const int32 tag : {117, 118, 119, 128}) tags.erase(tag);
    // An empty block leaves tag 128 absent, so GetTag reports kFalse for it and not an empty
    // value.
    if (!block.empty()) tags[128] = block;
}

// The pointer owns the new command until forget hands it to the caller, so the early return
// releases it. The caller gets null when the command has no data interface, and otherwise has to
// run or release the command.
ICommand* CreateSetClipSettingsCmd(const UIDRef& image, const ClipSettings& settings)
{
    InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kSetClipSettingsCmdBoss, UIDList(image)));
    InterfacePtr<IClipSettingsCmdData> data(command, IID_ICLIPSETTINGSCMDDATA);
    if (!data) return nullptr;
    IDataBase* db = image.GetDataBase();
    // The root is asked for only when there is a database. An image without one gives a command
    // whose Do returns without changing anything.
    data->Set(image, db ? UIDRef(db, db->GetRootUID()) : UIDRef::gNull, settings);
    return command.forget();
}

// The image goes into the item list, where SetImageDataCmd looks for it, and the settings into the
// command's own interface. Ownership passes to the caller as in CreateSetClipSettingsCmd.
ICommand* CreateSetPathSettingsCmd(const UIDRef& image, const PathSettings& settings)
{
    InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kSetPathSettingsCmdBoss, UIDList(image)));
    InterfacePtr<IImagePathSettings> data(command, IID_IIMAGEPATHSETTINGS);
    if (!data) return nullptr;
    data->Set(settings);
    return command.forget();
}

// The outline is given to the command now and reaches the image only when the command is done.
ICommand* CreateSetClippingOutlineCmd(const UIDRef& image, const K2Vector<PMPoint>& outline)
{
    InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kSetClippingOutlineCmdBoss, UIDList(image)));
    InterfacePtr<IClippingOutline> data(command, IID_ICLIPPINGOUTLINE);
    if (!data) return nullptr;
    data->SetOutline(outline);
    return command.forget();
}

// The whole map replaces the image's tags. To change one tag, start from GetTags, alter the copy
// and pass that.
ICommand* CreateSetImageAttributesCmd(const UIDRef& image, const std::map<int32, std::vector<uint8>>& tags)
{
    InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kSetImageAttributesCmdBoss, UIDList(image)));
    InterfacePtr<IImageAttributes> data(command, IID_IIMAGEATTRIBUTES);
    if (!data) return nullptr;
    data->SetTags(tags);
    return command.forget();
}

// Turns path records into the anchor points of the first subpath; control points are dropped, so
// curves become straight segments. Records are 26 bytes each, and an incomplete one at the end is
// ignored.
K2Vector<PMPoint> ConvertPhotoshopPath(const std::vector<uint8>& records, const PMReal& xScale, const PMReal& yScale)
{
    constexpr size_t kRecord = 26;
    K2Vector<PMPoint> outline;
    // Below zero means that no length record has been met yet; from then on it is the number of
    // knots still to come.
    int32 knots = -1;
    for (size_t at = 0; at + kRecord <= records.size(); at += kRecord) {
        const int32 selector = (records[at] << 8) | records[at + 1];
        if (knots < 0) {
            // A subpath length record (closed 0, open 3) starts the first subpath.
            if (selector == 0 || selector == 3) knots = (records[at + 2] << 8) | records[at + 3];
            continue;
        }
        // The first subpath is complete, so later ones are left out. A length record announcing
        // zero knots also ends here, with an empty outline.
        if (knots == 0) break;
        if (selector == 1 || selector == 2 || selector == 4 || selector == 5) {
            // The anchor point: its y, then its x, after the preceding control point.
            const int32 y = BigEndian32(records, at + 10);
            // Two bytes of selector and eight of control point put the anchor's y at offset 10 and
            // its x at 14.
            const int32 x = BigEndian32(records, at + 14);
            // The raw integers are multiplied directly, so the scales must contain any division
            // the number format needs. With a scale of 100 / 16777216, a stored 8388608 becomes
            // 50.
            outline.push_back(PMPoint(x * xScale.GetValue(), y * yScale.GetValue()));
            --knots;
        }
    }
    return outline;
}

}  // namespace ImageClippingUtils

// The classes with a ReadWrite are registered as persistent; the commands and their data carriers
// are not.
REGISTER_HOST_PERSISTENT_IMPLEMENTATION(ImageClipSettings, kImageClipSettingsImpl)
REGISTER_HOST_IMPLEMENTATION(ClipSettingsCmdData, kClipSettingsCmdDataImpl)
REGISTER_HOST_PERSISTENT_IMPLEMENTATION(ImagePathSettings, kImagePathSettingsImpl)
REGISTER_HOST_IMPLEMENTATION(ImagePathSettingsData, kImagePathSettingsDataImpl)
REGISTER_HOST_PERSISTENT_IMPLEMENTATION(ImageAttributes, kImageAttributesImpl)
REGISTER_HOST_IMPLEMENTATION(ImageAttributesData, kImageAttributesDataImpl)
REGISTER_HOST_PERSISTENT_IMPLEMENTATION(ClippingOutline, kClippingOutlineImpl)
REGISTER_HOST_IMPLEMENTATION(ClippingOutlineData, kClippingOutlineDataImpl)
REGISTER_HOST_IMPLEMENTATION(SetClipSettingsCmd, kSetClipSettingsCmdImpl)
REGISTER_HOST_IMPLEMENTATION(SetPathSettingsCmd, kSetPathSettingsCmdImpl)
REGISTER_HOST_IMPLEMENTATION(SetClippingOutlineCmd, kSetClippingOutlineCmdImpl)
REGISTER_HOST_IMPLEMENTATION(SetImageAttributesCmd, kSetImageAttributesCmdImpl)
