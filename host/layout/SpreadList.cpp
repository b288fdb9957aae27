#include "SpreadList.h"

#include "PasteboardLayout.h"
#include "XferUIDs.h"
#include "layout/ISpread.h"
#include "layout/LayoutIDs.h"

#include "database/IDataBase.h"
#include "objectmodel/Boss.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"

int32 SpreadList::GetSpreadIndex(UID spread) const
{
    if (!spread.IsValid()) return -1;
    const Places& places = Placed();
    const auto found = places.fAt.find(spread.Get());
    return found == places.fAt.end() ? -1 : found->second;
}

void SpreadList::InsertSpread(UID spread, int32 at)
{
    PreDirty();
    InsertUID(fSpreads, spread, at);
}

void SpreadList::RemoveSpread(int32 index)
{
    if (index < 0 || index >= fSpreads.Length()) return;
    PreDirty();
    fSpreads.Remove(index);
}

void SpreadList::ReadWrite(IPMStream* stream, ImplementationID)
{
    XferUIDs(stream, fSpreads);
}

PMReal SpreadList::GetSpreadOffset(UID spread) const
{
    const Places& places = Placed();
    const auto found = spread.IsValid() ? places.fAt.find(spread.Get()) : places.fAt.end();
    return found == places.fAt.end() ? PMReal(0.0) : places.fOrder[static_cast<size_t>(found->second)].fOffset;
}

// A board depends on the list, the spreads' pages and the pages' geometry and transforms
// (the page layer a page lies on stays under its spread from the spread's making): while
// none of those kinds changed anywhere, every place stands.
const SpreadList::Places& SpreadList::Placed() const
{
    const uint64 stamp = DataBaseChanges::Count(kSpreadListImpl) + DataBaseChanges::Count(kSpreadImpl) +
                         DataBaseChanges::Count(kPageBoss);
    if (fPlaced && fPlaces.fStamp == stamp) return fPlaces;
    Places places;
    places.fStamp = stamp;
    places.fOrder.reserve(fSpreads.size());
    places.fAt.reserve(fSpreads.size());
    PMReal offset = 0.0;
    PMReal previousBottom = 0.0;
    for (int32 i = 0; i < fSpreads.Length(); ++i) {
        const UID spread = fSpreads[i];
        const auto known = fPlaced ? fPlaces.fAt.find(spread.Get()) : fPlaces.fAt.end();
        const Place* kept = known != fPlaces.fAt.end() ? &fPlaces.fOrder[static_cast<size_t>(known->second)] : nullptr;
        Place place = kept && StillMeasures(*kept) ? *kept : Measure(spread);
        if (i > 0) offset += previousBottom - place.fBoard.Top();
        previousBottom = place.fBoard.Bottom();
        place.fOffset = offset;
        places.fAt.emplace(spread.Get(), i);
        places.fOrder.push_back(std::move(place));
    }
    fPlaces = std::move(places);
    fPlaced = true;
    return fPlaces;
}

bool SpreadList::StillMeasures(const Place& place) const
{
    const IDataBase* db = ::GetDataBase(this);
    if (place.fSpread.IsValid() && DataBaseChanges::ChangedAt(db, place.fSpread) > place.fMeasuredAt) return false;
    for (UID page : place.fPages)
        if (DataBaseChanges::ChangedAt(db, page) > place.fMeasuredAt) return false;
    return true;
}

SpreadList::Place SpreadList::Measure(UID spread) const
{
    IDataBase* db = ::GetDataBase(this);
    Place place;
    place.fSpread = spread;
    place.fMeasuredAt = DataBaseChanges::Count();
    InterfacePtr<ISpread> pages(db, spread, IID_ISPREAD);
    for (int32 i = 0; pages && i < pages->GetNumPages(); ++i) place.fPages.push_back(pages->GetNthPageUID(i));
    place.fBoard = PasteboardLayout::GetPasteboardBounds(UIDRef(db, spread));
    return place;
}

REGISTER_HOST_PERSISTENT_IMPLEMENTATION(SpreadList, kSpreadListImpl)
