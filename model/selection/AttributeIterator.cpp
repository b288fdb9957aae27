/*
 * Init cuts the text into segments, and First, Last, Next and Previous all go through Move, which
 * looks from the current position for the next run carrying the attribute and joins it with equal
 * neighbours into one tag. Init must come first, then First or Last, which set the position that
 * Next and Previous continue from. The tag found, its bounds and its table cell are left in
 * members for derived classes, which also decide through CompareTags what counts as equal. A walk
 * is over when Move runs out of segments and leaves no current tag.
 */
#include "AttributeIterator.h"

#include "base/PMRect.h"
#include "database/IDataBase.h"
#include "tables/ITableModel.h"
#include "text/IAttributeStrand.h"
#include "text/ITextModel.h"
#include "text/TextIDs.h"

#include <algorithm>

void AttributeIterator::Init(ClassID attrClass, PMIID attrIID, ITextModel* story, IterDirection direction,
                             int32 rangeStart, int32 rangeEnd, const int16& restrictToRange)
{
    fAttrClass = attrClass;
    fAttrIID = attrIID;
    fDirection = direction;
    fCurrentTag.reset();
    fTagStart = fTagLength = 0;
    fCell = GridAddress(kBadCoord, kBadCoord);
    fTable = UIDRef();
    fSegments.clear();
    fStrand.reset();
    fStory = story ? story->GetUIDRef() : UIDRef();
    if (!story) return;
    fStrand = InterfacePtr<IAttributeStrand>(
        static_cast<IAttributeStrand*>(story->QueryStrand(kCharAttrStrandBoss, IID_IATTRIBUTESTRAND)));
    // Without a strand no segments are made, so Move never gets as far as DataAt, which uses the
    // strand unchecked.
    if (!fStrand) return;

    const int32 total = story->TotalLength();
    const int32 primary = story->GetPrimaryStoryThreadSpan();
    IDataBase* db = fStory.GetDataBase();
    // The cell whose thread holds `at`, when a table owns that thread.
    const auto cellOf = [&](int32 at, Segment& segment) {
        int32 key = 0;
        const UID owner = story->GetThreadOwner(at, &key);
        InterfacePtr<ITableModel> table(db, owner, IID_ITABLEMODEL);
        if (!owner.IsValid() || !table) return false;
        segment.fCell = table->GetGridAddress(key);
        segment.fTable = UIDRef(db, owner);
        return true;
    };
    // With `restrictToRange` 0 and a primary thread of 100, the range 0 to 99 is walked as a
    // range, but 0 to 100 fails the second test and takes in the whole story with its cells.
    const bool rangeMode = restrictToRange != 0 || (rangeStart >= 0 && rangeEnd < primary);
    if (rangeMode) {
        Segment segment;
        segment.fStart = std::max(rangeStart, 0);
        segment.fEnd = std::min(rangeEnd, total);
        // A range left empty by the clamping makes no segment, so the walk is done at once.
        if (segment.fStart >= segment.fEnd) return;
        int32 threadStart = 0;
        const int32 span = story->GetStoryThreadSpan(segment.fStart, &threadStart);
        // A tag begun inside the range is reported whole, within its thread.
        segment.fLow = threadStart;
        segment.fHigh = threadStart + span;
        cellOf(segment.fStart, segment);
        fSegments.push_back(segment);
        return;
    }
    // The primary thread comes first and the others follow in text order; Move relies on this when
    // it steps to a neighbouring segment.
    fSegments.push_back(Segment{0, primary, 0, primary, GridAddress(kBadCoord, kBadCoord), UIDRef()});
    for (int32 at = primary; at < total;) {
        int32 threadStart = 0;
        const int32 span = story->GetStoryThreadSpan(at, &threadStart);
        // A span of zero would leave `at` where it is and the loop without an end.
        if (span <= 0) break;
        Segment segment{threadStart, threadStart + span, threadStart, threadStart + span,
                        GridAddress(kBadCoord, kBadCoord), UIDRef()};
        // Threads of notes and other owners hold no catalogue links of tables.
        if (cellOf(at, segment)) fSegments.push_back(segment);
        at = threadStart + span;
    }
}

InterfacePtr<IPMUnknown> AttributeIterator::DataAt(int32 at, int32* runStart, int32* runEnd) const
{
    // A run start that is negative or beyond `at` is replaced by `at`, and the length counts as at
    // least 1. So the start is never after `at` and the end always is, which keeps Move advancing
    // in both directions.
    const int32 start = fStrand->GetRunStart(at);
    *runStart = start < 0 || start > at ? at : start;
    *runEnd = at + std::max(fStrand->GetRunLength(at), 1);
    return InterfacePtr<IPMUnknown>(fStrand->QueryAttributeByClass(at, 1, fAttrClass, fAttrIID));
}

void AttributeIterator::Move(IterDirection direction)
{
    // Cleared before the search, so that running out of segments leaves IsDone true.
    fCurrentTag.reset();
    fCell = GridAddress(kBadCoord, kBadCoord);
    fTable = UIDRef();
    const bool backward = direction == kBackward;
    const int32 count = static_cast<int32>(fSegments.size());
    while (fSegment >= 0 && fSegment < count) {
        const Segment& segment = fSegments[static_cast<size_t>(fSegment)];
        // Also catches a position that a long tag has carried past the segment's edge; the next
        // segment is entered at its near end, the last character when going backward.
        if (backward ? fPosition < segment.fStart : fPosition >= segment.fEnd) {
            fSegment += backward ? -1 : 1;
            if (fSegment >= 0 && fSegment < count) {
                const Segment& next = fSegments[static_cast<size_t>(fSegment)];
                fPosition = backward ? next.fEnd - 1 : next.fStart;
            }
            continue;
        }
        int32 runStart = 0, runEnd = 0;
        InterfacePtr<IPMUnknown> data = DataAt(fPosition, &runStart, &runEnd);
        if (!data) {
            // Runs without the attribute are passed over whole.
            fPosition = backward ? runStart - 1 : runEnd;
            continue;
        }
        // Growth is bounded by the thread, not by the range. For a range 10 to 20 and a run from 5
        // to 12 with unequal neighbours, a forward walk reports start 5 and length 7, then goes on
        // at 12.
        int32 start = std::max(runStart, segment.fLow);
        int32 end = std::min(runEnd, segment.fHigh);
        while (start > segment.fLow) {
            int32 s = 0, e = 0;
            InterfacePtr<IPMUnknown> before = DataAt(start - 1, &s, &e);
            // Both directions compare with the run first found, not with the neighbour joined
            // last.
            if (!before || !CompareTags(data.get(), before.get())) break;
            start = std::max(s, segment.fLow);
        }
        while (end < segment.fHigh) {
            int32 s = 0, e = 0;
            InterfacePtr<IPMUnknown> after = DataAt(end, &s, &e);
            if (!after || !CompareTags(data.get(), after.get())) break;
            end = std::min(e, segment.fHigh);
        }
        fCurrentTag = data;
        fTagStart = start;
        fTagLength = end - start;
        fCell = segment.fCell;
        fTable = segment.fTable;
        fPosition = backward ? start - 1 : end;
        return;
    }
}

void AttributeIterator::First()
{
    // First follows the walk's direction: going backward, it reports the tag nearest the end of
    // the last segment.
    const bool backward = fDirection == kBackward;
    fSegment = backward ? static_cast<int32>(fSegments.size()) - 1 : 0;
    if (!fSegments.empty()) fPosition = backward ? fSegments.back().fEnd - 1 : fSegments.front().fStart;
    Move(fDirection);
}

void AttributeIterator::Last()
{
    const bool backward = fDirection == kBackward;
    fSegment = backward ? 0 : static_cast<int32>(fSegments.size()) - 1;
    if (!fSegments.empty()) fPosition = backward ? fSegments.front().fStart : fSegments.back().fEnd - 1;
    // Last enters at the far end and searches against the walk's direction, so it finds the tag a
    // full walk would reach last.
    Move(backward ? kForward : kBackward);
}

void AttributeIterator::Next()
{
    Move(fDirection);
}

void AttributeIterator::Previous()
{
    Move(fDirection == kBackward ? kForward : kBackward);
}

bool16 AttributeIterator::IsDone() const
{
    return fCurrentTag ? kFalse : kTrue;
}
