#include "AttributeStrand.h"

#include "base/IPMStream.h"
#include "objectmodel/Boss.h"
#include "objectmodel/InterfaceFactory.h"

#include <algorithm>

AttributeStrand::AttributeStrand(IPMUnknown* boss) : CPMUnknown<IAttributeStrand>(boss) {}

int32 AttributeStrand::GetLength() const
{
    int32 length = 0;
    for (const Run& run : fRuns) length += run.fLength;
    return length;
}

int32 AttributeStrand::GetRunCount() const
{
    return static_cast<int32>(fRuns.size());
}

boost::shared_ptr<AttributeBossList> AttributeStrand::GetLocalOverrides(int32 position, int32* runLength,
                                                                       int32* runStart) const
{
    int32 start = -1;
    const int32 index = FindRun(position, &start);
    if (runLength) *runLength = index >= 0 ? start + fRuns[index].fLength - position : 0;
    if (runStart) *runStart = start;
    if (index < 0 || fRuns[index].fAttributes.CountBosses() == 0) return {};
    // A copy: callers may change it, and must not change the strand behind its back.
    return boost::shared_ptr<AttributeBossList>(fRuns[index].fAttributes.Duplicate());
}

int32 AttributeStrand::GetRunLength(int32 position) const
{
    int32 start = -1;
    const int32 index = FindRun(position, &start);
    return index >= 0 ? start + fRuns[index].fLength - position : 0;
}

int32 AttributeStrand::GetRunStart(int32 position) const
{
    int32 start = -1;
    FindRun(position, &start);
    return start;
}

IPMUnknown* AttributeStrand::QueryAttributeByClass(int32 start, int32 length, ClassID cls, PMIID iid,
                                                   bool16* sameOverRange) const
{
    int32 runStart = -1;
    int32 index = FindRun(start, &runStart);
    if (sameOverRange) *sameOverRange = kTrue;
    if (index < 0) return nullptr;
    InterfacePtr<IPMUnknown> first(fRuns[index].fAttributes.QueryByClassID(cls, IID_IBOSS));
    if (sameOverRange) {
        IDataBase* db = ::GetDataBase(this);
        const int32 end = std::min(start + std::max(length, 1), GetLength());
        for (int32 pos = runStart + fRuns[index].fLength; pos < end; pos += fRuns[index].fLength) {
            ++index;
            InterfacePtr<IPMUnknown> next(fRuns[index].fAttributes.QueryByClassID(cls, IID_IBOSS));
            if (!AttributeBossList::AttributesEqual(first, next, db)) {
                *sameOverRange = kFalse;
                break;
            }
        }
    }
    return first ? first->QueryInterface(iid) : nullptr;
}

void AttributeStrand::Reset(int32 length)
{
    PreDirty();
    fRuns.clear();
    if (length > 0) fRuns.push_back(Run{length, {}});
}

void AttributeStrand::Inserted(int32 at, int32 count)
{
    if (count <= 0) return;
    PreDirty();
    if (fRuns.empty()) {
        fRuns.push_back(Run{count, {}});
        return;
    }
    const int32 index = at > 0 ? FindRun(at - 1) : 0;
    fRuns[index >= 0 ? index : fRuns.size() - 1].fLength += count;
}

void AttributeStrand::Deleted(int32 at, int32 count)
{
    const int32 length = GetLength();
    if (at < 0 || count <= 0 || at >= length) return;
    count = std::min(count, length - at);
    PreDirty();
    const int32 first = SplitAt(at);
    const int32 end = at + count < length ? SplitAt(at + count) : static_cast<int32>(fRuns.size());
    fRuns.erase(fRuns.begin() + first, fRuns.begin() + end);
    MergeEqualNeighbours();
}

void AttributeStrand::Apply(int32 start, int32 length, const AttributeBossList& list)
{
    const int32 total = GetLength();
    if (start < 0 || length <= 0 || start >= total || list.CountBosses() == 0) return;
    length = std::min(length, total - start);
    PreDirty();
    const int32 first = SplitAt(start);
    const int32 end = start + length < total ? SplitAt(start + length) : static_cast<int32>(fRuns.size());
    for (int32 i = first; i < end; ++i) fRuns[i].fAttributes.ApplyAttributes(&list);
    MergeEqualNeighbours();
}

void AttributeStrand::ReadWrite(IPMStream* stream, ImplementationID)
{
    int32 count = GetRunCount();
    stream->XferInt32(count);
    if (stream->IsReading()) fRuns.assign(static_cast<size_t>(std::max(count, 0)), Run{});
    for (Run& run : fRuns) {
        stream->XferInt32(run.fLength);
        run.fAttributes.ReadWrite(stream);
    }
}

int32 AttributeStrand::FindRun(int32 position, int32* runStart) const
{
    if (runStart) *runStart = -1;
    if (position < 0) return -1;
    int32 start = 0;
    for (size_t i = 0; i < fRuns.size(); ++i) {
        if (position < start + fRuns[i].fLength) {
            if (runStart) *runStart = start;
            return static_cast<int32>(i);
        }
        start += fRuns[i].fLength;
    }
    return -1;
}

int32 AttributeStrand::SplitAt(int32 position)
{
    int32 start = 0;
    const int32 index = FindRun(position, &start);
    if (index < 0) return static_cast<int32>(fRuns.size());
    if (start == position) return index;
    Run tail{start + fRuns[index].fLength - position, fRuns[index].fAttributes};
    fRuns[index].fLength = position - start;
    fRuns.insert(fRuns.begin() + index + 1, std::move(tail));
    return index + 1;
}

void AttributeStrand::MergeEqualNeighbours()
{
    IDataBase* db = ::GetDataBase(this);
    for (size_t i = 1; i < fRuns.size();) {
        if (fRuns[i - 1].fAttributes.IsEqual(fRuns[i].fAttributes, db)) {
            fRuns[i - 1].fLength += fRuns[i].fLength;
            fRuns.erase(fRuns.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        ++i;
    }
}

REGISTER_HOST_PERSISTENT_IMPLEMENTATION(AttributeStrand, kAttributeStrandImpl)
