#pragma once
// Images held as base64 in a field's content (picture location "fieldcontent"), on the
// utility boss. The placed image is embedded, and its content item carries two script
// labels: what it is ("base64image") and the SHA-256 digest of the content it came from,
// which later updates compare with the field's content.

#include "TBID.h"
#include "base/BaseTypes.h"
#include "objectmodel/IPMUnknown.h"

class ITBField;
class UIDRef;

class ITBBase64ImageImport : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITBBASE64IMAGEIMPORT;

    // The field's image in place of the frame's content. 0, or an error code (the frame's
    // old content stays deleted; nothing else is changed).
    virtual int32 ImportImage(const UIDRef& frame, ITBField* field) const = 0;
    // The frame's image item takes the field's image, keeping its place and scale. 0, or
    // an error code with nothing changed.
    virtual int32 UpdateImage(const UIDRef& frame, ITBField* field) const = 0;
    // 1 when the frame's image no longer matches the field; 0 without a field or definition.
    virtual int16 NeedsUpdating(const UIDRef& frame, ITBField* field) const = 0;
    // 1 when the frame does not hold exactly one item, or holds an image that came from
    // base64 content other than the field's; an image of another origin is never in error.
    virtual int16 IsInError(const UIDRef& frame, ITBField* field) const = 0;
    // 1 when the item is a graphic frame labelled as holding a base64 image.
    virtual int16 IsImageFrame(const UIDRef& item) const = 0;
};
