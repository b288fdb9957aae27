#pragma once
// The tags of the other vendor's text-link attribute, as DataTags.

#include "AttributeIterator.h"
#include "DataTag.h"

#include <memory>

class FieldIterator : public AttributeIterator {
public:
    FieldIterator(ITextModel* story, IterDirection direction);
    FieldIterator(ITextModel* story, int32 start, int32 end, IterDirection direction, const int16& restrictToRange);

    bool16 CompareTags(IPMUnknown* first, IPMUnknown* second) override;
    bool16 ItemHasDataTag(const UIDRef& item) override;

    // The current tag; valid until the next call or the iterator's end. After the last tag
    // its record is the default one.
    DataTag* GetDataTag();

private:
    std::unique_ptr<DataTag> fDataTag;
};
