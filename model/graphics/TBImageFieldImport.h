#pragma once
// Placing a field's picture into a frame, on the utility boss. So far the picture is the
// file given, the cache file of a URL image field, or the file the field's content names.

#include "ITBImageFieldImport.h"
#include "objectmodel/CPMUnknown.h"

class TBImageFieldImport : public CPMUnknown<ITBImageFieldImport> {
public:
    explicit TBImageFieldImport(IPMUnknown* boss);

    bool16 ImportPicture(const UIDRef& frame, ITBProject* project, ITBRecord* record, ITBField* field, IDFile* file,
                         const PMString* text1, const PMString* text2, ITBProductGroupWrapper* wrapper, int16 flag,
                         TBFieldContentContext* context) override;
};
