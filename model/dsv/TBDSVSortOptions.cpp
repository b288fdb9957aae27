#include "TBDSVSortOptions.h"

#include "TBID.h"
#include "base/IPMStream.h"
#include "objectmodel/InterfaceFactory.h"

#include <algorithm>

namespace {

constexpr int16 kSchema = 1;

}  // namespace

REGISTER_PERSISTENT_IMPLEMENTATION(TBDSVSortOptions, kTBDSVSortOptionsImpl)

TBDSVSortOptions::TBDSVSortOptions(IPMUnknown* boss) : CPMUnknown<ITBDSVSortOptions>(boss) {}

void TBDSVSortOptions::SetCriteriaList(const K2Vector<SortCriteria>& criteria)
{
    if (criteria == fCriteria) return;
    PreDirty();
    fCriteria = criteria;
}

void TBDSVSortOptions::Clone(const ITBDSVSortOptions* other)
{
    if (!other || other == this) return;
    SetCriteriaList(other->GetCriteriaList());
}

// The field position is left out: options read from a configuration get theirs only later.
bool16 TBDSVSortOptions::Compare(const ITBDSVSortOptions* other) const
{
    if (!other) return kFalse;
    const K2Vector<SortCriteria>& theirs = other->GetCriteriaList();
    const auto sameLevel = [](const SortCriteria& a, const SortCriteria& b) {
        return a.fAscending == b.fAscending && a.fName == b.fName;
    };
    return std::equal(fCriteria.begin(), fCriteria.end(), theirs.begin(), theirs.end(), sameLevel) ? kTrue : kFalse;
}

void TBDSVSortOptions::ReadWrite(IPMStream* stream, ImplementationID)
{
    int16 schema = kSchema;
    stream->XferInt16(schema);
    int32 count = fCriteria.Length();
    stream->XferInt32(count);
    if (!stream->IsReading()) {
        for (SortCriteria& criterion : fCriteria) {
            stream->XferInt32(criterion.fIndex);
            stream->XferBool(criterion.fAscending);
            criterion.fName.ReadWrite(stream);
        }
        return;
    }
    fCriteria.clear();
    // The count is not trusted: a damaged stream ends the loop when it runs dry.
    for (int32 i = 0; i < count && stream->GetStreamState() == IPMStream::kStreamStateGood; ++i) {
        SortCriteria criterion;
        stream->XferInt32(criterion.fIndex);
        stream->XferBool(criterion.fAscending);
        criterion.fName.ReadWrite(stream);
        if (stream->GetStreamState() != IPMStream::kStreamStateGood) break;
        criterion.fName.SetTranslatable(kFalse);
        fCriteria.Append(criterion);
    }
}
