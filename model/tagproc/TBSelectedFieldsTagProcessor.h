#pragma once
// Collects the placed fields a walk meets, in text and in field-tagged frames, as live
// objects: each whose data source, record and field are found is appended; the others are
// passed over.

#include "TBTagProcessor.h"

#include "base/K2Vector.h"

class TBProjectProductField;

class TBSelectedFieldsTagProcessor : public TBTagProcessor {
public:
    // `loadPolicy` 1 looks a record key up again without surrounding white space.
    TBSelectedFieldsTagProcessor(K2Vector<TBProjectProductField>& output, int16 loadPolicy);

    bool16 ProcessTag(ITextModel* story, int32 start, int32 length, ITBTagBoundsAttrData* startMarker,
                      ITBTagBoundsAttrData* endMarker, bool16 insideRange) override;
    bool16 ProcessAdornedStory(ITextModel*, int32, ITBPageItemData*) override { return kTrue; }
    bool16 ProcessAdornedFrame(const UIDRef& frame, ITBPageItemData* data) override;

private:
    void Add(const PMString& projectName, const PMString& key, const PMString& fieldName);

    K2Vector<TBProjectProductField>& fOutput;
    int16 fLoadPolicy;
};
