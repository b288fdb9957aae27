// Which frame and column of a story's thread shows a text index: the primary thread is
// measured with the stand-in's metric (text/StoryMeasure.h) and composed into the columns
// of the thread's frames in order (compose/LineComposer.h). The answer is worked out from the text and the frames, and
// kept until any object changes (DataBaseChanges::Count), so it is right after every edit, resize and undo, and a run of
// questions with nothing changed between them (the parents of all the inlines of a story) composes the story once.

#include "layout/IFrameList.h"
#include "layout/IFrameListCompanion.h"
#include "layout/IHierarchy.h"
#include "layout/ITextFrameColumn.h"

#include "text/ITextFrameVerticalJustification.h"
#include "text/ITextModel.h"
#include "text/StoryMeasure.h"

#include "layout/TransformUtils.h"

#include "compose/LineComposer.h"

#include "database/IDataBase.h"
#include "objectmodel/Boss.h"
#include "objectmodel/CPMUnknown.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// One column of one frame of the thread.
struct ColumnSlot {
    int32 fFrame = -1;
    UID fColumn;
    PMRect fBounds;  // in the frame's inner space
};

struct Layout {
    std::vector<ColumnSlot> fSlots;
    LineComposer::Result fComposed;
    std::vector<LineComposer::Unit> fUnits;  // the primary thread, measured
};

class FrameListCompanion : public CPMUnknown<IFrameListCompanion> {
public:
    explicit FrameListCompanion(IPMUnknown* boss) : CPMUnknown<IFrameListCompanion>(boss) {}

    int32 GetFrameIndex(int32 at) const override
    {
        const std::shared_ptr<const Layout> kept = Compose();
        const Layout& layout = *kept;
        const int32 slot = Find(layout, at);
        return slot >= 0 ? layout.fSlots[slot].fFrame : -1;
    }

    UID GetColumnUID(int32 at) const override
    {
        const std::shared_ptr<const Layout> kept = Compose();
        const Layout& layout = *kept;
        const int32 slot = Find(layout, at);
        return slot >= 0 ? layout.fSlots[slot].fColumn : kInvalidUID;
    }

    void GetFrameTextRange(int32 frameIndex, int32* start, int32* span) const override
    {
        const FrameTextRange range = RangeOfFrame(*Compose(), frameIndex);
        if (start) *start = range.fStart;
        if (span) *span = range.fSpan;
    }

    K2Vector<FrameTextRange> GetFrameTextRanges() const override
    {
        const std::shared_ptr<const Layout> kept = Compose();
        const Layout& layout = *kept;
        K2Vector<FrameTextRange> ranges;
        const int32 frames = layout.fSlots.empty() ? 0 : layout.fSlots.back().fFrame + 1;
        for (int32 f = 0; f < frames; ++f) ranges.push_back(RangeOfFrame(layout, f));
        return ranges;
    }

    void GetColumnTextRange(UID column, int32* start, int32* span) const override
    {
        const std::shared_ptr<const Layout> kept = Compose();
        const Layout& layout = *kept;
        int32 first = -1, count = 0;
        for (size_t s = 0; s < layout.fSlots.size(); ++s) {
            if (!column.IsValid() || layout.fSlots[s].fColumn != column) continue;
            first = layout.fComposed.fColumnStart[s];
            count = layout.fComposed.fColumnSpan[s];
        }
        if (start) *start = first;
        if (span) *span = count;
    }

    int32 GetCharBounds(int32 start, int32 length, K2Vector<PMRect>* boxes) const override
    {
        const std::shared_ptr<const Layout> kept = Compose();
        const Layout& layout = *kept;
        const LineComposer::Result& composed = layout.fComposed;
        const int32 end = std::min(start + std::max(length, 0), composed.fOversetFrom);
        if (start < 0 || start >= end || !boxes) return 0;
        std::vector<PMMatrix> toPasteboard = FrameMatrices(layout);
        const std::vector<LineComposer::Unit>& units = layout.fUnits;
        int32 appended = 0;
        // The first line reaching past `start`: lines are in text order.
        auto line = std::upper_bound(composed.fLines.begin(), composed.fLines.end(), start,
                                     [](int32 at, const LineComposer::Line& l) { return at < l.fStart + l.fSpan; });
        for (; line != composed.fLines.end() && line->fStart < end; ++line) {
            const ColumnSlot& slot = layout.fSlots[static_cast<size_t>(line->fColumn)];
            double x = ToDouble(slot.fBounds.Left());
            const double top = ToDouble(slot.fBounds.Top()) + line->fTop;
            for (int32 at = line->fStart; at < line->fStart + line->fSpan && at < end; ++at) {
                const double width = units[static_cast<size_t>(at)].fWidth;
                if (at >= start) {
                    const PMRect box(x, top, x + width, top + line->fHeight);
                    boxes->push_back(toPasteboard[static_cast<size_t>(slot.fFrame)].Transform(box));
                    ++appended;
                }
                x += width;
            }
        }
        return appended;
    }

    K2Vector<ComposedLine> GetComposedLines(int32 frameIndex) const override
    {
        const std::shared_ptr<const Layout> kept = Compose();
        const Layout& layout = *kept;
        const std::vector<PMMatrix> toPasteboard = FrameMatrices(layout);
        K2Vector<ComposedLine> lines;
        for (const LineComposer::Line& line : layout.fComposed.fLines) {
            const ColumnSlot& slot = layout.fSlots[static_cast<size_t>(line.fColumn)];
            if (frameIndex >= 0 && slot.fFrame != frameIndex) continue;
            const double top = ToDouble(slot.fBounds.Top()) + line.fTop;
            const PMRect inner(slot.fBounds.Left(), top, slot.fBounds.Right(), top + line.fHeight);
            const size_t frame = static_cast<size_t>(slot.fFrame);
            lines.push_back(ComposedLine{line.fStart, line.fSpan, slot.fFrame, slot.fColumn,
                                         frame < toPasteboard.size() ? toPasteboard[frame].Transform(inner) : inner,
                                         inner});
        }
        return lines;
    }

    K2Vector<ComposedRow> GetComposedRows(int32 at) const override
    {
        const std::shared_ptr<const Layout> kept = Compose();
        const Layout& layout = *kept;
        const std::vector<LineComposer::Unit>& units = layout.fUnits;
        K2Vector<ComposedRow> rows;
        for (const LineComposer::Row& row : layout.fComposed.fRows) {
            if (row.fUnit != at) continue;
            const ColumnSlot& slot = layout.fSlots[static_cast<size_t>(row.fColumn)];
            const double left = ToDouble(slot.fBounds.Left());
            const double top = ToDouble(slot.fBounds.Top()) + row.fTop;
            rows.push_back(ComposedRow{row.fRow, slot.fFrame, slot.fColumn,
                                       PMRect(left, top, left + units[static_cast<size_t>(at)].fWidth,
                                              top + row.fHeight)});
        }
        return rows;
    }

private:
    // Per frame of the list, its spline's inner space to the pasteboard.
    std::vector<PMMatrix> FrameMatrices(const Layout& layout) const
    {
        std::vector<PMMatrix> matrices;
        IDataBase* db = ::GetDataBase(this);
        InterfacePtr<IFrameList> frames(this, IID_IFRAMELIST);
        for (int32 f = 0; frames && f < frames->GetFrameCount(); ++f) {
            InterfacePtr<IHierarchy> frame(db, frames->GetNthFrameUID(f), IID_IHIERARCHY);
            InterfacePtr<IHierarchy> spline(frame ? frame->QueryParent() : nullptr);
            matrices.push_back(spline ? InnerToPasteboardMatrix(spline) : PMMatrix());
        }
        return matrices;
    }

    // A frame's columns are listed together and in order: its text runs from the first.
    static FrameTextRange RangeOfFrame(const Layout& layout, int32 frameIndex)
    {
        FrameTextRange range;
        for (size_t s = 0; s < layout.fSlots.size(); ++s) {
            if (layout.fSlots[s].fFrame != frameIndex) continue;
            if (range.fStart < 0) range.fStart = layout.fComposed.fColumnStart[s];
            range.fSpan += layout.fComposed.fColumnSpan[s];
        }
        return range;
    }

    static int32 Find(const Layout& layout, int32 at)
    {
        const LineComposer::Result& composed = layout.fComposed;
        if (at < 0 || at >= composed.fOversetFrom) return -1;
        for (size_t s = 0; s < layout.fSlots.size(); ++s) {
            const int32 start = composed.fColumnStart[s];
            if (composed.fColumnSpan[s] > 0 && at >= start && at < start + composed.fColumnSpan[s])
                return static_cast<int32>(s);
        }
        return -1;
    }

    // The layout kept, or composed anew when anything changed since. Shared, so that an
    // answer being worked out keeps its layout whatever it asks meanwhile.
    std::shared_ptr<const Layout> Compose() const
    {
        const uint64 count = DataBaseChanges::Count();
        if (fKept && fKeptAt == count) return fKept;
        auto layout = std::make_shared<Layout>(ComposeAnew());
        fKept = layout;
        fKeptAt = count;
        return layout;
    }

    // The columns of the thread's frames in order (a frame without columns is one column
    // of no size).
    Layout ComposeAnew() const
    {
        Layout layout;
        std::vector<LineComposer::Column> columns;
        IDataBase* db = ::GetDataBase(this);
        InterfacePtr<IFrameList> frames(this, IID_IFRAMELIST);
        for (int32 f = 0; frames && f < frames->GetFrameCount(); ++f) {
            const UID frame = frames->GetNthFrameUID(f);
            InterfacePtr<IHierarchy> hierarchy(db, frame, IID_IHIERARCHY);
            const int32 count = hierarchy ? hierarchy->GetChildCount() : 0;
            if (count == 0) {
                layout.fSlots.push_back(ColumnSlot{f, frame, PMRect()});
                columns.push_back(LineComposer::Column{f, 0.0, 0.0});
            }
            for (int32 c = 0; c < count; ++c) {
                const UID column = hierarchy->GetChildUID(c);
                InterfacePtr<ITextFrameColumn> bounds(db, column, IID_ITEXTFRAMECOLUMN);
                const PMRect box = bounds ? bounds->GetColumnBounds() : PMRect();
                layout.fSlots.push_back(ColumnSlot{f, column, box});
                columns.push_back(LineComposer::Column{f, ToDouble(box.Width()), ToDouble(box.Height())});
            }
        }
        InterfacePtr<ITextModel> story(this, IID_ITEXTMODEL);
        if (!story || columns.empty()) {
            layout.fComposed = LineComposer::Compose({}, columns);
            return layout;
        }
        layout.fUnits = MeasureStoryRange(story, 0, story->GetPrimaryStoryThreadSpan());
        layout.fComposed = LineComposer::Compose(layout.fUnits, columns);
        Justify(layout, columns);
        return layout;
    }

    // Moves each column's lines and rows down as its frame's vertical justification says.
    void Justify(Layout& layout, const std::vector<LineComposer::Column>& columns) const
    {
        IDataBase* db = ::GetDataBase(this);
        InterfacePtr<IFrameList> frames(this, IID_IFRAMELIST);
        std::vector<Text::VerticalJustification> byFrame;
        bool any = false;
        for (int32 f = 0; frames && f < frames->GetFrameCount(); ++f) {
            InterfacePtr<ITextFrameVerticalJustification> justification(db, frames->GetNthFrameUID(f),
                                                                        IID_ITEXTFRAMEVERTICALJUSTIFICATION);
            byFrame.push_back(justification ? justification->GetVerticalJustification() : Text::kVJTop);
            any = any || byFrame.back() != Text::kVJTop;
        }
        if (!any) return;
        LineComposer::Result& composed = layout.fComposed;
        for (size_t s = 0; s < layout.fSlots.size(); ++s) {
            const size_t frame = static_cast<size_t>(layout.fSlots[s].fFrame);
            const Text::VerticalJustification justification = frame < byFrame.size() ? byFrame[frame] : Text::kVJTop;
            if (justification == Text::kVJTop) continue;
            const int32 column = static_cast<int32>(s);
            double depth = 0.0;
            int32 lines = 0;
            bool rows = false;
            for (const LineComposer::Line& line : composed.fLines) {
                if (line.fColumn != column) continue;
                depth = std::max(depth, line.fTop + line.fHeight);
                ++lines;
            }
            for (const LineComposer::Row& row : composed.fRows) {
                if (row.fColumn != column) continue;
                depth = std::max(depth, row.fTop + row.fHeight);
                rows = true;
            }
            const double room = columns[s].fHeight - depth;
            if (room <= 0.0 || lines == 0) continue;
            if (justification == Text::kVJJustify) {
                if (rows || lines < 2) continue;
                const double gap = room / (lines - 1);
                int32 n = 0;
                for (LineComposer::Line& line : composed.fLines)
                    if (line.fColumn == column) line.fTop += gap * n++;
                continue;
            }
            const double shift = justification == Text::kVJCenter ? room / 2.0 : room;
            for (LineComposer::Line& line : composed.fLines)
                if (line.fColumn == column) line.fTop += shift;
            for (LineComposer::Row& row : composed.fRows)
                if (row.fColumn == column) row.fTop += shift;
        }
    }

    mutable std::shared_ptr<const Layout> fKept;
    mutable uint64 fKeptAt = 0;
};

}  // namespace

REGISTER_HOST_IMPLEMENTATION(FrameListCompanion, kFrameListCompanionImpl)
