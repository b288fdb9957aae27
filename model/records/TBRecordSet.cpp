#include "TBRecordSet.h"

#include "ITBDebugUtils.h"
#include "base/IPMStream.h"
#include "objectmodel/Utils.h"

#include <algorithm>

namespace {

constexpr int32 kStreamVersion = 1;

}  // namespace

TBRecordSet::TBRecordSet(const TBRecordSet& other)
{
    for (const TBRecordTrait& trait : other) AddTrait(trait);
}

TBRecordSet& TBRecordSet::operator=(const TBRecordSet& other)
{
    if (&other == this) return *this;
    fTraits.clear();
    for (const TBRecordTrait& trait : other) AddTrait(trait);
    return *this;
}

void TBRecordSet::AddTrait(const TBRecordTrait& trait)
{
    if (!ContainsTrait(trait)) fTraits.push_back(trait);
}

bool16 TBRecordSet::ContainsTrait(const TBRecordTrait& trait) const
{
    return std::find(fTraits.begin(), fTraits.end(), trait) != fTraits.end() ? kTrue : kFalse;
}

bool16 TBRecordSet::operator==(const TBRecordSet& other) const
{
    return std::equal(fTraits.begin(), fTraits.end(), other.fTraits.begin(), other.fTraits.end()) ? kTrue : kFalse;
}

void TBRecordSet::ReadWrite(IPMStream* stream, ImplementationID implementation)
{
    int32 version = kStreamVersion;
    stream->XferInt32(version);
    int32 count = fTraits.Length();
    stream->XferInt32(count);
    if (!stream->IsReading()) {
        for (TBRecordTrait& trait : fTraits) trait.ReadWrite(stream, implementation);
        return;
    }
    fTraits.clear();
    // The count is not trusted: a damaged stream ends the loop when it runs dry.
    for (int32 i = 0; i < count && stream->GetStreamState() == IPMStream::kStreamStateGood; ++i) {
        TBRecordTrait trait;
        trait.ReadWrite(stream, implementation);
        if (stream->GetStreamState() != IPMStream::kStreamStateGood) break;
        AddTrait(trait);
    }
}

PMString TBRecordSet::ToString() const
{
    PMString text("This record set contains ", PMString::kDontTranslateDuringCall);
    text.AppendNumber(fTraits.Length());
    text.Append(" traits:\n");
    for (const TBRecordTrait& trait : fTraits) text.Append(trait.ToString());
    text.SetTranslatable(kFalse);
    return text;
}

void TBRecordSet::Trace() const
{
    Utils<ITBDebugUtils> log;
    if (!log || !log->IsLogging()) return;
    log->SuperLog(ITBDebugUtils::kLogNormal, "This record set contains %ld traits:\n",
                  static_cast<long>(fTraits.Length()));
    for (const TBRecordTrait& trait : fTraits) trait.Trace();
}
