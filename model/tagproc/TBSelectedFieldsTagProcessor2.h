#pragma once
// Collects, per field a walk meets in text, its data source name, record key and field
// name, in the order met.

#include "TBTagProcessor.h"

#include "base/K2Vector.h"
#include "base/PMString.h"

class TBSelectedFieldsTagProcessor2 : public TBTagProcessor {
public:
    bool16 ProcessTag(ITextModel* story, int32 start, int32 length, ITBTagBoundsAttrData* startMarker,
                      ITBTagBoundsAttrData* endMarker, bool16 insideRange) override;
    // Tagged stories and frames are no fields in the selected text.
    bool16 ProcessAdornedStory(ITextModel*, int32, ITBPageItemData*) override { return kTrue; }
    bool16 ProcessAdornedFrame(const UIDRef&, ITBPageItemData*) override { return kTrue; }

    const K2Vector<PMString>& GetProjectNames() const { return fProjectNames; }
    const K2Vector<PMString>& GetRecordKeys() const { return fRecordKeys; }
    const K2Vector<PMString>& GetFieldNames() const { return fFieldNames; }

private:
    K2Vector<PMString> fProjectNames;
    K2Vector<PMString> fRecordKeys;
    K2Vector<PMString> fFieldNames;
};
