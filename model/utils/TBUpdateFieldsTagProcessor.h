#pragma once
// The least form of the document update: every updatable field in the walked text shows the
// formatted content of its record's field. Only the data sources named in the list are updated
// (all of them when the list is empty). A marker whose data source, record or field cannot
// be found stops the update with a TBError, so that the caller's command sequence is
// aborted and no half-updated document is kept.

#include "TBTagProcessor.h"

#include "base/K2Vector.h"
#include "base/PMString.h"

class TBUpdateFieldsTagProcessor : public TBTagProcessor {
public:
    explicit TBUpdateFieldsTagProcessor(const K2Vector<PMString>& dataSourceNames);

    bool16 ProcessTag(ITextModel* story, int32 start, int32 length, ITBTagBoundsAttrData* startMarker,
                      ITBTagBoundsAttrData* endMarker, bool16 insideRange) override;
    bool16 ProcessAdornedStory(ITextModel*, int32, ITBPageItemData*) override { return kFalse; }
    bool16 ProcessAdornedFrame(const UIDRef&, ITBPageItemData*) override { return kFalse; }

    // How many fields got a new text.
    int32 CountUpdated() const { return fUpdated; }

private:
    bool16 Covers(const PMString& dataSourceName) const;

    K2Vector<PMString> fDataSourceNames;
    int32 fUpdated = 0;
};
