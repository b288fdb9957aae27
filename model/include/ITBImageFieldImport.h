#pragma once
// Placing a field's picture into a graphic frame.
//
// Only what the subsystems built so far call is declared; graphics gives it the rest.

#include "TBID.h"
#include "base/BaseTypes.h"
#include "base/PMString.h"
#include "objectmodel/IPMUnknown.h"

class IDFile;
class ITBField;
class ITBProductGroupWrapper;
class ITBProject;
class ITBRecord;
class PMString;
class UIDRef;
class TBFieldContentContext;

class ITBImageFieldImport : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITBIMAGEFIELDIMPORT;

    // Why picture options are applied.
    enum eApplyPictureOptionsContext : int32 {
        // Just placed, or re-applied as a whole: every option applies.
        kImportContext = 0,
        // An update keeping what the user did to the content: only a field-specified scale.
        kUpdateContext = 1,
    };

    // Places the field's picture (`file` when given) into `frame`, replacing its content, in
    // one undoable step. False when there is no picture file or it cannot be imported.
    virtual bool16 ImportPicture(const UIDRef& frame, ITBProject* project, ITBRecord* record, ITBField* field,
                                 IDFile* file, const PMString* text1, const PMString* text2,
                                 ITBProductGroupWrapper* wrapper, int16 flag, TBFieldContentContext* context) = 0;

    // The key under which a custom import knows the field's picture: the picture options'
    // image path, evaluated for the record. Empty without project, record or field.
    virtual PMString GetCustomImportKey(ITBProject* project, ITBRecord* record, ITBField* field) = 0;
    // The key the last custom import left on `frame` ("TBCustomImageData"); empty when none.
    virtual PMString GetCustomImportKey(const UIDRef& frame) = 0;

    // Scales and aligns `content` in `frame` as the field's picture options say. 1 on
    // success, 0 when a step failed (the later steps are then not done); the host's global
    // error code is left clear either way. `changed`, when given, tells whether the bounds
    // of the frame or its content moved.
    virtual int16 ApplyPictureOptions(ITBRecord* record, ITBField* field, const UIDRef& frame, const UIDRef& content,
                                      eApplyPictureOptionsContext context, int16* changed) = 0;

    // The image draws through the clipping path saved in its file, in one undoable step;
    // false when `content` is no image that can take it.
    virtual bool16 ApplyClippingOptions_Photoshop(const UIDRef& content) = 0;
};
