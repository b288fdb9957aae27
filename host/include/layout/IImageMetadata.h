#pragma once
// What an image's file records about how to show it: the rotation, in whole degrees
// (counter-clockwise), that its metadata asks for; 0 when it asks for none. Set from the
// file at import, or by kSetImageMetadataCmdBoss (LayoutCommandUtils-style: item list the
// images, IIntData the angle).

#include "layout/LayoutIDs.h"
#include "objectmodel/IPMUnknown.h"

class ICommand;
class UIDList;

class IImageMetadata : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IIMAGEMETADATA;

    virtual int32 GetXMPRotation() const = 0;
    // Changes (inside commands: journaled for undo).
    virtual void SetXMPRotation(int32 degrees) = 0;
};

namespace ImageMetadataUtils {
// kSetImageMetadataCmdBoss for the images; one reference for the caller, null when not registered.
ICommand* CreateSetXMPRotationCmd(const UIDList& images, int32 degrees);
}  // namespace ImageMetadataUtils
