#pragma once
// The tags of the other vendor's record attribute, as RecordDataTags.

#include "AttributeIterator.h"
#include "RecordDataTag.h"

#include <memory>

class RecordIterator : public AttributeIterator {
public:
    RecordIterator(ITextModel* story, IterDirection direction);
    RecordIterator(ITextModel* story, int32 start, int32 end, IterDirection direction, const int16& restrictToRange);

    bool16 CompareTags(IPMUnknown* first, IPMUnknown* second) override;
    bool16 ItemHasDataTag(const UIDRef& item) override;

    // The current tag; valid until the next call or the iterator's end.
    RecordDataTag* GetRecordDataTag();

private:
    std::unique_ptr<RecordDataTag> fRecordDataTag;
};
