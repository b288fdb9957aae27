#pragma once
// Graphic frames, on the utility boss (Utils<ITBGraphicUtils>), for the subsystems before the
// graphics: a frame's content, placing files and URIs, the links of what was placed, values
// written back to the record, fitting, hyperlinks, object styles and swatches. Stateless;
// each operation answers as the graphic utilities' function of the same name does.
//
// Everything changes the document through host commands, so that it undoes with the
// caller's sequence; a failed host command leaves the host's global error code clear, and
// the caller reports the failure in its own words.

#include "TBID.h"

#include "base/BaseTypes.h"
#include "base/PMString.h"
#include "base/UID.h"
#include "objectmodel/IPMUnknown.h"

class IDataBase;
class IDFile;
class ILink;
class ITBField;
class ITBProductGroupWrapper;
class ITBRecord;
class URI;
class WideString;

class ITBGraphicUtils : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITBGRAPHICUTILS;

    // ---- Content and import.

    // True when `frame` holds content (an image or another page item), with its reference.
    virtual bool16 GetContentUIDRef(const UIDRef& frame, UIDRef& content) const = 0;
    // Deletes the frame's content in one undoable step; true when there is none left.
    virtual bool16 DeleteGraphic(const UIDRef& frame) const = 0;
    // Places the file into `frame` in one undoable step, replacing its content (see the
    // graphic utilities for snippets and images already placed elsewhere). `fit` 1 fits the
    // content proportionally and centres it. 1 on success; 0 with the frame as it was.
    virtual int16 ImportGraphic(const UIDRef& frame, const IDFile& file, int16 fit,
                                ITBProductGroupWrapper* wrapper) const = 0;
    // Places the resource a URI names, linked to the URI, in one undoable step; 1 on
    // success. A failure keeps what the frame held, `message` (when given) saying why.
    virtual int16 ImportURIImage(const UIDRef& frame, const PMString& uri, PMString* message = nullptr) const = 0;
    // 1 when `frame` is a graphic frame already (or cannot be one), 0 when it was made one,
    // else the error of the conversion.
    virtual ErrorCode ConvertFrameToGraphicContentType(const UIDRef& frame) const = 0;
    // Whether `graphic` (or the content of the frame it is) was placed from a snippet file.
    virtual bool16 IsSnippetImport(const UIDRef& graphic) const = 0;

    // ---- Links. `graphic` is the graphic or the frame holding it.

    // The host link of placed content (one reference for the caller), or null.
    virtual ILink* QueryLink(const UIDRef& content) const = 0;
    // The path of the file placed in the frame; false, with `path` unchanged, when the
    // frame holds nothing linked.
    virtual bool16 GetGraphicPath(const UIDRef& frame, PMString& path) const = 0;
    // Whether the files are the same once letter case and the composition of characters
    // are set aside.
    virtual bool16 ArePathsEqual(const PMString& a, const PMString& b) const = 0;
    // 0 with the flag of the graphic's link (or snippet file); 1, the flag as it was, when
    // there is nothing linked.
    virtual ErrorCode IsLinkAvailableAndUpToDate(const UIDRef& graphic, bool16& upToDate) const = 0;
    virtual ErrorCode IsLinkOutOfDate(const UIDRef& graphic, bool16& outOfDate) const = 0;
    // The state of a graphic linked to a URI: up to date, out of date, missing, and whether
    // its resource is reachable; the resource's text and URI. Non-zero when the graphic has
    // no link or resource; the flags are then as they were.
    virtual ErrorCode GetURILinkStatus(const UIDRef& graphic, bool16& upToDate, bool16& outOfDate, bool16& missing,
                                       bool16& reachable, WideString& name, URI& uri) const = 0;
    // The graphic's link takes its file as it is now. 0 for a snippet import; 1 otherwise.
    virtual int16 UpdateLink(const UIDRef& graphic) const = 0;
    // The graphic's link follows `file` (keeping the graphic's place and scale); 1 when it
    // did, 0 for a snippet import or a file the link cannot follow.
    virtual int16 RelinkGraphic(const UIDRef& graphic, const IDFile& file) const = 0;

    // ---- Values of a placed picture written back to its record.

    // What the user did to the frame's placed image (offset, scale, rotation) written into
    // the record's fields that the field's picture options name. `updated` tells whether a
    // field was written; `blocked` that a key field was left alone.
    virtual void UpdateFieldsReleatedToPictureContent(ITBRecord* record, ITBField* field, const UIDRef& frame,
                                                      int16& updated, int16& blocked) const = 0;

    // ---- Fitting, hyperlinks, object styles and swatches.

    // The content fitted proportionally, then centred when `centre` is set; 1 done, 0 for an
    // empty frame or a failed command.
    virtual int16 FitContentProportionally(const UIDRef& frame, int16 centre) const = 0;
    // Each crop amount of the frame that is not 0 becomes 0.
    virtual void ClearCrops(const UIDRef& frame) const = 0;
    // The page item links to the URL `url`, in one undoable step; 1 done, 0 for an empty URL
    // or a failure (`error`, when given, says why; without it the user sees the host's alert).
    virtual int16 InsertHyperlink(const UIDRef& item, const PMString& url, PMString* error = nullptr) const = 0;
    // The page item links nowhere; 1 when it had a hyperlink to remove.
    virtual int16 RemoveHyperlink(const UIDRef& item) const = 0;
    // The document's object style of that full name over the item; 1 applied, 0 not found or
    // failed (`error` then says why a found style could not be applied).
    virtual int16 ApplyObjectStyle(const UIDRef& item, const PMString& name, int16 convertColons,
                                   PMString* error = nullptr) const = 0;
    // The document's swatch of that name, letter case aside; else the swatch of a colour
    // written "#rrggbb" or "cCmMyYkK", made when there is none. kInvalidUID otherwise.
    virtual UID AquireNamedSwatch(IDataBase* db, const PMString& name) const = 0;
};
