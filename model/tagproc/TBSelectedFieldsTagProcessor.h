#pragma once
// Collects the fields a walk meets, in text and as tagged frames, resolved to their live
// project, record and field; fields that do not resolve are left out.

#include "TBProjectProductField.h"
#include "TBTagProcessor.h"

#include "base/K2Vector.h"

class PMString;

class TBSelectedFieldsTagProcessor : public TBTagProcessor {
public:
    // `loadPolicy` is kept for the callers that pass it: a data source is looked up among
    // the open projects of the workspace.
    TBSelectedFieldsTagProcessor(K2Vector<TBProjectProductField>& output, int16 loadPolicy);

    bool16 ProcessTag(ITextModel* story, int32 start, int32 length, ITBTagBoundsAttrData* startMarker,
                      ITBTagBoundsAttrData* endMarker, bool16 insideRange) override;
    bool16 ProcessAdornedStory(ITextModel*, int32, ITBPageItemData*) override { return kTrue; }
    bool16 ProcessAdornedFrame(const UIDRef& frame, ITBPageItemData* data) override;

private:
    void Append(const PMString& project, const PMString& key, const PMString& field);

    K2Vector<TBProjectProductField>& fOutput;
    int16 fLoadPolicy;
};
