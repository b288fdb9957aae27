#pragma once
// Placing a field's picture into a frame, on the utility boss. So far the picture is the
// file given, the cache file of a URL image field, the file the field's image settings find
// (its substitute picture included), or the file the field's content names;
// of the picture options, the scale and the alignment are applied.

#include "ITBImageFieldImport.h"
#include "objectmodel/CPMUnknown.h"

class TBImageFieldImport : public CPMUnknown<ITBImageFieldImport> {
public:
    explicit TBImageFieldImport(IPMUnknown* boss);

    bool16 ImportPicture(const UIDRef& frame, ITBProject* project, ITBRecord* record, ITBField* field, IDFile* file,
                         const PMString* text1, const PMString* text2, ITBProductGroupWrapper* wrapper, int16 flag,
                         TBFieldContentContext* context) override;
    PMString GetCustomImportKey(ITBProject* project, ITBRecord* record, ITBField* field) override;
    PMString GetCustomImportKey(const UIDRef& frame) override;
    // Scaling and alignment only so far: clipping, offsets, rotation, content colour and the
    // inline settings of the options are not applied yet.
    int16 ApplyPictureOptions(ITBRecord* record, ITBField* field, const UIDRef& frame, const UIDRef& content,
                              eApplyPictureOptionsContext context, int16* changed) override;
    bool16 ApplyClippingOptions_Photoshop(const UIDRef& content) override;
};
