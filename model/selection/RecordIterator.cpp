/*
 * Walks the runs of the record attribute in a story, in the same way as FieldIterator does for
 * text links. Construction already moves to the first tag, and GetRecordDataTag then copies the
 * current run's position and record.
 */
#include "RecordIterator.h"

#include "text/ITextModel.h"

RecordIterator::RecordIterator(ITextModel* story, IterDirection direction)
{
    Init(kWWCatalogRecordAttrBoss, IID_IWWCATALOGRECORDATTRDATA, story, direction, 0,
         story ? story->TotalLength() : 0, 0);
    First();
}

RecordIterator::RecordIterator(ITextModel* story, int32 start, int32 end, IterDirection direction,
                               const int16& restrictToRange)
{
    // Init hands over the attribute, story and range, so it has to precede First.
    Init(kWWCatalogRecordAttrBoss, IID_IWWCATALOGRECORDATTRDATA, story, direction, start, end, restrictToRange);
    First();
}

bool16 RecordIterator::CompareTags(IPMUnknown* first, IPMUnknown* second)
{
    InterfacePtr<IWWCatalogRecordAttrData> a(first, IID_IWWCATALOGRECORDATTRDATA);
    InterfacePtr<IWWCatalogRecordAttrData> b(second, IID_IWWCATALOGRECORDATTRDATA);
    // Both items must carry record data; otherwise they count as different.
    return a && b && a->Equals(b.get());
}

bool16 RecordIterator::ItemHasDataTag(const UIDRef& item)
{
    return InterfacePtr<IWWCatalogRecordAttrData>(item, IID_IWWCATALOGRECORDATTRDATA) ? kTrue : kFalse;
}

RecordDataTag* RecordIterator::GetRecordDataTag()
{
    WWRecordAttrData record;
    InterfacePtr<IWWCatalogRecordAttrData> data(fCurrentTag.get(), IID_IWWCATALOGRECORDATTRDATA);
    // If there is no current tag data, or its record is invalid, the default record stays in
    // place.
    if (data) data->GetData(record);
    fRecordDataTag = std::make_unique<RecordDataTag>(fStory, fTagStart, fTagLength, record);
    return fRecordDataTag.get();
}
