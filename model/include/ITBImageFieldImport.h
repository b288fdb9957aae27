#pragma once
// Placing a field's picture into a graphic frame.
//
// Only what the subsystems built so far call is declared; graphics gives it the rest.

#include "TBID.h"
#include "base/BaseTypes.h"
#include "objectmodel/IPMUnknown.h"

class IDFile;
class ITBField;
class ITBProductGroupWrapper;
class ITBProject;
class ITBRecord;
class PMString;
class UIDRef;
struct TBFieldContentContext;

class ITBImageFieldImport : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITBIMAGEFIELDIMPORT;

    // Places the field's picture (`file` when given) into `frame`, replacing its content, in
    // one undoable step. False when there is no picture file or it cannot be imported.
    virtual bool16 ImportPicture(const UIDRef& frame, ITBProject* project, ITBRecord* record, ITBField* field,
                                 IDFile* file, const PMString* text1, const PMString* text2,
                                 ITBProductGroupWrapper* wrapper, int16 flag, TBFieldContentContext* context) = 0;
};
