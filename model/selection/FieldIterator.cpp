/*
 * Walks the runs of the text-link attribute in a story, either all of it or a given range. The
 * constructors set up the base iterator and move to the first tag, so a caller can test IsDone and
 * call GetDataTag at once.
 */
#include "FieldIterator.h"

#include "text/ITextModel.h"

FieldIterator::FieldIterator(ITextModel* story, IterDirection direction)
{
    Init(kWWCatalogTextLinkAttrBoss, IID_IWWCATALOGLINKDATA, story, direction, 0, story ? story->TotalLength() : 0,
         0);
    First();
}

FieldIterator::FieldIterator(ITextModel* story, int32 start, int32 end, IterDirection direction,
                             const int16& restrictToRange)
{
    Init(kWWCatalogTextLinkAttrBoss, IID_IWWCATALOGLINKDATA, story, direction, start, end, restrictToRange);
    First();
}

bool16 FieldIterator::CompareTags(IPMUnknown* first, IPMUnknown* second)
{
    // An item without link data matches nothing, not even another such item.
    InterfacePtr<IWWCatalogLinkData> a(first, IID_IWWCATALOGLINKDATA);
    InterfacePtr<IWWCatalogLinkData> b(second, IID_IWWCATALOGLINKDATA);
    return a && b && a->Equals(b.get());
}

bool16 FieldIterator::ItemHasDataTag(const UIDRef& item)
{
    return InterfacePtr<IWWCatalogLinkData>(item, IID_IWWCATALOGLINKDATA) ? kTrue : kFalse;
}

DataTag* FieldIterator::GetDataTag()
{
    WWLinkData record;
    InterfacePtr<IWWCatalogLinkData> link(fCurrentTag.get(), IID_IWWCATALOGLINKDATA);
    if (link) link->GetDefinition(record);
    // The tag is a fresh copy, so changing it does not alter the story's attribute.
    fDataTag = std::make_unique<DataTag>(fStory, fTagStart, fTagLength, record, fCell, fTable, -1);
    return fDataTag.get();
}
