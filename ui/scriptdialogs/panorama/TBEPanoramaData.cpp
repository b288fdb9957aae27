/*
 * Keeps the ordered list of Panorama entries, the selection and the scroll offsets, and works out
 * where each entry lies in the view. Changes to the list mark the running sums of heights as out
 * of date; Bottoms rebuilds them at the next use. WalkFromOffset uses the sums to find the first
 * entry in view, then stores a rectangle in each entry it passes, and both the search by point and
 * the search by rectangle rest on it. The vertical offset must therefore be set before either
 * search. The selection is a sorted list of zero-based indices, which removals have to keep in
 * step with the list.
 */
#include "TBEPanoramaData.h"

#include "ITBEPanorama.h"
#include "TBEPanorama.h"
#include "TBUIID.h"
#include "base/IPMStream.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "ui/IControlView.h"
#include "ui/IPanelControlData.h"

#include <algorithm>
#include <functional>

REGISTER_IMPLEMENTATION(TBEPanoramaData, kTBEPanoramaDataImpl)

namespace {

constexpr WidgetID kPanoramaDataViewID{0x8CC02};
constexpr WidgetID kPanoramaDataVBarID{0x8CC04};
constexpr WidgetID kPanoramaDataHBarID{0x8CC05};

}  // namespace

TBEPanoramaData::~TBEPanoramaData()
{
    // Gives back the references taken in InsertPanorama.
    for (ITBEPanorama* item : fItems)
        if (item) item->Release();
}

int32 TBEPanoramaData::AddPanorama(ITBEPanorama* item)
{
    return InsertPanorama(GetCount(), item);
}

// Adds a reference of its own to the entry and answers the new count. A position outside the list
// appends: with three entries, 1 inserts before the second, while 3 or -1 adds at the end. A null
// entry changes nothing.
int32 TBEPanoramaData::InsertPanorama(int32 position, ITBEPanorama* item)
{
    if (!item) return GetCount();
    item->AddRef();
    if (position >= 0 && position < GetCount())
        fItems.insert(fItems.begin() + position, item);
    else
        fItems.push_back(item);
    fBottomsValid = false;
    fRecordedCount = GetCount();
    return fRecordedCount;
}

ITBEPanorama* TBEPanoramaData::GetPanorama(uint32 index) const
{
    return index < fItems.size() ? fItems[index] : nullptr;
}

void TBEPanoramaData::RemovePanoramaAt(uint32 index)
{
    if (index >= fItems.size()) return;
    ITBEPanorama* item = fItems[index];
    // The entry leaves the list before it is released, so the list never holds a pointer to an
    // entry that may be gone.
    fItems.erase(fItems.begin() + index);
    fBottomsValid = false;
    if (item) item->Release();
    const int32 at = static_cast<int32>(index);
    // The removed index has to leave the selection before the higher ones move down. Removing 3
    // from a selection of 1, 3, 5 leaves 1, 5 and then 1, 4; without the first step 3 would stay
    // and mark the next entry.
    if (IsSelected(at)) Deselect(at);
    ShiftSelection(at);
}

bool16 TBEPanoramaData::RemovePanorama(ITBEPanorama* item)
{
    const int32 index = GetIndexOf(item);
    if (index < 0) return kFalse;
    RemovePanoramaAt(static_cast<uint32>(index));
    return kTrue;
}

void TBEPanoramaData::RemoveAll()
{
    Items going;
    // The list is emptied first, so code that runs during a release finds no entries that are
    // being let go.
    going.swap(fItems);
    fBottomsValid = false;
    for (ITBEPanorama* item : going)
        if (item) item->Release();
    fSelection.clear();
}

IControlView* TBEPanoramaData::FindView(const WidgetID& id) const
{
    InterfacePtr<IPanelControlData> panel(this, IID_IPANELCONTROLDATA);
    return panel ? panel->FindWidget(id, 9999) : nullptr;
}

bool TBEPanoramaData::ViewFrame(PMRect& frame) const
{
    IControlView* view = FindView(kPanoramaDataViewID);
    if (!view) return false;
    const PMRect own = view->GetFrame();
    frame = PMRect(0, 0, own.Width(), own.Height());
    return true;
}

// With heights 20, 30 and 40 and an offset of 35 the sums are 20, 50 and 90. The walk starts at
// the second entry, of which 15 units are hidden, so it gets top -15 and bottom 15, and the third
// runs from 15 to 55. The walk does not stop at the view's bottom, only at a match or the end of
// the list.
ITBEPanorama* TBEPanoramaData::WalkFromOffset(const std::function<bool(int32, ITBEPanorama*)>& visit) const
{
    PMRect frame;
    if (!ViewFrame(frame)) return nullptr;
    // The items wholly above the offset are passed over at once: the stack's tops are kept.
    const std::vector<int32>& bottoms = Bottoms();
    // An entry whose bottom equals the offset counts as above the view: at offset 20 the walk
    // starts at the second entry, with top 0.
    const int32 first = static_cast<int32>(
        std::upper_bound(bottoms.begin(), bottoms.end(), fVerticalOffset) - bottoms.begin());
    int32 total = first > 0 ? bottoms[first - 1] : 0;
    PMReal top = frame.Top();
    int32 remaining = fVerticalOffset;
    for (int32 i = first; i < GetCount(); ++i) {
        ITBEPanorama* item = fItems[i];
        if (!item) continue;
        const int32 height = item->GetHeight();
        if (total + height <= remaining) {
            total += height;
            continue;
        }
        // The first item in view may start above the view's top.
        if (remaining > 0) {
            if (remaining - total > 0) top -= remaining - total;
            remaining = 0;
        }
        // Stored before the visit, because the visitor may hit-test the entry against it.
        item->SetRect(PMRect(-1, top, frame.Right(), top + height));
        if (visit(i, item)) return item;
        top += height;
        total += height;
    }
    return nullptr;
}

// An entry wholly above the offset is never visited, so it gives the same empty rectangle as an
// index outside the list.
PMRect TBEPanoramaData::GetPanoramaRect(int32 index) const
{
    ITBEPanorama* found = WalkFromOffset([index](int32 i, ITBEPanorama*) { return i == index; });
    return found ? found->GetRect() : PMRect(0, 0, 0, 0);
}

// One walk, each rectangle worked out as it is passed: the same rectangles as GetPanoramaRect
// gives one by one, without starting again from the first item for each.
ITBEPanorama* TBEPanoramaData::FindPanoramaAt(int32 x, int32 y) const
{
    return WalkFromOffset([x, y](int32, ITBEPanorama* item) { return item->HitTest(x, y) != kFalse; });
}

// If several entries share an ID, the first in the list wins.
ITBEPanorama* TBEPanoramaData::FindPanoramaByID(const std::string& id) const
{
    for (ITBEPanorama* item : fItems)
        if (item && item->GetID() == id) return item;
    return nullptr;
}

int32 TBEPanoramaData::GetIndexOf(const ITBEPanorama* item) const
{
    if (!item) return -1;
    const auto found = std::find(fItems.begin(), fItems.end(), item);
    return found == fItems.end() ? -1 : static_cast<int32>(found - fItems.begin());
}

int32 TBEPanoramaData::GetTotalHeight() const
{
    const std::vector<int32>& bottoms = Bottoms();
    return bottoms.empty() ? 0 : bottoms.back();
}

// An item's height is set before it is handed over (the dialog's observer does): the running
// sums only change with the list, and are worked out again after it changed.
const std::vector<int32>& TBEPanoramaData::Bottoms() const
{
    // The sums are mutable so that const searches can fill them. The returned reference shows the
    // current list only until the next change to it.
    if (fBottomsValid) return fBottoms;
    fBottoms.clear();
    fBottoms.reserve(fItems.size());
    int32 total = 0;
    for (const ITBEPanorama* item : fItems) {
        total += item->GetHeight();
        fBottoms.push_back(total);
    }
    fBottomsValid = true;
    return fBottoms;
}

int32 TBEPanoramaData::GetMaxWidth() const
{
    int32 widest = 0;
    for (const ITBEPanorama* item : fItems)
        if (item) widest = std::max(widest, item->GetWidth());
    return widest;
}

void TBEPanoramaData::Reserve(int32 count)
{
    if (count > 0) fItems.reserve(static_cast<size_t>(count));
}

PMPoint TBEPanoramaData::GetViewSize() const
{
    PMRect frame;
    if (!ViewFrame(frame)) return PMPoint(0, 0);
    return PMPoint(frame.Width(), frame.Height());
}

void TBEPanoramaData::Refresh(bool16 force)
{
    // The count is noted before PrepareRefresh because an override may change it. The base version
    // does nothing, so there an unforced call leaves the view alone.
    const int32 recorded = fRecordedCount;
    PrepareRefresh();
    if (!force && recorded == fRecordedCount) return;
    if (IControlView* view = FindView(kPanoramaDataViewID)) view->Invalidate();
}

void TBEPanoramaData::RedrawScrollBars()
{
    for (const WidgetID& id : {kPanoramaDataVBarID, kPanoramaDataHBarID})
        if (IControlView* bar = FindView(id)) bar->ForceRedraw(nullptr, kTrue);
}

// Keeps the list sorted and free of duplicates: adding 5 to 2, 7 gives 2, 5, 7. The index is not
// checked against the number of entries.
void TBEPanoramaData::Select(int32 index, bool16 exclusive)
{
    if (exclusive)
        fSelection.clear();
    else if (IsSelected(index))
        return;
    fSelection.insert(std::upper_bound(fSelection.begin(), fSelection.end(), index), index);
}

void TBEPanoramaData::Deselect(int32 index)
{
    fSelection.erase(std::remove(fSelection.begin(), fSelection.end(), index), fSelection.end());
}

// The binary search works only while the selection stays sorted.
bool16 TBEPanoramaData::IsSelected(int32 index) const
{
    return std::binary_search(fSelection.begin(), fSelection.end(), index) ? kTrue : kFalse;
}

// Appends rows counted from 1, without clearing what the caller's list holds: a selection of 0 and
// 4 adds 1 and 5.
void TBEPanoramaData::GetSelection(std::vector<int32>& rows) const
{
    for (int32 index : fSelection) rows.push_back(index + 1);
}

// Deselect `index` first: with 3 and 4 selected, a shift at 3 alone would leave 3 twice.
void TBEPanoramaData::ShiftSelection(int32 index)
{
    for (int32& selected : fSelection)
        if (selected > index) --selected;
}

// Adds to the entries already here instead of replacing them. The copies carry only what an
// entry's CopyFrom takes over, so their height is 0 until it is set.
void TBEPanoramaData::CopyFrom(const ITBEPanoramaData* other)
{
    if (!other) return;
    for (auto at = other->begin(); at != other->end(); ++at) {
        if (!*at) continue;
        auto* copy = new TBEPanorama;
        copy->CopyFrom(*at);
        AddPanorama(copy);
    }
}

// Appends to the caller's list and answers how many were added, not the list's length.
int32 TBEPanoramaData::GetPanoramaIDs(std::vector<std::string>& ids) const
{
    int32 added = 0;
    for (const ITBEPanorama* item : fItems) {
        if (!item) continue;
        ids.push_back(item->GetID());
        ++added;
    }
    return added;
}

void TBEPanoramaData::ReadWrite(IPMStream* stream, ImplementationID)
{
    if (stream) stream->XferInt32(fRecordedCount);
}
