#pragma once
// Graphics services of the plug-in. Only what the utility service needs is here so far:
// image measures, a frame's content, placing a file into a frame and its link.

#include "base/BaseTypes.h"
#include "base/PMReal.h"
#include "base/UID.h"

class IDataBase;
class IDFile;
class ILink;
class ITBField;
class ITBProductGroupWrapper;
class ITBRecord;
class PMString;
class URI;
class WideString;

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

    // Writes what the user did to the frame's placed image into the record's fields that
    // the field's picture options name: the image's offset from the frame's top-left corner
    // (points, "imagexoffset" and "imageyoffset"), its horizontal and vertical scale in
    // percent ("scalefield", "scaleVfield", only when the options take the scale from
    // fields) and its rotation in degrees ("rotationfield"). A field is written only when its
    // content differs, and never when it is a key field (`keyAttempt` is set instead).
    // `changed` tells whether a field was written; false when the frame holds no image.
    static bool16 UpdateFieldsReleatedToPictureContent(ITBRecord* record, ITBField* field, const UIDRef& frame,
                                                       int16& changed, int16& keyAttempt);

    // Links of placed graphics. `graphic` is the graphic or the frame holding it. Changes are
    // undoable commands; a failure is answered and leaves the host's error state clean.
    //
    // Non-zero when the graphic has no link to examine; else whether its resource is there
    // and current (embedded counts as current), or whether it changed since it was placed.
    static ErrorCode IsLinkAvailableAndUpToDate(const UIDRef& graphic, bool16& upToDate);
    static ErrorCode IsLinkOutOfDate(const UIDRef& graphic, bool16& outOfDate);
    // The state of a graphic linked to a URI: `available` when its resource is there and
    // current, `outOfDate` when it changed; `missing` and `embedded` as named; its name and
    // URI. Non-zero when the graphic has no link.
    static ErrorCode GetURILinkStatus(const UIDRef& graphic, bool16& available, bool16& outOfDate, bool16& missing,
                                      bool16& embedded, WideString& name, URI& uri);
    // The graphic's link follows `file` (keeping the graphic's place and scale).
    static bool16 RelinkGraphic(const UIDRef& graphic, const IDFile& file);
    // The graphic's link takes its file as it is now.
    static bool16 UpdateLink(const UIDRef& graphic);
    // Linked content that is no image: page items imported from a snippet file.
    static bool16 IsSnippetImport(const UIDRef& graphic);
    // An empty unassigned frame becomes a graphic frame; anything else is left.
    static void ConvertFrameToGraphicContentType(const UIDRef& frame);
    // The frame links to the URL `text`; true when that changed the frame's hyperlink.
    // `message`, when given, receives why a change failed.
    static bool16 InsertHyperlink(const UIDRef& frame, const PMString& text, PMString* message = nullptr);
    // The frame links nowhere; true when it linked somewhere before.
    static bool16 RemoveHyperlink(const UIDRef& frame);
    // The document's object style of exactly that name over the frame; false, with
    // `message` (when given) saying why, when the document has none of that name or the
    // frame cannot take it. `flag` is accepted for callers that pass it.
    static bool16 ApplyObjectStyle(const UIDRef& frame, const PMString& name, int16 flag, PMString* message = nullptr);
    // The frame's content fitted into it, proportions kept; true also when it has none.
    static bool16 FitContentProportionally(const UIDRef& frame, int16 flag);
    // The frame's graphic shown uncropped. The host crops no graphic: nothing to take off.
    static bool16 ClearCrops(const UIDRef& frame);
    // The image the URL of a plug-in link scheme names, placed into the frame (replacing
    // its content) and linked to the URL. The host fetches such images in the background:
    // one not fetched yet is asked for and false answered, with `message` saying so; the
    // same import once it has arrived places it.
    static bool16 ImportURIImage(const UIDRef& frame, const PMString& url, PMString* message = nullptr);

    // True when the two paths are the same text once letter case and the composition of
    // characters (precomposed or combining accents) are set aside.
    static bool16 ArePathsEqual(const PMString& a, const PMString& b);
    // The document's swatch of exactly that name, or kInvalidUID.
    static UID GetSwatchUID(IDataBase* db, const PMString& name);
    // The document's swatch of that name, letter case aside (the last of several); else a
    // colour written "#rrggbb" (hexadecimal) or "cCmMyYkK" (lower-case c, percentages 0 to
    // 100): the swatch of that colour, made when there is none. kInvalidUID otherwise, or
    // when the swatch cannot be made.
    static UID AquireNamedSwatch(IDataBase* db, const PMString& name);
    // The document's swatch of that RGB or CMYK colour (components 0 to 1), whatever its
    // name; else a new swatch of the colour and name (an empty name names it after its
    // value). UID 0 in the reference when none can be made.
    static UIDRef CreateNewSwatch(const UIDRef& document, const PMString& name, const PMReal& red, const PMReal& green,
                                  const PMReal& blue);
    static UIDRef CreateNewCMYKSwatch(const UIDRef& document, const PMString& name, const PMReal& cyan,
                                      const PMReal& magenta, const PMReal& yellow, PMReal& black);

    // What a QR code given as text holds.
    enum eContentType { kQRHyperlink = 0, kQRPlainText = 1 };
    // The frame's content becomes a QR code of the text, its modules in the swatch of that
    // name (black without one), fitted into the frame; one undoable step. False, with the
    // frame's old content kept, when the code cannot be made or placed.
    static bool16 GenerateQRCodeContent(const UIDRef& frame, const PMString& text, const PMString& swatchName,
                                        eContentType type);
    // The same for a business card (a QRCodeUtils::BusinessCard of the host); the swatch is
    // found or made as AquireNamedSwatch does.
    static bool16 GenerateQRCodeContent(const UIDRef& frame, const void* businessCard, const PMString& swatchName);
};

struct AGMImageRecord;
// The size of the painted area of a drawn image whose pixels (three bytes each, rows
// `byteWidth` apart) were all the marker 00 01 02 before drawing: the record's width (its
// right bound) and height (its bottom bound) become it; the height is returned. Nothing
// painted gives 0 by 0.
int16 NormalizeImage(AGMImageRecord* image, uint8* pixels);
