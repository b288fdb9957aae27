#pragma once
// Collects, per field or field specifier a walk meets in text or as a tagged frame, in the
// order met and in seven lists of equal length: its data source name and record key (empty
// for a specifier), its field name, the index of the page showing it (-1 for none), its
// bounds from that page's top left corner (-1 on every side without a page), its frame (the
// text frame showing a text field's start, or the tagged frame itself; kInvalidUID for
// none) and its text range from start through end marker (an empty range for a frame).
// Locked fields are left out.

#include "TBTagProcessor.h"

#include "base/K2Vector.h"
#include "base/PMRect.h"
#include "base/PMString.h"
#include "base/UID.h"
#include "text/TextRange.h"

class TBSelectedFieldsTagProcessor2 : public TBTagProcessor {
public:
    bool16 ProcessTag(ITextModel* story, int32 start, int32 length, ITBTagBoundsAttrData* startMarker,
                      ITBTagBoundsAttrData* endMarker, bool16 insideRange) override;
    bool16 ProcessAdornedStory(ITextModel*, int32, ITBPageItemData*) override { return kTrue; }
    bool16 ProcessAdornedFrame(const UIDRef& frame, ITBPageItemData* data) override;

    const K2Vector<PMString>& GetProjectNames() const { return fProjectNames; }
    const K2Vector<PMString>& GetRecordKeys() const { return fKeys; }
    const K2Vector<PMString>& GetFieldNames() const { return fFieldNames; }
    const K2Vector<int32>& GetPageIndexes() const { return fPageIndexes; }
    const K2Vector<PMRect>& GetBounds() const { return fBounds; }
    const K2Vector<UID>& GetFrameUIDs() const { return fFrameUIDs; }
    const K2Vector<InDesign::TextRange>& GetTextRanges() const { return fTextRanges; }

private:
    void AppendNames(const PMString& project, const PMString& key, const PMString& field);
    void AppendPlace(UID frame, int32 pageIndex, const PMRect& bounds);

    K2Vector<PMString> fProjectNames;
    K2Vector<PMString> fKeys;
    K2Vector<PMString> fFieldNames;
    K2Vector<int32> fPageIndexes;
    K2Vector<PMRect> fBounds;
    K2Vector<UID> fFrameUIDs;
    K2Vector<InDesign::TextRange> fTextRanges;
};
