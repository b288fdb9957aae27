#include "AttributeRunList.h"

#include <algorithm>
#include <iterator>

const AttributeRunList::Run& AttributeRunList::operator[](size_t index) const
{
    const auto [block, offset] = Locate(index);
    return fBlocks[block].fRuns[offset];
}

AttributeBossList& AttributeRunList::Attributes(size_t index)
{
    const auto [block, offset] = Locate(index);
    return fBlocks[block].fRuns[offset].fAttributes;
}

void AttributeRunList::SetLength(size_t index, int32 length)
{
    const auto [block, offset] = Locate(index);
    Run& run = fBlocks[block].fRuns[offset];
    ForgetFound();
    const int32 delta = length - run.fLength;
    run.fLength = length;
    fBlocks[block].fLength += delta;
    fLength += delta;
    Moved(block + 1);
}

int32 AttributeRunList::Find(int32 position, int32* runStart) const
{
    if (runStart) *runStart = -1;
    if (position < 0 || position >= fLength) return -1;
    int32 found = -1;
    if (FindNearFound(position, &found, runStart)) return found;
    ValidateToPosition(position);
    // The last block starting at or before the position holds it (blocks are never empty).
    const auto after = std::upper_bound(fStarts.begin(), fStarts.begin() + static_cast<std::ptrdiff_t>(fValid), position);
    const size_t block = static_cast<size_t>(after - fStarts.begin()) - 1;
    int32 start = fStarts[block];
    const std::vector<Run>& runs = fBlocks[block].fRuns;
    for (size_t i = 0; i < runs.size(); ++i) {
        if (position < start + runs[i].fLength) {
            if (runStart) *runStart = start;
            fFound = Found{block, i, start};
            return static_cast<int32>(fFirsts[block] + i);
        }
        start += runs[i].fLength;
    }
    return -1;
}

bool AttributeRunList::FindNearFound(int32 position, int32* index, int32* runStart) const
{
    const size_t block = fFound.fBlock;
    if (block >= fValid || block >= fBlocks.size()) return false;
    const int32 blockStart = fStarts[block];
    const std::vector<Run>& runs = fBlocks[block].fRuns;
    if (position < blockStart || position >= blockStart + fBlocks[block].fLength) return false;
    size_t offset = fFound.fOffset;
    int32 start = fFound.fStart;
    // The position lies in the block, so the walk ends inside it.
    while (position < start) start -= runs[--offset].fLength;
    while (position >= start + runs[offset].fLength) start += runs[offset++].fLength;
    fFound = Found{block, offset, start};
    *index = static_cast<int32>(fFirsts[block] + offset);
    if (runStart) *runStart = start;
    return true;
}

void AttributeRunList::Insert(size_t at, Run run)
{
    std::vector<Run> runs;
    runs.push_back(std::move(run));
    Insert(at, std::move(runs));
}

void AttributeRunList::Insert(size_t at, std::vector<Run> runs)
{
    if (runs.empty()) return;
    size_t block = 0;
    size_t offset = 0;
    if (fBlocks.empty()) {
        fBlocks.emplace_back();
    } else if (at >= fSize) {
        block = fBlocks.size() - 1;
        offset = fBlocks[block].fRuns.size();
    } else {
        std::tie(block, offset) = Locate(at);
    }
    const int32 length = SumLengths(runs);
    std::vector<Run>& target = fBlocks[block].fRuns;
    target.insert(target.begin() + static_cast<std::ptrdiff_t>(offset), std::make_move_iterator(runs.begin()),
                  std::make_move_iterator(runs.end()));
    fBlocks[block].fLength += length;
    fSize += runs.size();
    fLength += length;
    Moved(block + 1);
    Split(block);
}

void AttributeRunList::Erase(size_t first, size_t end)
{
    end = std::min(end, fSize);
    if (first >= end) return;
    auto [block, offset] = Locate(first);
    const size_t touched = block;
    size_t count = end - first;
    Moved(block);
    while (count > 0) {
        Block& current = fBlocks[block];
        const size_t taken = std::min(count, current.fRuns.size() - offset);
        const auto from = current.fRuns.begin() + static_cast<std::ptrdiff_t>(offset);
        int32 length = 0;
        for (auto run = from; run != from + static_cast<std::ptrdiff_t>(taken); ++run) length += run->fLength;
        current.fRuns.erase(from, from + static_cast<std::ptrdiff_t>(taken));
        current.fLength -= length;
        fLength -= length;
        fSize -= taken;
        count -= taken;
        if (current.fRuns.empty())
            fBlocks.erase(fBlocks.begin() + static_cast<std::ptrdiff_t>(block));
        else
            ++block;
        offset = 0;
    }
    // Only the block where the removal began and the one after it can have been left short.
    if (touched < fBlocks.size()) JoinSmall(touched);
    if (touched + 1 < fBlocks.size()) JoinSmall(touched + 1);
}

std::vector<AttributeRunList::Run> AttributeRunList::Copy(size_t first, size_t end) const
{
    std::vector<Run> copy;
    copy.reserve(CountIn(first, end));
    VisitRange(*this, first, end, [&copy](const Run& run) { copy.push_back(run); });
    return copy;
}

std::vector<AttributeRunList::Run> AttributeRunList::Take(size_t first, size_t end)
{
    std::vector<Run> taken;
    taken.reserve(CountIn(first, end));
    // Moved-from runs keep their lengths, which Erase takes off the totals.
    VisitRange(*this, first, end, [&taken](Run& run) { taken.push_back(std::move(run)); });
    Erase(first, end);
    return taken;
}

void AttributeRunList::Assign(std::vector<Run> runs)
{
    Clear();
    Insert(0, std::move(runs));
}

void AttributeRunList::Clear()
{
    fBlocks.clear();
    fSize = 0;
    fLength = 0;
    Moved(0);
}

std::pair<size_t, size_t> AttributeRunList::Locate(size_t index) const
{
    ValidateToIndex(index);
    const auto after = std::upper_bound(fFirsts.begin(), fFirsts.begin() + static_cast<std::ptrdiff_t>(fValid), index);
    const size_t block = static_cast<size_t>(after - fFirsts.begin()) - 1;
    return {block, index - fFirsts[block]};
}

void AttributeRunList::ValidateNext() const
{
    if (fFirsts.size() != fBlocks.size()) {
        fFirsts.resize(fBlocks.size());
        fStarts.resize(fBlocks.size());
    }
    if (fValid == 0) {
        fFirsts[0] = 0;
        fStarts[0] = 0;
    } else {
        const Block& before = fBlocks[fValid - 1];
        fFirsts[fValid] = fFirsts[fValid - 1] + before.fRuns.size();
        fStarts[fValid] = fStarts[fValid - 1] + before.fLength;
    }
    ++fValid;
}

void AttributeRunList::ValidateToIndex(size_t index) const
{
    fValid = std::min(fValid, fBlocks.size());
    while (fValid < fBlocks.size() &&
           (fValid == 0 || fFirsts[fValid - 1] + fBlocks[fValid - 1].fRuns.size() <= index))
        ValidateNext();
}

void AttributeRunList::ValidateToPosition(int32 position) const
{
    fValid = std::min(fValid, fBlocks.size());
    while (fValid < fBlocks.size() && (fValid == 0 || fStarts[fValid - 1] + fBlocks[fValid - 1].fLength <= position))
        ValidateNext();
}

void AttributeRunList::Moved(size_t block) const
{
    fValid = std::min(fValid, block);
    ForgetFound();
}

void AttributeRunList::Split(size_t block)
{
    std::vector<Run>& runs = fBlocks[block].fRuns;
    if (runs.size() <= kMaxRuns) return;
    const size_t pieces = (runs.size() + kMaxRuns / 2 - 1) / (kMaxRuns / 2);
    const size_t each = runs.size() / pieces;
    std::vector<Block> cut(pieces - 1);
    // The first piece stays in the block; the others take the runs after it in turn.
    size_t from = each;
    for (size_t i = 0; i < cut.size(); ++i) {
        const size_t to = i + 1 == cut.size() ? runs.size() : from + each;
        cut[i].fRuns.assign(std::make_move_iterator(runs.begin() + static_cast<std::ptrdiff_t>(from)),
                            std::make_move_iterator(runs.begin() + static_cast<std::ptrdiff_t>(to)));
        cut[i].fLength = SumLengths(cut[i].fRuns);
        from = to;
    }
    runs.erase(runs.begin() + static_cast<std::ptrdiff_t>(each), runs.end());
    fBlocks[block].fLength = SumLengths(runs);
    fBlocks.insert(fBlocks.begin() + static_cast<std::ptrdiff_t>(block + 1), std::make_move_iterator(cut.begin()),
                   std::make_move_iterator(cut.end()));
    Moved(block + 1);
}

void AttributeRunList::JoinSmall(size_t block)
{
    const size_t size = fBlocks[block].fRuns.size();
    if (size >= kMinRuns) return;
    size_t into = block;
    if (block + 1 < fBlocks.size() && size + fBlocks[block + 1].fRuns.size() <= kMaxRuns)
        ++block;  // the next block joins this one
    else if (block > 0 && fBlocks[block - 1].fRuns.size() + size <= kMaxRuns)
        into = block - 1;
    else
        return;
    Block& target = fBlocks[into];
    Block& joined = fBlocks[block];
    target.fRuns.insert(target.fRuns.end(), std::make_move_iterator(joined.fRuns.begin()),
                        std::make_move_iterator(joined.fRuns.end()));
    target.fLength += joined.fLength;
    fBlocks.erase(fBlocks.begin() + static_cast<std::ptrdiff_t>(block));
    Moved(into + 1);
}

int32 AttributeRunList::SumLengths(const std::vector<Run>& runs)
{
    int32 length = 0;
    for (const Run& run : runs) length += run.fLength;
    return length;
}
