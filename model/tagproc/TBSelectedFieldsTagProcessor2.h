#pragma once
// Collects, per field a walk meets in text or as a tagged frame, its data source name,
// record key and field name, in the order met; with each, the index of the page showing it
// (-1 for none), its bounds from that page's top left corner (-1 on every side without a
// page) and the text frame holding a text field (kInvalidUID for none).

#include "TBTagProcessor.h"

#include "base/K2Vector.h"
#include "base/PMRect.h"
#include "base/PMString.h"
#include "base/UID.h"

class TBSelectedFieldsTagProcessor2 : public TBTagProcessor {
public:
    bool16 ProcessTag(ITextModel* story, int32 start, int32 length, ITBTagBoundsAttrData* startMarker,
                      ITBTagBoundsAttrData* endMarker, bool16 insideRange) override;
    bool16 ProcessAdornedStory(ITextModel*, int32, ITBPageItemData*) override { return kTrue; }
    bool16 ProcessAdornedFrame(const UIDRef& frame, ITBPageItemData* data) override;

    const K2Vector<PMString>& GetProjectNames() const { return fProjectNames; }
    const K2Vector<PMString>& GetRecordKeys() const { return fRecordKeys; }
    const K2Vector<PMString>& GetFieldNames() const { return fFieldNames; }
    const K2Vector<int32>& GetPageIndexes() const { return fPageIndexes; }
    const K2Vector<PMRect>& GetBounds() const { return fBounds; }
    const K2Vector<UID>& GetTextFrames() const { return fTextFrames; }

private:
    K2Vector<PMString> fProjectNames;
    K2Vector<PMString> fRecordKeys;
    K2Vector<PMString> fFieldNames;
    K2Vector<int32> fPageIndexes;
    K2Vector<PMRect> fBounds;
    K2Vector<UID> fTextFrames;
};
