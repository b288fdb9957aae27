/*
 * Walks a story in runs over which the local override of one attribute class stays the same. The
 * constructor and operator++ both go through ReadRun, which joins strand runs that AttributesAt
 * has reduced to that class.
 */
#include "text/TextAttributeRunIterator.h"

#include "text/IAttributeStrand.h"
#include "text/ITextModel.h"
#include "text/TextIDs.h"

#include <algorithm>

TextAttributeRunIterator::TextAttributeRunIterator(const ITextModel* story, int32 start, int32 end, ClassID cls)
    : fEnd(story ? std::min(end, story->TotalLength()) : 0), fClass(cls)
{
    if (!story) return;
    fStrand = static_cast<IAttributeStrand*>(story->QueryStrand(kCharAttrStrandBoss, IID_IATTRIBUTESTRAND));
    fDataBase = story->GetUIDRef().GetDataBase();
    if (fStrand) ReadRun(std::max(0, start));
}

// Gives back the reference that QueryStrand returned in the constructor.
TextAttributeRunIterator::~TextAttributeRunIterator()
{
    if (fStrand) fStrand->Release();
}

TextAttributeRunIterator& TextAttributeRunIterator::operator++()
{
    if (IsValid()) ReadRun(fRunStart + fRunLength);
    return *this;
}

AttributeBossList TextAttributeRunIterator::AttributesAt(int32 position, int32& runEnd) const
{
    int32 length = 0;
    const auto overrides = fStrand->GetLocalOverrides(position, &length);
    // Moving on by at least one keeps the joining loop in ReadRun from standing still.
    runEnd = position + std::max(length, 1);
    AttributeBossList only;
    if (!overrides) return only;
    only = *overrides;
    // Backwards, because removing an entry shifts those after it.
    for (int32 n = only.CountBosses() - 1; n >= 0; --n)
        if (only.GetClassN(n) != fClass) only.ClearOverride(only.GetClassN(n));
    return only;
}

void TextAttributeRunIterator::ReadRun(int32 from)
{
    fAttributes.ClearAllOverrides();
    fRunStart = from;
    fRunLength = 0;
    if (from >= fEnd) return;
    int32 runEnd = from;
    fAttributes = AttributesAt(from, runEnd);
    // Strand runs that differ only in other classes belong to one run of this class.
    while (runEnd < fEnd) {
        int32 nextEnd = runEnd;
        const AttributeBossList next = AttributesAt(runEnd, nextEnd);
        if (!fAttributes.IsEqual(next, fDataBase)) break;
        runEnd = nextEnd;
    }
    // With strand runs 0 to 4 and 4 to 9 that differ only in font, a walk by size gives one run of
    // 9, or of 7 if the range ends at 7.
    fRunLength = std::min(runEnd, fEnd) - from;
}
