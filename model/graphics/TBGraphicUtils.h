#pragma once
// Graphics services of the plug-in. Only what the utility service needs is here so far:
// image measures, a frame's content, placing a file into a frame and its link.

#include "base/BaseTypes.h"
#include "base/PMReal.h"
#include "base/UID.h"

class IDataBase;
class IDFile;
class ILink;
class ITBProductGroupWrapper;
class PMString;

class TBGraphicUtils {
public:
    // Width over height of the image in `file`, read from its header (PNG, JPEG, GIF).
    // False, with `ratio` unchanged, when the file cannot be read, is none of those
    // formats or names a zero size.
    static bool16 GetAspectRatio(IDFile& file, PMReal& ratio);
    // The pixel size from the header, as above.
    static bool16 GetImageSize(const IDFile& file, int32& width, int32& height);

    // True when `frame` holds content (an image or another page item), with its reference.
    static bool16 GetContentUIDRef(const UIDRef& frame, UIDRef& content);
    // Deletes the frame's content in one undoable step; true when there is none left.
    static bool16 DeleteGraphic(const UIDRef& frame);
    // Places `file` into `frame` (replacing its content) as a linked image; false when the
    // file cannot be imported. `flag` and `wrapper` are accepted for callers that pass them.
    static bool16 ImportGraphic(const UIDRef& frame, const IDFile& file, int16 flag, ITBProductGroupWrapper* wrapper);
    // The host link of placed content (one reference for the caller), or null.
    static ILink* QueryLink(const UIDRef& content);
    // The host path of the file linked to the frame's content (a URI for a linked resource
    // that is no file); false, with `path` unchanged, when the frame holds no linked content.
    static bool16 GetGraphicPath(const UIDRef& frame, PMString& path);

    // True when the two paths are the same text once letter case and the composition of
    // characters (precomposed or combining accents) are set aside.
    static bool16 ArePathsEqual(const PMString& a, const PMString& b);
    // The document's swatch of that name; a name written "#rrggbb" (hexadecimal) or
    // "cCmMyYkK" (percentages, letter case ignored) makes an RGB or CMYK swatch of that
    // name when there is none. kInvalidUID otherwise, or when the swatch cannot be made.
    static UID AquireNamedSwatch(IDataBase* db, const PMString& name);
};
