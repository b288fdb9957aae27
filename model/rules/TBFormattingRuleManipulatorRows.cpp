// Row detection of the rule arranger: the visual rows of a set of frames.

#include "TBFormattingRuleManipulator.h"

#include <algorithm>
#include <vector>

void TBFormattingRuleManipulator::CalculateAllFramesRowPositions()
{
    const PMRect all = GetBoundsOfInternalItems();
    // A sweep over the records without a row, kept in order of their tops as a linked list:
    // a band can only meet records whose tops lie above its bottom, so each band looks at
    // those alone instead of at every frame of the rule.
    std::vector<int32> byTop;
    for (int32 i = 0; i < GetFrameCount(); ++i) {
        if (fFrames[i]->fRow == 0) byTop.push_back(i);
    }
    std::stable_sort(byTop.begin(), byTop.end(), [this](int32 a, int32 b) {
        return fFrames[a]->fBounds.Top().GetValue() < fFrames[b]->fBounds.Top().GetValue();
    });
    const int32 count = static_cast<int32>(byTop.size());
    std::vector<int32> next(count), previous(count);
    for (int32 k = 0; k < count; ++k) {
        next[k] = k + 1;
        previous[k] = k - 1;
    }
    int32 head = count > 0 ? 0 : -1;
    auto take = [&](int32 k) {
        if (previous[k] >= 0)
            next[previous[k]] = next[k];
        else
            head = next[k] < count ? next[k] : -1;
        if (next[k] < count) previous[next[k]] = previous[k];
    };
    std::vector<int32> placeInSweep(GetFrameCount(), -1);
    for (int32 k = 0; k < count; ++k) placeInSweep[byTop[k]] = k;

    int row = 1;
    for (int32 i = 0; i < GetFrameCount(); ++i) {
        FormattingRuleSplineItem* start = fFrames[i];
        if (start->fRow != 0) continue;
        const PMReal height = start->fBounds.Height();
        const PMReal top = start->fBounds.Top() + height / 4.0;
        const PMRect band(all.Left(), top, all.Right(), top + height / 2.0);
        // The same test as the host's Intersect, whose "top above the band's bottom" also
        // ends the sweep: the tops only grow from here.
        for (int32 k = head; k >= 0 && k < count;) {
            FormattingRuleSplineItem* frame = fFrames[byTop[k]];
            if (!(frame->fBounds.Top() < band.Bottom())) break;
            const int32 after = next[k];
            if (Intersects(frame->fBounds, band)) {
                frame->fRow = row;
                take(k);
            }
            k = after;
        }
        if (start->fRow == 0) {
            start->fRow = row;
            take(placeInSweep[i]);
        }
        ++row;
    }
}

void TBFormattingRuleManipulator::SetFramesRowOnInersect(const PMRect& band, int row)
{
    for (FormattingRuleSplineItem* frame : fFrames) {
        if (frame->fRow == 0 && Intersects(frame->fBounds, band)) frame->fRow = row;
    }
}

void TBFormattingRuleManipulator::GetNumberOfFramesPerRow(K2Vector<int>& counts) const
{
    int highest = 0;
    for (const FormattingRuleSplineItem* frame : fFrames) highest = std::max<int>(highest, frame->fRow);
    const size_t first = counts.size();
    counts.resize(first + static_cast<size_t>(highest), 0);
    for (const FormattingRuleSplineItem* frame : fFrames) {
        if (frame->fRow > 0) ++counts[first + static_cast<size_t>(frame->fRow - 1)];
    }
}
