#include "AttributeStrand.h"

#include "base/IPMStream.h"
#include "base/StreamUtil.h"
#include "objectmodel/Boss.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "text/StoryEditListeners.h"
#include "text/TextIDs.h"

#include <algorithm>
#include <iterator>
#include <limits>
#include <memory>

// Takes back one change of the runs: the runs standing where fRuns stood before the change
// give way to them. The runs before them are as they were, and so are those after, whose
// count tells where the changed ones end. The runs given way are kept in turn, so taking
// the change back again makes it anew (a redo).
class AttributeStrand::Edit final : public JournalEdit {
public:
    Edit(const AttributeStrand& strand, int32 first, int32 end)
        : fFirst(static_cast<size_t>(first)),
          fRuns(strand.fRuns.Copy(static_cast<size_t>(first), static_cast<size_t>(end))),
          fCount(strand.fRuns.Size())
    {
    }
    // The runs that stood from `first` on, `count` runs in all, before the change.
    Edit(size_t first, std::vector<Run> runs, size_t count) : fFirst(first), fRuns(std::move(runs)), fCount(count) {}

    void Revert(IPMUnknown* implementation) override
    {
        auto* strand = static_cast<AttributeStrand*>(implementation);
        AttributeRunList& runs = strand->fRuns;
        const size_t count = runs.Size();
        std::vector<Run> replaced = runs.Take(fFirst, fFirst + fRuns.size() + count - fCount);
        runs.Insert(fFirst, std::move(fRuns));
        fRuns = std::move(replaced);
        fCount = count;
        StoryEditListeners::AttributesChanged(::GetDataBase(strand), ::GetUID(strand), 0, -1);
    }

private:
    size_t fFirst;
    std::vector<Run> fRuns;
    size_t fCount;
};

AttributeStrand::AttributeStrand(IPMUnknown* boss) : CPMUnknown<IAttributeStrand>(boss) {}

int32 AttributeStrand::GetLength() const
{
    return fRuns.Length();
}

int32 AttributeStrand::GetRunCount() const
{
    return static_cast<int32>(fRuns.Size());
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

const AttributeBossList* AttributeStrand::PeekLocalOverrides(int32 position, int32* runLength, int32* runStart) const
{
    int32 start = -1;
    const int32 index = FindRun(position, &start);
    if (runLength) *runLength = index >= 0 ? start + fRuns[index].fLength - position : 0;
    if (runStart) *runStart = start;
    return index >= 0 ? &fRuns[index].fAttributes : nullptr;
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
        IDataBase* db = ::GetDataBase(GetBoss());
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
    PreDirtyRuns(0, GetRunCount());
    fRuns.Clear();
    if (length > 0) fRuns.Insert(0, Run{length, {}});
    StoryEditListeners::AttributesChanged(::GetDataBase(GetBoss()), ::GetUID(GetBoss()), 0, -1);
}

void AttributeStrand::Inserted(int32 at, int32 count, bool takeFollowing)
{
    if (count <= 0) return;
    if (fRuns.Empty()) {
        PreDirtyRuns(0, 0);
        fRuns.Insert(0, Run{count, {}});
        return;
    }
    const int32 found = FindRun(at > 0 && !takeFollowing ? at - 1 : at);
    const int32 index = found >= 0 ? found : GetRunCount() - 1;
    PreDirtyRuns(index, index + 1);
    fRuns.SetLength(index, fRuns[index].fLength + count);
}

void AttributeStrand::Deleted(int32 at, int32 count)
{
    const int32 length = GetLength();
    if (at < 0 || count <= 0 || at >= length) return;
    count = std::min(count, length - at);
    const int32 end = at + count;
    int32 firstStart = 0;
    int32 lastStart = 0;
    const int32 firstRun = FindRun(at, &firstStart);
    const int32 lastRun = FindRun(end - 1, &lastStart);
    const int32 lastEnd = lastStart + fRuns[lastRun].fLength;
    const size_t before = fRuns.Size();
    if (firstRun == lastRun && firstStart < at && end < lastEnd) {
        // Inside one run: it only gets shorter.
        PreDirtyRuns(firstRun, firstRun + 1);
        fRuns.SetLength(firstRun, fRuns[firstRun].fLength - count);
        return;
    }
    // The runs left on either side of the range (-1, or the run count, for none), which
    // become neighbours and merge when their attributes are equal; those between them go.
    const int32 left = firstStart < at ? firstRun : firstRun - 1;
    const int32 right = end < lastEnd ? lastRun : lastRun + 1;
    const bool merge = left >= 0 && right < GetRunCount() &&
                       fRuns[left].fAttributes.IsEqual(fRuns[right].fAttributes, ::GetDataBase(GetBoss()));
    const int32 innerFirst = left + 1;
    const int32 innerEnd = right;
    // The edit holds the runs that change: those that go, taken as they are rather than
    // copied (a table's rows going take thousands of runs, each with its own attribute
    // lists), and copies of the cut runs and of a neighbour a merge lengthens or removes.
    const int32 from = merge ? left : firstRun;
    const int32 to = (merge ? right : lastRun) + 1;
    std::vector<Run> image = fRuns.Copy(static_cast<size_t>(from), static_cast<size_t>(innerFirst));
    std::vector<Run> after = fRuns.Copy(static_cast<size_t>(innerEnd), static_cast<size_t>(to));
    std::vector<Run> inner = fRuns.Take(static_cast<size_t>(innerFirst), static_cast<size_t>(innerEnd));
    if (image.empty() && after.empty()) {
        image = std::move(inner);
    } else {
        image.reserve(image.size() + inner.size() + after.size());
        std::move(inner.begin(), inner.end(), std::back_inserter(image));
        std::move(after.begin(), after.end(), std::back_inserter(image));
    }
    // Handed over once the inner runs are out: the edit holds the runs as they stood, and a
    // strand's changes are only ever taken back by its edits, never by an image of it.
    PreDirty(std::make_unique<Edit>(static_cast<size_t>(from), std::move(image), before));
    // What is left of the cut runs: the head of the first, the tail of the last, which now
    // follows it.
    if (firstStart < at) fRuns.SetLength(firstRun, at - firstStart);
    if (end < lastEnd) fRuns.SetLength(innerFirst, lastEnd - end);
    if (!merge) return;
    fRuns.SetLength(innerFirst - 1, fRuns[innerFirst - 1].fLength + fRuns[innerFirst].fLength);
    fRuns.Erase(innerFirst, innerFirst + 1);
}

void AttributeStrand::Apply(int32 start, int32 length, const AttributeBossList& list)
{
    if (list.CountBosses() == 0) return;
    int32 first = 0;
    int32 end = 0;
    if (!SplitRange(start, length, &first, &end)) return;
    for (int32 i = first; i < end; ++i) fRuns.Attributes(i).ApplyAttributes(&list);
    MergeEqualNeighbours(first, end);
    StoryEditListeners::AttributesChanged(::GetDataBase(GetBoss()), ::GetUID(GetBoss()), start, length);
}

void AttributeStrand::Set(int32 start, int32 length, const AttributeBossList& list)
{
    int32 first = 0;
    int32 end = 0;
    if (!SplitRange(start, length, &first, &end)) return;
    int32 covered = 0;
    for (int32 i = first; i < end; ++i) covered += fRuns[i].fLength;
    fRuns.Erase(first, end);
    fRuns.Insert(first, Run{covered, list});
    MergeEqualNeighbours(first, first + 1);
    StoryEditListeners::AttributesChanged(::GetDataBase(GetBoss()), ::GetUID(GetBoss()), start, length);
}

void AttributeStrand::Clear(int32 start, int32 length, const std::function<bool(const IPMUnknown*)>& remove)
{
    int32 first = 0;
    int32 end = 0;
    if (!SplitRange(start, length, &first, &end)) return;
    // Only the stretch where an override went is told as changed: clearing a character's
    // attribute from the paragraphs widened to take it in, one paragraph of a whole catalogue,
    // would otherwise have every composer measure that paragraph again.
    int32 changedFrom = -1;
    int32 changedTo = -1;
    int32 at = start;
    for (int32 i = first; i < end; ++i) {
        AttributeBossList& list = fRuns.Attributes(i);
        bool cleared = false;
        for (int32 n = list.CountBosses() - 1; n >= 0; --n) {
            InterfacePtr<IPMUnknown> attribute(list.QueryBossN(n, IID_IBOSS));
            if (!remove(attribute)) continue;
            list.ClearOverride(list.GetClassN(n));
            cleared = true;
        }
        if (cleared) {
            if (changedFrom < 0) changedFrom = at;
            changedTo = at + fRuns[i].fLength;
        }
        at += fRuns[i].fLength;
    }
    MergeEqualNeighbours(first, end);
    if (changedFrom >= 0)
        StoryEditListeners::AttributesChanged(::GetDataBase(GetBoss()), ::GetUID(GetBoss()), changedFrom,
                                              changedTo - changedFrom);
}

void AttributeStrand::AlignToParagraphs(const std::vector<int32>& paragraphStarts, int32 from, int32 to)
{
    const int32 length = GetLength();
    for (size_t i = 0; i < paragraphStarts.size(); ++i) {
        const int32 start = paragraphStarts[i];
        const int32 end = std::min(i + 1 < paragraphStarts.size() ? paragraphStarts[i + 1] : to, length);
        if (end <= from || start >= to || start >= end) continue;
        if (GetRunLength(start) >= end - start) continue;
        int32 runStart = -1;
        const int32 index = FindRun(start, &runStart);
        if (index < 0) continue;
        const AttributeBossList first = fRuns[index].fAttributes;
        Set(start, end - start, first);
    }
}

void AttributeStrand::ReadWrite(IPMStream* stream, ImplementationID)
{
    int32 count = GetRunCount();
    stream->XferInt32(count);
    if (!stream->IsReading()) {
        fRuns.ForEach([stream](Run& run) {
            int32 length = run.fLength;
            stream->XferInt32(length);
            run.fAttributes.ReadWrite(stream);
        });
        return;
    }
    // A run: its length and at least its attribute count.
    StreamUtil::CheckStoredCount(stream, count, 2 * StreamUtil::kInt32Bytes);
    std::vector<Run> runs(static_cast<size_t>(std::max(count, 0)));
    // The runs' lengths are the file's word too: a negative one, or runs longer together than
    // any story can be, are damage rather than lengths to add up.
    int64 total = 0;
    for (Run& run : runs) {
        stream->XferInt32(run.fLength);
        total += run.fLength;
        if (run.fLength < 0 || total > std::numeric_limits<int32>::max()) {
            stream->SetStreamState(IPMStream::kStreamStateFailure);
            throw StreamUtil::DamagedStream();
        }
        run.fAttributes.ReadWrite(stream);
    }
    fRuns.Assign(std::move(runs));
    StoryEditListeners::AttributesChanged(::GetDataBase(GetBoss()), ::GetUID(GetBoss()), 0, -1);
}

void AttributeStrand::PreDirtyRuns(int32 first, int32 end)
{
    PreDirty(std::make_unique<Edit>(*this, first, end));
}

void AttributeStrand::PreDirtyRange(int32 start, int32 length)
{
    // Splitting keeps the runs outside; merging reaches one run further on either side.
    const int32 first = FindRun(start);
    const int32 last = FindRun(start + length - 1);
    PreDirtyRuns(std::max(first - 1, 0), std::min(last + 2, GetRunCount()));
}

int32 AttributeStrand::FindRun(int32 position, int32* runStart) const
{
    return fRuns.Find(position, runStart);
}

int32 AttributeStrand::SplitAt(int32 position)
{
    int32 start = 0;
    const int32 index = FindRun(position, &start);
    if (index < 0) return GetRunCount();
    if (start == position) return index;
    Run tail{start + fRuns[index].fLength - position, fRuns[index].fAttributes};
    fRuns.SetLength(index, position - start);
    fRuns.Insert(index + 1, std::move(tail));
    return index + 1;
}

bool AttributeStrand::SplitRange(int32 start, int32 length, int32* first, int32* end)
{
    const int32 total = GetLength();
    if (start < 0 || length <= 0 || start >= total) return false;
    length = std::min(length, total - start);
    PreDirtyRange(start, length);
    *first = SplitAt(start);
    *end = start + length < total ? SplitAt(start + length) : GetRunCount();
    return true;
}

void AttributeStrand::MergeEqualNeighbours(int32 first, int32 end)
{
    // Only the runs a change touched and their neighbours can have become equal: the rest of
    // the strand was merged before.
    IDataBase* db = ::GetDataBase(GetBoss());
    size_t i = static_cast<size_t>(std::max(first, 1));
    size_t last = std::min(static_cast<size_t>(std::max(end, 0)), fRuns.Size() - (fRuns.Empty() ? 0 : 1));
    while (i <= last && i < fRuns.Size()) {
        if (fRuns[i - 1].fAttributes.IsEqual(fRuns[i].fAttributes, db)) {
            fRuns.SetLength(i - 1, fRuns[i - 1].fLength + fRuns[i].fLength);
            fRuns.Erase(i, i + 1);
            if (last > 0) --last;
            continue;
        }
        ++i;
    }
}

REGISTER_HOST_PERSISTENT_IMPLEMENTATION(AttributeStrand, kAttributeStrandImpl)
