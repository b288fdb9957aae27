#pragma once
// Graphic frames of the plug-in: image measures, a frame's content, placing files, URIs and
// snippets into frames, the links of what was placed, values written back to the record,
// fitting, cropping, offsets and resizing, hyperlinks, object styles, anchoring,
// duplication, frame colours and swatches.
//
// A frame's content is its first child. Everything changes the document through host
// commands, so that it undoes with the caller's sequence; a failed host command leaves the
// host's global error code clear, and the caller reports the failure in its own words.

#include "base/BaseTypes.h"
#include "base/PMReal.h"
#include "base/PMString.h"
#include "base/UID.h"
#include "objectmodel/IDs.h"

#include <utility>

class ICommand;
class IDataBase;
class IDFile;
class ILink;
class ITBField;
class ITBProductGroupWrapper;
class ITBRecord;
class ITextModel;
class URI;
class WideString;

// Where a snippet placed into a frame came from: no host link follows it, so its item keeps
// the file's full path and the file's modification time at import in its label.
struct TBSnippetLinkData {
    PMString fPath;
    uint64 fModificationTime = 0;
};

class TBGraphicUtils {
public:
    // Width over height of the image in `file` as the first import provider able to
    // preview it draws it into 200 by 200 pixels (so in whole preview pixels). False, with
    // `ratio` unchanged, when the file cannot be read or no provider draws anything of it.
    static bool16 GetAspectRatio(IDFile& file, PMReal& ratio);

    // ---- Content and import.

    // True when `frame` holds content (an image or another page item), with its reference.
    static bool16 GetContentUIDRef(const UIDRef& frame, UIDRef& content);
    // Deletes the frame's content in one undoable step; true when there is none left.
    static bool16 DeleteGraphic(const UIDRef& frame);
    // Places the file into `frame` in one undoable step named "0x53500kTBImportGraphicKey",
    // replacing its content. An image the document already shows through an available link
    // is copied from there instead of imported again. A snippet file's page items are placed
    // as one item (grouped when there are several, through the product template when a
    // wrapper is given) labelled with the file's path and time. `fit` 1 fits the content
    // proportionally and centres it. 1 on success; 0 with the frame as it was (a text file,
    // an unreadable file, a failed step).
    static int16 ImportGraphic(const UIDRef& frame, const IDFile& file, int16 fit, ITBProductGroupWrapper* wrapper);
    // The same for a host or POSIX path; 0 for an empty path or one that names no file.
    static int16 ImportGraphic(const UIDRef& frame, const PMString& path, int16 fit, ITBProductGroupWrapper* wrapper);
    // Places the resource a URI names (the system's own "tbhttp" links included), linked to
    // the URI, in one undoable step; 1 on success. A failure keeps what the frame held.
    static int16 ImportURIImage(const UIDRef& frame, const PMString& uri, PMString* message = nullptr);
    // 1 when a placed copy of the file in an available link was copied into the empty frame.
    static int16 CopyImageFromAnotherBox(const IDFile& file, const UIDRef& frame);
    // 1 when `frame` is a graphic frame already (or cannot be one), 0 when it was made one,
    // else the error of the conversion.
    static ErrorCode ConvertFrameToGraphicContentType(const UIDRef& frame);
    // Turns a placed image as the rotation recorded in its file's metadata says, keeping the
    // top-left corner of its bounds where it was; inside the caller's command.
    static void HandleXMPRotation(const UIDRef& image);

    // ---- Snippet imports.

    static int16 WriteSnippetLinkData(const UIDRef& item, const TBSnippetLinkData& data);
    static int16 ReadSnippetLinkData(const UIDRef& item, TBSnippetLinkData& data);
    // Whether `graphic` (or the content of the frame it is) was placed from a snippet file.
    static bool16 IsSnippetImport(const UIDRef& graphic);

    // ---- Links. `graphic` is the graphic or the frame holding it.

    // The host link of placed content (one reference for the caller), or null.
    static ILink* QueryLink(const UIDRef& content);
    // The path of the file placed in the frame (a snippet's stored path, else the link's
    // file, else the name of a linked resource that is no file, composed); false, with
    // `path` unchanged, when the frame holds nothing linked.
    static bool16 GetGraphicPath(const UIDRef& frame, PMString& path);
    static bool16 GetGraphicPath(const UIDRef& frame, IDFile& file);
    // Whether the files are the same once letter case and the composition of characters
    // are set aside.
    static bool16 ArePathsEqual(const PMString& a, const PMString& b);
    static bool16 ArePathsEqual(const IDFile& a, const IDFile& b);
    // 0 with the three flags of the graphic's link (or snippet file); 1, the flags as they
    // were, when there is nothing linked.
    static ErrorCode GetLinkStatus(const UIDRef& graphic, bool16& upToDate, bool16& outOfDate, bool16& missing);
    static ErrorCode IsLinkAvailableAndUpToDate(const UIDRef& graphic, bool16& upToDate);
    static ErrorCode IsLinkOutOfDate(const UIDRef& graphic, bool16& outOfDate);
    static ErrorCode IsLinkMissing(const UIDRef& graphic, bool16& missing);
    // The state of a graphic linked to a URI: up to date, out of date, missing, and whether
    // its resource is reachable (not "inaccessible"); the resource's text and URI. Non-zero
    // when the graphic has no link or resource; the flags are then as they were.
    static ErrorCode GetURILinkStatus(const UIDRef& graphic, bool16& upToDate, bool16& outOfDate, bool16& missing,
                                      bool16& reachable, WideString& name, URI& uri);
    // The graphic's link takes its file as it is now. 0 for a snippet import; 1 otherwise
    // (whether or not there was a link to update).
    static int16 UpdateLink(const UIDRef& graphic);
    // The graphic's link follows `file` (keeping the graphic's place and scale); 1 when it
    // did, 0 for a snippet import or a file the link cannot follow.
    static int16 RelinkGraphic(const UIDRef& graphic, const IDFile& file);
    static int16 RelinkGraphic(const UIDRef& graphic, const PMString& path);

    // ---- Values of a placed picture written back to its record.

    // Writes what the user did to the frame's placed image into the record's fields that
    // the field's picture options name: the image's offset from the frame's top-left corner
    // ("imagexoffset", "imageyoffset", in the unit and with the decimal separator the
    // field's content is written in), its horizontal and vertical scale in percent
    // ("scalefield", "scaleVfield", only when the options take the scale from fields; one
    // field for both only while they are equal) and its rotation in degrees
    // ("rotationfield"). `updated` tells whether a field was written; `blocked` that a key
    // field was left alone.
    static void UpdateFieldsReleatedToPictureContent(ITBRecord* record, ITBField* field, const UIDRef& frame,
                                                     int16& updated, int16& blocked);
    // The scale times 100, "%" appended when the field's content has one.
    static void UpdateFieldsReleatedToPictureContent_UpdateScaleField(ITBRecord* record, ITBField* field,
                                                                      const PMReal& scale, int16& updated,
                                                                      int16& blocked);
    // Only a changed text of a field that takes updates from the document, never a key field.
    static void UpdateFieldsReleatedToPictureContent_UpdateField(ITBRecord* record, ITBField* field,
                                                                 const PMString& text, int16& updated,
                                                                 int16& blocked);

    // ---- Fitting, cropping, offsets and resizing.

    // The content fitted (or filled) proportionally, then centred when `centre` is set;
    // 1 done, 0 for an empty frame or a failed command.
    static int16 FitContentProportionally(const UIDRef& frame, int16 centre);
    static int16 FillContentProportionally(const UIDRef& frame, int16 centre);
    // Each crop amount of the frame that is not 0 becomes 0, one command each.
    static void ClearCrops(const UIDRef& frame);
    static void ClearCrop(const UIDRef& frame, ClassID attribute);
    // The vector from the frame's top-left corner to the content's, in the frame's space.
    static int16 GetImageOffsets(const UIDRef& frame, const UIDRef& content, PMReal& x, PMReal& y);
    // Moves the frame's one child so that its top-left corner lies (x, y) from the frame's;
    // 0 done, 1 when the frame has not exactly one child, else the transform's error.
    static ErrorCode ApplyImageOffset(const UIDRef& frame, const PMReal& x, const PMReal& y);
    // The frame's outer size (its stroke included) becomes width x height, its top-left
    // corner kept; 1 done or nothing to do, 0 failed (`error` then says why).
    static int16 ProcessResizeFrameCommand(const UIDRef& frame, const PMReal& width, const PMReal& height,
                                           PMString* error = nullptr);
    // The item's path bounds become width x height (or only one of them) about its top-left
    // corner; 1 done, 0 failed.
    static int16 ProcessResizeFrameContentCommand(const UIDRef& item, const PMReal& width, const PMReal& height);
    static int16 ProcessResizeContentWidthCommand(const UIDRef& item, const PMReal& width, PMString* error = nullptr);
    static int16 ProcessResizeContentHeightCommand(const UIDRef& item, const PMReal& height,
                                                   PMString* error = nullptr);
    // A frame whose fitting options fit automatically has them applied again.
    static void ApplyAutoFitOptions(const UIDRef& frame);
    // The frame's fitting options applied to its content again, whether or not they fit
    // automatically; the command's error (0 also when there is nothing to apply).
    static ErrorCode ReapplyFittingOptions(const UIDRef& frame);
    // (0, weight) of the frame's stroke; (2, 0) for an item without one.
    static std::pair<int32, PMReal> GetStroke(const UIDRef& frame);

    // ---- Hyperlinks, object styles, anchoring, duplication and frame colours.

    // The page item links to `url` through a source and a hyperlink both named by the text
    // and a destination made from it (ITBHyperlinkUtils: a URL, or "TBPAGE://" a page); a
    // hyperlink it had before is deleted. One undoable step, aborted on failure; 1 done, 0
    // for an empty URL, a failure (`error`, when given, says why; without it the user sees the
    // host's alert), or an item that links there already, which changes nothing.
    static int16 InsertHyperlink(const UIDRef& item, const PMString& url, PMString* error = nullptr);
    // The page item's source and its hyperlink are deleted, in the caller's step; 1 when it
    // had a hyperlink to remove.
    static int16 RemoveHyperlink(const UIDRef& item);
    // The host's hyperlink commands (the caller owns each; null when none can be made): a
    // source on the page item, a URL destination named by its URL in the item's document, a
    // hyperlink from a source to a destination of one document, the deletion of hyperlinks.
    static ICommand* QueryNewHyperlinkPageItemSourceCmd(const UIDRef& item, const PMString& name);
    static ICommand* QueryNewHyperlinkURLDestinationCmd(const UIDRef& item, const PMString& url);
    static ICommand* QueryNewHyperlinkCommand(const UIDRef& source, const UIDRef& destination, const PMString& name);
    static ICommand* QueryDeleteHyperlinkCommand(const UIDList& hyperlinks);
    // The document's object style of that full name (groups separated as the host does, or
    // by ":" when `convertColons` is set) over the item; 1 applied, 0 not found or failed
    // (`error` then says why a found style could not be applied).
    static int16 ApplyObjectStyle(const UIDRef& item, const PMString& name, int16 convertColons,
                                  PMString* error = nullptr);
    // The anchored-object settings of the frame standing in text: those whose bits
    // (0x8000 x offset, 0x10000 y offset, 0x200 / 0x1000 horizontal and vertical A, 0x400 /
    // 0x2000 horizontal and vertical B) are in `selector`, the frame anchored as a custom
    // object; 0 done, 1 failed.
    static ErrorCode ChangeAnchoredObject(const UIDRef& frame, int32 selector, const PMReal& x, const PMReal& y,
                                          int32 horizontalA, int32 verticalA, int32 horizontalB, int32 verticalB);
    // The frame becomes an inline object at `position` of the story (an anchor character is
    // inserted there); 0 done, 1 failed (`error` says why; the steps before stay done).
    static ErrorCode Anchor(const UIDRef& frame, ITextModel* story, int32& position, PMString& error);
    // Copies of the items lying exactly on them, under `parent` or on each item's layer;
    // 1 with the copies, 0 failed.
    static int16 DuplicateFrames(const UIDList& items, UIDList& copies, UID parent = kInvalidUID,
                                 PMString* error = nullptr);
    static int16 DuplicateFrame(const UIDRef& item, UIDRef& copy, UID parent = kInvalidUID, PMString* error = nullptr);
    // A copy of a formatting rule's frame standing where the frame stands: at its index in
    // its group, or anchored right after it in its story. One step; 1 done, 0 with nothing made.
    static int16 DuplicateFrameInFormattingRule(const UIDRef& frame, UIDRef& copy, PMString& error);
    // The frame's fill (or stroke) takes the swatch of that name, made when the name is a
    // colour value; 0 done, else failed with `error` saying why.
    static ErrorCode ApplyFrameColor(const UIDRef& frame, const PMString& swatch, PMString& error);
    static ErrorCode ApplyFrameStrokeColor(const UIDRef& frame, const PMString& swatch, PMString& error);
    // The item's fill takes the swatch; 0, or the command's error with `error` saying why.
    static ErrorCode ApplySwatchToFill(const UIDRef& item, UID swatch, PMString& error);

    // ---- Swatches.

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
    enum eContentType : int32 { kQRHyperlink = 0, kQRPlainText = 1 };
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
