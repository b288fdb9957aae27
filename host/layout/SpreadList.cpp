#include "SpreadList.h"

#include "PasteboardLayout.h"
#include "XferUIDs.h"
#include "layout/ISpread.h"
#include "layout/LayoutIDs.h"

#include "database/IDataBase.h"
#include "objectmodel/Boss.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"

#include <algorithm>
#include <iterator>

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

int32 SpreadList::GetPageIndex(UID page) const
{
    if (!page.IsValid()) return -1;
    const Places& places = Placed();
    const auto found = places.fPageAt.find(page.Get());
    return found == places.fPageAt.end() ? -1 : found->second;
}

// A board depends on the list, the spreads' pages and the pages' geometry and transforms
// (the page layer a page lies on stays under its spread from the spread's making): while
// none of those kinds changed anywhere, every place stands.
const SpreadList::Places& SpreadList::Placed() const
{
    const uint64 stamp = DataBaseChanges::Count(kSpreadListImpl) + DataBaseChanges::Count(kSpreadImpl) +
                         DataBaseChanges::Count(kPageBoss);
    if (fPlaced && fPlaces.fStamp == stamp) {
        // Nothing the places depend on changed since: the changes so far need not be looked at again.
        fPlaces.fCheckedAt = DataBaseChanges::Count();
        return fPlaces;
    }
    if (!fPlaced) fPlaces = Places();
    Places& places = fPlaces;
    const size_t kept = fPlaced ? KeptPlaces() : 0;
    places.fStamp = stamp;
    places.fCheckedAt = DataBaseChanges::Count();
    fPlaced = true;
    if (kept == fSpreads.size() && kept == places.fOrder.size()) return places;

    // The others: those still unchanged moved from elsewhere, the rest measured again.
    std::vector<Place> moved(std::make_move_iterator(places.fOrder.begin() + static_cast<std::ptrdiff_t>(kept)),
                             std::make_move_iterator(places.fOrder.end()));
    places.fOrder.resize(kept);
    places.fListed.resize(kept);
    std::unordered_map<uint32, size_t> movedAt;
    for (size_t i = 0; i < moved.size(); ++i) movedAt.emplace(moved[i].fSpread.Get(), i);
    for (const Place& place : moved) {
        const auto at = places.fAt.find(place.fSpread.Get());
        if (at != places.fAt.end() && static_cast<size_t>(at->second) >= kept) places.fAt.erase(at);
    }
    const size_t firstPage = kept > 0 ? places.fOrder[kept - 1].fFirstPage + places.fOrder[kept - 1].fPages.size() : 0;
    for (size_t p = firstPage; p < places.fPages.size(); ++p) {
        const auto at = places.fPageAt.find(places.fPages[p].Get());
        if (at != places.fPageAt.end() && static_cast<size_t>(at->second) == p) places.fPageAt.erase(at);
    }
    places.fPages.resize(firstPage);

    for (size_t i = kept; i < fSpreads.size(); ++i) {
        const UID spread = fSpreads[static_cast<int32>(i)];
        const auto before = movedAt.find(spread.Get());
        Place* was = before != movedAt.end() ? &moved[before->second] : nullptr;
        Place place = was && was->fSpread == spread && StillMeasures(*was) ? std::move(*was) : Measure(spread);
        if (was) was->fSpread = kInvalidUID;  // a spread listed twice is measured again
        if (i == 0) {
            place.fOffset = 0.0;
        } else {
            const Place& previous = places.fOrder.back();
            place.fOffset = previous.fOffset + previous.fBoard.Bottom() - place.fBoard.Top();
        }
        place.fFirstPage = places.fPages.size();
        for (UID page : place.fPages) {
            places.fPageAt.emplace(page.Get(), static_cast<int32>(places.fPages.size()));
            places.fPages.push_back(page);
        }
        places.fAt.emplace(spread.Get(), static_cast<int32>(i));
        places.fListed.push_back(spread);
        places.fOrder.push_back(std::move(place));
    }
    return places;
}

// The spreads from the first keep their places up to the first one moved or changed since the
// places were last checked. The journal of recent changes names the objects changed, so that
// a long document's spreads are not each asked; when it no longer reaches back so far, each is.
size_t SpreadList::KeptPlaces() const
{
    const Places& places = fPlaces;
    const size_t listed = std::min(fSpreads.size(), places.fListed.size());
    size_t kept = static_cast<size_t>(
        std::mismatch(places.fListed.begin(), places.fListed.begin() + static_cast<std::ptrdiff_t>(listed),
                      fSpreads.begin())
            .first -
        places.fListed.begin());
    std::vector<UIDRef> changed;
    if (!DataBaseChanges::ChangedSince(places.fCheckedAt, changed)) {
        size_t still = 0;
        while (still < kept && StillMeasures(places.fOrder[still])) ++still;
        return still;
    }
    const IDataBase* db = ::GetDataBase(this);
    for (const UIDRef& object : changed) {
        if (object.GetDataBase() != db) continue;
        if (!object.GetUID().IsValid()) return 0;
        if (const auto spread = places.fAt.find(object.GetUID().Get()); spread != places.fAt.end()) {
            kept = std::min(kept, static_cast<size_t>(spread->second));
            continue;
        }
        const auto page = places.fPageAt.find(object.GetUID().Get());
        if (page == places.fPageAt.end()) continue;
        // The spread whose pages take in that place.
        const auto holder = std::upper_bound(
            places.fOrder.begin(), places.fOrder.end(), static_cast<size_t>(page->second),
            [](size_t at, const Place& place) { return at < place.fFirstPage; });
        kept = std::min(kept, static_cast<size_t>(holder - places.fOrder.begin()) - 1);
    }
    return kept;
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
