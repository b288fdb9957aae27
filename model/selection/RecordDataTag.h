#pragma once
// A run of the other vendor's record attribute with one record, and a copy of it.

#include "IWWCatalogRecordAttrData.h"

#include "base/UID.h"

class RecordDataTag {
public:
    RecordDataTag(const UIDRef& story, int32 start, int32 length, const WWRecordAttrData& record)
        : fStory(story), fStart(start), fLength(length), fRecordData(record)
    {
    }
    virtual ~RecordDataTag() = default;

    UIDRef fStory;
    int32 fStart;
    int32 fLength;
    WWRecordAttrData fRecordData;
};
