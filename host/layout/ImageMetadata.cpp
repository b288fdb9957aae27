// The recorded rotation of images and the command that sets it.

#include "layout/IImageMetadata.h"

#include "base/IPMStream.h"
#include "base/UID.h"
#include "commands/CmdUtils.h"
#include "commands/Command.h"
#include "commands/ErrorUtils.h"
#include "commands/ICommand.h"
#include "objectmodel/CPMUnknown.h"
#include "objectmodel/IIntData.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"

namespace {

// Holds the rotation on the image as a whole number of degrees, zero until one is set. The value
// is kept as given, without bringing it into a range.
class ImageMetadata : public CPMUnknown<IImageMetadata> {
public:
    explicit ImageMetadata(IPMUnknown* boss) : CPMUnknown<IImageMetadata>(boss) {}

    int32 GetXMPRotation() const override { return fRotation; }
    void SetXMPRotation(int32 degrees) override
    {
        // An unchanged angle returns before PreDirty, so it does not count as a change.
        if (degrees == fRotation) return;
        PreDirty();
        fRotation = degrees;
    }

    void ReadWrite(IPMStream* stream, ImplementationID) { stream->XferInt32(fRotation); }

private:
    int32 fRotation = 0;
};

// Gives one angle to all images in the item list. The angle travels in the command's own integer
// data.
class SetImageMetadataCmd : public Command {
public:
    explicit SetImageMetadataCmd(IPMUnknown* boss) : Command(boss) {}

protected:
    PMString CreateName() override { return PMString("Image Metadata", PMString::kDontTranslateDuringCall); }

    void Do() override
    {
        InterfacePtr<IIntData> angle(this, IID_IINTDATA);
        const UIDList& items = GetItemListReference();
        if (!angle || items.IsEmpty()) return Fail();
        // The first pass only checks. If the third of five images has no metadata, the command
        // fails before the first two have been altered.
        for (int32 i = 0; i < items.Length(); ++i) {
            InterfacePtr<IImageMetadata> metadata(items.GetRef(i), IID_IIMAGEMETADATA);
            if (!metadata) return Fail();
        }
        for (int32 i = 0; i < items.Length(); ++i) {
            // Not tested again, because the pass above has already obtained this interface from
            // each item.
            InterfacePtr<IImageMetadata> metadata(items.GetRef(i), IID_IIMAGEMETADATA);
            metadata->SetXMPRotation(angle->Get());
        }
    }

private:
    static void Fail() { ErrorUtils::PMSetGlobalErrorCode(kFailure); }
};

}  // namespace

namespace ImageMetadataUtils {

// Returns null if the command has no place for the angle; otherwise the caller takes over the
// command, which has not been run yet.
ICommand* CreateSetXMPRotationCmd(const UIDList& images, int32 degrees)
{
    InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kSetImageMetadataCmdBoss, images));
    InterfacePtr<IIntData> angle(command, IID_IINTDATA);
    if (!angle) return nullptr;
    angle->Set(degrees);
    return command.forget();
}

}  // namespace ImageMetadataUtils

REGISTER_HOST_PERSISTENT_IMPLEMENTATION(ImageMetadata, kImageMetadataImpl)
REGISTER_HOST_IMPLEMENTATION(SetImageMetadataCmd, kSetImageMetadataCmdImpl)
