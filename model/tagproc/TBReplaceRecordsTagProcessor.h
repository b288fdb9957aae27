#pragma once
// Re-points the field markers and tagged frames whose record key is one of a list of old
// keys to the paired new key, keeping field names and text. A marker pair is re-pointed with
// its placed counts as one step, or stays as it was.

#include "TBReplaceFieldsTagProcessor.h"

#include <string>
#include <unordered_map>

class TBReplaceRecordsTagProcessor : public TBReplaceFieldsTagProcessor {
public:
    TBReplaceRecordsTagProcessor(ITBProject* project, K2Vector<PMString> oldKeys, K2Vector<PMString> newKeys);

    bool16 ProcessTag(ITextModel* story, int32 start, int32 length, ITBTagBoundsAttrData* startMarker,
                      ITBTagBoundsAttrData* endMarker, bool16 insideRange) override;
    bool16 ProcessAdornedFrame(const UIDRef& frame, ITBPageItemData* data) override;

private:
    // The new key paired with `key`; false when `key` is not listed or has no pair.
    bool16 NewKeyFor(const PMString& key, PMString& newKey) const;

    // Each old key by its first place in the list.
    std::unordered_map<std::u16string, int32> fPlaceOfKey;
};
