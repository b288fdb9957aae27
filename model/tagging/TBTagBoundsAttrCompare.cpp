/*
 * Orders two field-marker attributes and derives equality from that order, so the two answers
 * cannot drift apart. The comparison goes through the markers' data interfaces, not through raw
 * memory.
 */
#include "TBTagBoundsAttrCompare.h"

#include "ITBTagBoundsAttrData.h"
#include "TBID.h"

#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"

REGISTER_IMPLEMENTATION(TBTagBoundsAttrCompare, kTBTagBoundsAttrCompareImpl)

namespace {

int16 TagBoundsOrder(int32 order)
{
    // Reduced to its sign before narrowing: a difference of 65536 cast straight to int16 would
    // become 0 and make unequal markers look equal.
    return static_cast<int16>(order < 0 ? -1 : order > 0 ? 1 : 0);
}

// Type, key, data source, field name: the first difference decides.
int16 TagBoundsDifference(const ITBTagBoundsAttrData* mine, const ITBTagBoundsAttrData* theirs)
{
    // Types 2 and 3 give -1, and swapped they give 1; the strings are compared only when the types
    // match.
    if (mine->GetType() != theirs->GetType()) return mine->GetType() < theirs->GetType() ? -1 : 1;
    if (const int32 o = mine->GetUniqueIdentifier().Compare(kTrue, theirs->GetUniqueIdentifier()))
        return TagBoundsOrder(o);
    if (const int32 o = mine->GetProjectName().Compare(kTrue, theirs->GetProjectName())) return TagBoundsOrder(o);
    return TagBoundsOrder(mine->GetFieldName().Compare(kTrue, theirs->GetFieldName()));
}

}  // namespace

bool16 TBTagBoundsAttrCompare::Compare(IDataBase* db, const IPMUnknown* other) const
{
    return MemCmp(db, other) == 0 ? kTrue : kFalse;
}

int16 TBTagBoundsAttrCompare::MemCmp(IDataBase*, const IPMUnknown* other) const
{
    InterfacePtr<IAttrCompare> theirCompare(other, IID_IATTRCOMPARE);
    // The same attribute on both sides is equal without looking at its data.
    if (theirCompare.get() == this) return 0;
    InterfacePtr<const ITBTagBoundsAttrData> theirs(other, IID_ITBTAGBOUNDSATTRDATA);
    InterfacePtr<const ITBTagBoundsAttrData> mine(this, IID_ITBTAGBOUNDSATTRDATA);
    // Something that is no marker sorts after every marker, and is never equal to one.
    if (!theirs || !mine) return mine ? -1 : 1;
    return TagBoundsDifference(mine, theirs);
}
