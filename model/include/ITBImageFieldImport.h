#pragma once
// Placing a field's picture into a graphic frame and applying the field's picture options,
// on the utility boss.

#include "TBID.h"
#include "base/BaseTypes.h"
#include "base/PMString.h"
#include "objectmodel/IPMUnknown.h"

class IDFile;
class ITBField;
class ITBProductGroupWrapper;
class ITBProject;
class ICommand;
class ITBRecord;
class PMString;
class TBPictureOptions;
class UIDRef;
class TBFieldContentContext;

class ITBImageFieldImport : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITBIMAGEFIELDIMPORT;

    // Why picture options are applied.
    enum eApplyPictureOptionsContext : int32 {
        // Just placed, or re-applied as a whole: every option applies.
        kImportContext = 0,
        // An update keeping what the user did to the content: clipping is left, the scale
        // only when it comes from fields, the fitting and alignment only with an offset from
        // a field; offsets, rotation, colour and the inline settings as on import.
        kUpdateContext = 1,
    };

    // Places the field's picture into `frame` (the file given, the field's barcode or base64
    // picture, its live URL, a script's import, or the file its image settings find, its
    // substitute included) and applies the picture options; records in the frame's
    // page-item data and the field's document state whether it was found (with tagging and
    // tracking on), or clears the frame's data when `untagged` is set; fires the
    // "PostImageImport" event. A picture not found is no failure: the frame keeps an image
    // it had unless the field names none. 0 when the tagging could not be done.
    // `content` is the field content for a context made here; `cellText` a tabular cell's.
    virtual int16 ImportPicture(const UIDRef& frame, ITBProject* project, ITBRecord* record, ITBField* field,
                                IDFile* file, const PMString* content, const PMString* cellText,
                                ITBProductGroupWrapper* wrapper, int16 untagged, TBFieldContentContext* context) = 0;

    // The key under which a custom import knows the field's picture; empty without all three.
    virtual PMString GetCustomImportKey(ITBProject* project, ITBRecord* record, ITBField* field) = 0;
    // The key the last custom import left on the frame; empty when none.
    virtual PMString GetCustomImportKey(const UIDRef& frame) = 0;

    // Applies the field's picture options to `content` in `frame`. 1 on success, 0 when a
    // step failed (the later steps are then not done); the host's global error code is left
    // clear either way. `changed`, when given, tells whether the bounds of the frame or its
    // content moved or an inline offset was applied.
    virtual int16 ApplyPictureOptions(ITBRecord* record, ITBField* field, const UIDRef& frame, const UIDRef& content,
                                      eApplyPictureOptionsContext context, int16* changed) = 0;

    // The command that aligns `content` as the options say (one reference for the caller),
    // or nil for no alignment.
    virtual ICommand* QueryAlignCommand(const TBPictureOptions& options, const UIDRef& content) = 0;

    // Clips the image in `content` (or the one image nested in it) to the path its file
    // embeds: clip type 3, and the path's outline when there is one. 0 also when there is
    // nothing to clip; 1 for an image without attributes; else a command's error.
    virtual int32 ApplyClippingOptions_Photoshop(const UIDRef& content) = 0;
};
