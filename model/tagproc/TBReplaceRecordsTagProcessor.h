#pragma once
// Re-points the field markers and tagged frames whose record key is one of a list of old
// keys to the paired new key, keeping field names and text. A marker pair is re-pointed with
// its placed counts as one step, or stays as it was.

#include "TBReplaceFieldsTagProcessor.h"

#include <string>
#include <vector>

class TBReplaceRecordsTagProcessor : public TBReplaceFieldsTagProcessor {
public:
    TBReplaceRecordsTagProcessor(ITBProject* project, K2Vector<PMString> oldKeys, K2Vector<PMString> newKeys);

    bool16 ProcessTag(ITextModel* story, int32 start, int32 length, ITBTagBoundsAttrData* startMarker,
                      ITBTagBoundsAttrData* endMarker, bool16 insideRange) override;
    bool16 ProcessAdornedFrame(const UIDRef& frame, ITBPageItemData* data) override;

private:
    // The new key paired with `key`; false when `key` is not listed or has no pair.
    bool16 NewKeyFor(const PMString& key, PMString& newKey) const;

    // Each old key's first place in the list, by the key's hash, in a table of twice the
    // list's size: a pass over a large document looks up every placed field's key, and a
    // flat table finds it without a node to follow or one made per key.
    struct KeyPlace {
        size_t fHash = 0;
        int32 fPlace = -1;  // -1: the slot is free
    };
    std::vector<KeyPlace> fPlaceOfKey;
};
