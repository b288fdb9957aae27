// Which frame and column of a story's thread shows a text index: the primary thread is
// measured with the stand-in's metric (text/StoryMeasure.h) and composed into the columns
// of the thread's frames in order (compose/LineComposer.h). The answer is worked out from the text and the frames, and
// kept until any object changes (DataBaseChanges::Count), so it is right after every edit, resize and undo, and a run of
// questions with nothing changed between them (the parents of all the inlines of a story) composes the story once.
// After a change the story is measured and composed again from where it changed (StoryDamage, the objects changed
// since), as long as every change is placed in its text; anything else composes it anew.

#include "layout/IFrameList.h"
#include "layout/IFrameListCompanion.h"
#include "layout/IHierarchy.h"
#include "layout/ITextFrameColumn.h"

#include "StoryDamage.h"

#include "text/FormattingAttrIDs.h"
#include "text/IAttributeStrand.h"
#include "text/IOwnedItem.h"
#include "text/ITextFrameVerticalJustification.h"
#include "text/ITextModel.h"
#include "text/ITextAttrInt16.h"
#include "text/StoryMeasure.h"
#include "text/StyleUtils.h"
#include "text/TextIDs.h"

#include "layout/TransformUtils.h"

#include "compose/LineComposer.h"
#include "compose/UnitBuffer.h"

#include "base/UnicodeUtils.h"
#include "database/IDataBase.h"
#include "objectmodel/Boss.h"
#include "objectmodel/CPMUnknown.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"

#include <unicode/uchar.h>

#include <algorithm>
#include <climits>
#include <map>
#include <memory>
#include <optional>
#include <unordered_set>
#include <vector>

namespace {

// One column of one frame of the thread.
struct ColumnSlot {
    int32 fFrame = -1;
    UID fColumn;
    PMRect fBounds;  // in the frame's inner space
};

bool SameSlots(const std::vector<ColumnSlot>& a, const std::vector<ColumnSlot>& b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const ColumnSlot& x, const ColumnSlot& y) {
        return x.fFrame == y.fFrame && x.fColumn == y.fColumn && x.fBounds == y.fBounds;
    });
}

// Which paragraphs of a story go right to left, as the drawing resolves them: by the first
// strong letter outside an isolate (left to right without one); a forced line break stays
// inside its paragraph. Each paragraph is read once, when a line of it is first asked about.
class ParagraphDirections {
public:
    bool IsRightToLeft(const ITextModel* story, int32 at)
    {
        auto known = fParagraphs.upper_bound(at);
        if (known != fParagraphs.begin() && at < std::prev(known)->second.fEnd)
            return std::prev(known)->second.fRightToLeft;
        const int32 length = story->GetPrimaryStoryThreadSpan();
        if (at < 0 || at >= length) return false;
        // Back to the paragraph's start: past the end of the one before, where that is known.
        const int32 floor = known == fParagraphs.begin() ? 0 : std::prev(known)->second.fEnd;
        int32 start = at;
        while (start > floor) {
            const int32 from = std::max(floor, start - kChunk);
            const std::u16string units = story->GetText(from, start - from).Units();
            size_t i = units.size();
            while (i > 0 && !EndsParagraph(units[i - 1])) --i;
            if (i > 0) {
                start = from + static_cast<int32>(i);
                break;
            }
            start = from;
        }
        Paragraph paragraph{length, false};
        bool strongSeen = false;
        int32 isolates = 0;
        for (int32 from = start; from < length; from += kChunk) {
            const std::u16string units = story->GetText(from, std::min(kChunk, length - from)).Units();
            size_t i = 0;
            for (; i < units.size(); ++i) {
                if (EndsParagraph(units[i])) break;
                if (strongSeen) continue;
                size_t count = 1;
                const auto c = static_cast<UChar32>(UnicodeUtils::CodePointAt(units, i, &count));
                const UCharDirection direction = u_charDirection(c);
                if (direction == U_LEFT_TO_RIGHT_ISOLATE || direction == U_RIGHT_TO_LEFT_ISOLATE ||
                    direction == U_FIRST_STRONG_ISOLATE)
                    ++isolates;
                else if (direction == U_POP_DIRECTIONAL_ISOLATE && isolates > 0)
                    --isolates;
                else if (isolates == 0 && (direction == U_LEFT_TO_RIGHT || direction == U_RIGHT_TO_LEFT ||
                                           direction == U_RIGHT_TO_LEFT_ARABIC)) {
                    strongSeen = true;
                    paragraph.fRightToLeft = direction != U_LEFT_TO_RIGHT;
                }
            }
            if (i < units.size()) {
                paragraph.fEnd = from + static_cast<int32>(i) + 1;
                break;
            }
        }
        fParagraphs[start] = paragraph;
        return paragraph.fRightToLeft;
    }

    void Forget() { fParagraphs.clear(); }

private:
    static constexpr int32 kChunk = 512;

    // The separators that end a paragraph for the bidirectional algorithm, but the line feed,
    // which is a forced line break inside one.
    static bool EndsParagraph(char16_t unit) { return unit != u'\n' && u_charDirection(unit) == U_BLOCK_SEPARATOR; }

    struct Paragraph {
        int32 fEnd = 0;  // past its separator
        bool fRightToLeft = false;
    };
    std::map<int32, Paragraph> fParagraphs;  // by where each starts
};

struct Layout {
    std::vector<ColumnSlot> fSlots;
    std::vector<LineComposer::Column> fColumns;
    LineComposer::Result fComposed;
    UnitBuffer fUnits;                       // the primary thread, measured
    bool fJustified = false;                 // lines moved down by a frame's vertical justification
    bool fTables = false;                    // a table may be anchored in the primary thread
    // What the columns were worked out from: the frames, their columns and splines, and the
    // frame lists' change count then.
    std::unordered_set<UID> fFrameObjects;
    std::vector<UID> fFrames;  // the thread's, in order
    uint64 fFrameListChanges = 0;
    // Filled as lines are placed across the columns; the text it was read from is this layout's.
    mutable ParagraphDirections fDirections;
};

// Whether `longer` holds the columns of `shorter` and then those of frames after its last.
bool Extends(const Layout& longer, const Layout& shorter)
{
    const std::vector<ColumnSlot>& slots = shorter.fSlots;
    if (slots.empty() || longer.fSlots.size() <= slots.size() ||
        !SameSlots({longer.fSlots.begin(), longer.fSlots.begin() + static_cast<std::ptrdiff_t>(slots.size())}, slots) ||
        !std::equal(shorter.fColumns.begin(), shorter.fColumns.end(), longer.fColumns.begin()))
        return false;
    return longer.fColumns[shorter.fColumns.size()].fFrame > shorter.fColumns.back().fFrame;
}

class FrameListCompanion : public CPMUnknown<IFrameListCompanion> {
public:
    explicit FrameListCompanion(IPMUnknown* boss) : CPMUnknown<IFrameListCompanion>(boss) {}

    int32 GetFrameIndex(int32 at) const override
    {
        const std::shared_ptr<const Layout> kept = Compose(at);
        const Layout& layout = *kept;
        const int32 slot = Find(layout, at);
        return slot >= 0 ? layout.fSlots[slot].fFrame : -1;
    }

    UID GetColumnUID(int32 at) const override
    {
        const std::shared_ptr<const Layout> kept = Compose(at);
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

    // How far a line of its paragraph's alignment starts from the column's left edge: centred
    // and right-aligned lines take the room their text leaves, spaces hanging at their end, and
    // so do the lines of a right-to-left paragraph set at its start.
    static double AlignmentShift(const ITextModel* story, const Layout& layout, const LineComposer::Line& line,
                                 const ColumnSlot& slot)
    {
        const UnitBuffer& units = layout.fUnits;
        if (!story || line.fSpan <= 0 || !units[static_cast<size_t>(line.fStart)].fRows.empty()) return 0.0;
        InterfacePtr<ITextAttrInt16> alignment(static_cast<ITextAttrInt16*>(
            StyleUtils::QueryEffectiveAttribute(story, line.fStart, kTextAttrAlignmentBoss, IID_ITEXTATTRALIGNMENT)));
        const int16 kind = alignment ? alignment->Get() : 0;
        if (kind != 1 && kind != 2 && !layout.fDirections.IsRightToLeft(story, line.fStart)) return 0.0;
        int32 last = line.fStart + line.fSpan - 1;
        while (last >= line.fStart && (units[static_cast<size_t>(last)].fBreakAfter ||
                                       units[static_cast<size_t>(last)].fBreak != LineComposer::kNoBreak))
            --last;
        double used = 0.0;
        for (int32 at = line.fStart; at <= last; ++at) used += units[static_cast<size_t>(at)].fWidth;
        const double room = ToDouble(slot.fBounds.Width()) - used;
        if (room <= 0.0) return 0.0;
        return kind == 1 ? room / 2.0 : room;
    }

    int32 GetCharBounds(int32 start, int32 length, K2Vector<PMRect>* boxes) const override
    {
        const int32 stop = start + std::max(length, 0);
        const std::shared_ptr<const Layout> kept = Compose(stop - 1);
        const Layout& layout = *kept;
        const LineComposer::Result& composed = layout.fComposed;
        const int32 end = LineComposer::IsComplete(composed) ? std::min(stop, composed.fOversetFrom) : stop;
        if (start < 0 || start >= end || !boxes) return 0;
        FrameMatrices toPasteboard(this);
        const UnitBuffer& units = layout.fUnits;
        int32 appended = 0;
        // The first line reaching past `start`: lines are in text order.
        auto line = std::upper_bound(composed.fLines.begin(), composed.fLines.end(), start,
                                     [](int32 at, const LineComposer::Line& l) { return at < l.fStart + l.fSpan; });
        InterfacePtr<ITextModel> story(this, IID_ITEXTMODEL);
        for (; line != composed.fLines.end() && line->fStart < end; ++line) {
            const ColumnSlot& slot = layout.fSlots[static_cast<size_t>(line->fColumn)];
            double x = ToDouble(slot.fBounds.Left()) + AlignmentShift(story, layout, *line, slot);
            const double top = ToDouble(slot.fBounds.Top()) + line->fTop;
            for (int32 at = line->fStart; at < line->fStart + line->fSpan && at < end; ++at) {
                const double width = units[static_cast<size_t>(at)].fWidth;
                if (at >= start) {
                    const PMRect box(x, top, x + width, top + line->fHeight);
                    boxes->push_back(toPasteboard.Of(slot.fFrame).Transform(box));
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
        FrameMatrices toPasteboard(this);
        const std::vector<LineComposer::Line>& all = layout.fComposed.fLines;
        // Lines are in column order, and a frame's columns are listed together.
        auto first = all.begin();
        auto last = all.end();
        if (frameIndex >= 0) {
            const auto inFrame = [&](const ColumnSlot& slot) { return slot.fFrame == frameIndex; };
            const auto from = std::find_if(layout.fSlots.begin(), layout.fSlots.end(), inFrame);
            const auto to = std::find_if_not(from, layout.fSlots.end(), inFrame);
            const int32 low = static_cast<int32>(from - layout.fSlots.begin());
            const int32 high = static_cast<int32>(to - layout.fSlots.begin());
            first = std::lower_bound(all.begin(), all.end(), low,
                                     [](const LineComposer::Line& l, int32 column) { return l.fColumn < column; });
            last = std::lower_bound(first, all.end(), high,
                                    [](const LineComposer::Line& l, int32 column) { return l.fColumn < column; });
        }
        K2Vector<ComposedLine> lines;
        for (auto line = first; line != last; ++line) {
            const ColumnSlot& slot = layout.fSlots[static_cast<size_t>(line->fColumn)];
            const double top = ToDouble(slot.fBounds.Top()) + line->fTop;
            const PMRect inner(slot.fBounds.Left(), top, slot.fBounds.Right(), top + line->fHeight);
            lines.push_back(ComposedLine{line->fStart, line->fSpan, slot.fFrame, slot.fColumn,
                                         toPasteboard.Of(slot.fFrame).Transform(inner), inner});
        }
        return lines;
    }

    K2Vector<ComposedRow> GetComposedRows(int32 at) const override
    {
        const std::shared_ptr<const Layout> kept = Compose();
        const Layout& layout = *kept;
        const UnitBuffer& units = layout.fUnits;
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
    // Per frame of the list, its spline's inner space to the pasteboard, worked out for the
    // frames asked about only (a story may run through thousands).
    class FrameMatrices {
    public:
        explicit FrameMatrices(const IPMUnknown* story) : fFrames(story, IID_IFRAMELIST), fDataBase(::GetDataBase(story))
        {
        }
        const PMMatrix& Of(int32 frame)
        {
            const auto f = static_cast<size_t>(std::max(frame, 0));
            if (f >= fMatrices.size()) fMatrices.resize(f + 1);
            if (!fMatrices[f]) {
                InterfacePtr<IHierarchy> item(
                    fDataBase, fFrames && frame < fFrames->GetFrameCount() ? fFrames->GetNthFrameUID(frame) : kInvalidUID,
                    IID_IHIERARCHY);
                InterfacePtr<IHierarchy> spline(item ? item->QueryParent() : nullptr);
                fMatrices[f] = spline ? InnerToPasteboardMatrix(spline) : PMMatrix();
            }
            return *fMatrices[f];
        }

    private:
        InterfacePtr<IFrameList> fFrames;
        IDataBase* fDataBase;
        std::vector<std::optional<PMMatrix>> fMatrices;
    };

    // A frame's columns are listed together and in order: its text runs from the first.
    static FrameTextRange RangeOfFrame(const Layout& layout, int32 frameIndex)
    {
        FrameTextRange range;
        const auto first = std::lower_bound(layout.fSlots.begin(), layout.fSlots.end(), frameIndex,
                                            [](const ColumnSlot& slot, int32 frame) { return slot.fFrame < frame; });
        for (auto s = static_cast<size_t>(first - layout.fSlots.begin()); s < layout.fSlots.size(); ++s) {
            if (layout.fSlots[s].fFrame != frameIndex) break;
            if (range.fStart < 0) range.fStart = layout.fComposed.fColumnStart[s];
            range.fSpan += layout.fComposed.fColumnSpan[s];
        }
        return range;
    }

    // The column of the line holding `at` (lines are in text order); -1 when no line holds
    // it (overset).
    static int32 Find(const Layout& layout, int32 at)
    {
        const std::vector<LineComposer::Line>& lines = layout.fComposed.fLines;
        if (at < 0) return -1;
        auto line = std::upper_bound(lines.begin(), lines.end(), at,
                                     [](int32 index, const LineComposer::Line& l) { return index < l.fStart; });
        if (line == lines.begin()) return -1;
        --line;
        return at < line->fStart + line->fSpan ? line->fColumn : -1;
    }

    // The layout composed through unit `through` at least (INT32_MAX: complete), going on
    // from where a composition brought in step with a change stopped. A layout being read by
    // an answer under way is copied before it goes on.
    std::shared_ptr<const Layout> Compose(int32 through = INT32_MAX) const
    {
        std::shared_ptr<const Layout> kept = Kept();
        if (LineComposer::IsComplete(kept->fComposed) || kept->fComposed.fPending.fAt > through) return kept;
        kept.reset();
        if (fKept.use_count() > 1) fKept = std::make_shared<Layout>(*fKept);
        LineComposer::ComposeThrough(fKept->fComposed, fKept->fUnits, fKept->fColumns, through);
        return fKept;
    }

    // The layout kept, or brought in step with the story when anything changed since.
    std::shared_ptr<const Layout> Kept() const
    {
        const uint64 count = DataBaseChanges::Count();
        if (fKept && fKeptAt == count) return fKept;
        InterfacePtr<ITextModel> story(this, IID_ITEXTMODEL);
        std::shared_ptr<Layout> layout = ComposeAgain(story);
        if (!layout) layout = std::make_shared<Layout>(ComposeAnew(story));
        fKept = layout;
        fKeptAt = count;
        fDamage.Restart(story, static_cast<int32>(layout->fUnits.size()));
        return layout;
    }

    // The columns of the thread's frames in order from frame `first` on (a frame without
    // columns is one column of no size); whether any of them justifies its text vertically.
    bool ListColumns(Layout& layout, int32 first = 0) const
    {
        IDataBase* db = ::GetDataBase(this);
        InterfacePtr<IFrameList> frames(this, IID_IFRAMELIST);
        bool justified = false;
        layout.fFrameListChanges = DataBaseChanges::Count(kFrameListImpl);
        for (int32 f = first; frames && f < frames->GetFrameCount(); ++f) {
            const UID frame = frames->GetNthFrameUID(f);
            layout.fFrames.push_back(frame);
            InterfacePtr<IHierarchy> hierarchy(db, frame, IID_IHIERARCHY);
            const int32 count = hierarchy ? hierarchy->GetChildCount() : 0;
            layout.fFrameObjects.insert(frame);
            if (hierarchy) layout.fFrameObjects.insert(hierarchy->GetParentUID());
            if (count == 0) {
                layout.fSlots.push_back(ColumnSlot{f, frame, PMRect()});
                layout.fColumns.push_back(LineComposer::Column{f, 0.0, 0.0});
            }
            for (int32 c = 0; c < count; ++c) {
                const UID column = hierarchy->GetChildUID(c);
                layout.fFrameObjects.insert(column);
                InterfacePtr<ITextFrameColumn> bounds(db, column, IID_ITEXTFRAMECOLUMN);
                const PMRect box = bounds ? bounds->GetColumnBounds() : PMRect();
                layout.fSlots.push_back(ColumnSlot{f, column, box});
                layout.fColumns.push_back(LineComposer::Column{f, ToDouble(box.Width()), ToDouble(box.Height())});
            }
            InterfacePtr<ITextFrameVerticalJustification> justification(db, frame, IID_ITEXTFRAMEVERTICALJUSTIFICATION);
            justified = justified || (justification && justification->GetVerticalJustification() != Text::kVJTop);
        }
        return justified;
    }

    Layout ComposeAnew(const ITextModel* story) const
    {
        Layout layout;
        ListColumns(layout);
        if (!story || layout.fColumns.empty()) {
            layout.fComposed = LineComposer::Compose(layout.fUnits, layout.fColumns);
            return layout;
        }
        std::vector<LineComposer::Unit> units = MeasureStoryRange(story, 0, story->GetPrimaryStoryThreadSpan());
        layout.fTables =
            std::any_of(units.begin(), units.end(), [](const LineComposer::Unit& unit) { return !unit.fRows.empty(); });
        layout.fUnits = UnitBuffer(std::move(units));
        layout.fComposed = LineComposer::Compose(layout.fUnits, layout.fColumns);
        layout.fJustified = Justify(layout, layout.fColumns);
        return layout;
    }

    // The kept layout brought in step with the story from where it changed, or null when
    // what changed is not known to lie in the primary thread's text alone: the frames and
    // their columns are as they were, every change of the story was heard of, and every
    // other object changed since is no page item or is one anchored in the story (its index
    // changed) or has nothing to do with it.
    std::shared_ptr<Layout> ComposeAgain(const ITextModel* story) const
    {
        if (!fKept || !story || fKept->fJustified || fKept->fColumns.empty() || !fDamage.IsKnown()) return nullptr;
        if (fDamage.ChangedBeyond() && fKept->fTables) return nullptr;
        const int32 span = story->GetPrimaryStoryThreadSpan();
        if (span != fDamage.Span()) return nullptr;
        // Placing each object changed since costs a walk up its tree: when more changed than
        // the story has characters and columns (a card's story after pages were added),
        // measuring it anew is the cheaper of the two, and the answer is the same.
        const uint64 changes = DataBaseChanges::Count() - fKeptAt;
        if (changes > static_cast<uint64>(span) + fKept->fSlots.size() + kFewChanges) return nullptr;
        int32 from = fDamage.From();
        int32 unchanged = fDamage.Unchanged();
        // The columns are listed again only when what they were worked out from changed: a
        // thread runs through thousands of frames.
        const bool listChanged = DataBaseChanges::Count(kFrameListImpl) != fKept->fFrameListChanges;
        bool framesChanged = false;
        if (!PlaceOtherChanges(story, span, &from, &unchanged, &framesChanged)) return nullptr;
        const bool relist = listChanged || framesChanged;
        // Frames threaded after the last one (a page added for the text that did not fit) take
        // what the last column could not: the lines before stand. When the frames before are
        // the same ones, unchanged, only the new ones are listed: a thread of thousands of
        // frames grows by one a page.
        const int32 kept = relist && !framesChanged && !fKept->fTables ? FramesKept() : 0;
        Layout columns;
        if (relist && ListColumns(columns, kept)) return nullptr;
        bool added = false;
        if (kept > 0) {
            added = !columns.fColumns.empty() && columns.fColumns.front().fFrame > fKept->fColumns.back().fFrame;
            if (!added) return nullptr;
        } else {
            added = relist && !SameSlots(columns.fSlots, fKept->fSlots) && !fKept->fTables && Extends(columns, *fKept);
            if (relist && !added && (!SameSlots(columns.fSlots, fKept->fSlots) || columns.fColumns != fKept->fColumns))
                return nullptr;
        }

        std::shared_ptr<Layout> layout =
            fKept.use_count() == 1 ? std::move(fKept) : std::make_shared<Layout>(*fKept);
        UnitBuffer& units = layout->fUnits;
        if (added) {
            const auto oldColumns = static_cast<int32>(layout->fColumns.size());
            if (kept > 0) {
                layout->fSlots.insert(layout->fSlots.end(), columns.fSlots.begin(), columns.fSlots.end());
                layout->fColumns.insert(layout->fColumns.end(), columns.fColumns.begin(), columns.fColumns.end());
            } else {
                layout->fSlots = std::move(columns.fSlots);
                layout->fColumns = std::move(columns.fColumns);
            }
            LineComposer::AddColumns(layout->fComposed, oldColumns, units, layout->fColumns);
        }
        if (relist) {
            if (kept > 0) {
                layout->fFrameObjects.insert(columns.fFrameObjects.begin(), columns.fFrameObjects.end());
                layout->fFrames.insert(layout->fFrames.end(), columns.fFrames.begin(), columns.fFrames.end());
            } else {
                layout->fFrameObjects = std::move(columns.fFrameObjects);
                layout->fFrames = std::move(columns.fFrames);
            }
            layout->fFrameListChanges = columns.fFrameListChanges;
        }
        layout->fDirections.Forget();
        const int32 oldCount = static_cast<int32>(units.size());
        from = std::clamp(from, 0, std::min(oldCount, span));
        unchanged = std::clamp(unchanged, 0, std::min(oldCount, span) - from);
        std::vector<LineComposer::Unit> measured = MeasureStoryRange(story, from, span - unchanged - from);
        if (static_cast<int32>(measured.size()) != span - unchanged - from) return nullptr;
        layout->fTables = layout->fTables || std::any_of(measured.begin(), measured.end(),
                                                         [](const LineComposer::Unit& unit) { return !unit.fRows.empty(); });
        units.Replace(static_cast<size_t>(from), static_cast<size_t>(oldCount - unchanged - from), std::move(measured));
        LineComposer::Recompose(layout->fComposed, oldCount, units, layout->fColumns, from, unchanged);
        return layout;
    }

    // How many frames the thread starts with that the kept layout listed, when it has more
    // frames than those; else 0.
    int32 FramesKept() const
    {
        InterfacePtr<IFrameList> frames(this, IID_IFRAMELIST);
        const std::vector<UID>& listed = fKept->fFrames;
        const auto count = static_cast<int32>(listed.size());
        if (!frames || count == 0 || frames->GetFrameCount() <= count) return 0;
        for (int32 f = 0; f < count; ++f)
            if (frames->GetNthFrameUID(f) != listed[static_cast<size_t>(f)]) return 0;
        return count;
    }

    // Narrows [from, span - unchanged) to take in the characters whose anchored items
    // changed since the layout was kept, and tells whether an object the columns were worked
    // out from changed; false when a change cannot be placed.
    bool PlaceOtherChanges(const ITextModel* story, int32 span, int32* from, int32* unchanged,
                           bool* framesChanged) const
    {
        std::vector<UIDRef> changed;
        if (!DataBaseChanges::ChangedSince(fKeptAt, changed)) return false;
        IDataBase* db = ::GetDataBase(this);
        const UID self = ::GetUID(this);
        UID seen;
        for (const UIDRef& object : changed) {
            const UID uid = object.GetUID();
            // The story's own changes were heard of; a frame's are in its columns; the
            // document's lists (of stories, spreads, pages, links) measure no text.
            if (object.GetDataBase() != db || uid == self || uid == seen || uid == db->GetRootUID()) continue;
            seen = uid;
            if (fKept->fFrameObjects.count(uid)) {
                *framesChanged = true;
                continue;
            }
            // An object gone went with its anchor character, its parent or its frame.
            if (!db->IsValidUID(uid) || IsStrandOf(story, uid)) continue;
            const int32 at = AnchorIndex(db, uid, self);
            if (at == kUnrelated) continue;
            if (at < 0 || at >= span) return false;
            *from = std::min(*from, at);
            *unchanged = std::min(*unchanged, span - at - 1);
        }
        return true;
    }

    static bool IsStrandOf(const ITextModel* story, UID uid)
    {
        for (ClassID strand : {kCharAttrStrandBoss, kParaAttrStrandBoss}) {
            InterfacePtr<IPMUnknown> found(story->QueryStrand(strand, IID_IATTRIBUTESTRAND));
            if (found && ::GetUID(found.get()) == uid) return true;
        }
        return false;
    }

    static constexpr int32 kUnrelated = -2;
    static constexpr uint64 kFewChanges = 64;

    // The index of the anchor in story `self` that `uid` is, or lies inside; kUnrelated for
    // a page item anchored elsewhere or nowhere, for another story and its strands (an
    // anchored frame's text does not size it) and for an object no measure reads; -1 for anything else (a style, a swatch: it
    // may change how the text measures).
    static int32 AnchorIndex(IDataBase* db, UID uid, UID self)
    {
        InterfacePtr<IHierarchy> item(db, uid, IID_IHIERARCHY);
        if (!item) {
            // Placing a picture in every card makes its link and link resource.
            if (MeasuresNoText(db->GetClass(uid))) return kUnrelated;
            InterfacePtr<ITextModel> story(db, uid, IID_ITEXTMODEL);
            InterfacePtr<IAttributeStrand> strand(db, uid, IID_IATTRIBUTESTRAND);
            return story || strand ? kUnrelated : -1;
        }
        for (int32 depth = 0; item && depth < kDeepest; ++depth) {
            // An inline's parent is worked out by composing: the walk stops at the anchor.
            if (InterfacePtr<IOwnedItem> owned(item, IID_IOWNEDITEM); owned) {
                if (owned->GetTextModelUID() != self) return kUnrelated;
                const int32 at = owned->GetTextIndex();
                return at >= 0 ? at : kUnrelated;
            }
            const UID parent = item->GetParentUID();
            if (!parent.IsValid() || !db->IsValidUID(parent)) return kUnrelated;
            item = InterfacePtr<IHierarchy>(db, parent, IID_IHIERARCHY);
        }
        return -1;  // deeper than any tree: a loop
    }
    static constexpr int32 kDeepest = 64;

    // Moves each column's lines and rows down as its frame's vertical justification says.
    bool Justify(Layout& layout, const std::vector<LineComposer::Column>& columns) const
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
        if (!any) return false;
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
        return true;
    }

    mutable std::shared_ptr<Layout> fKept;
    mutable uint64 fKeptAt = 0;
    mutable StoryDamage fDamage;
};

}  // namespace

REGISTER_HOST_IMPLEMENTATION(FrameListCompanion, kFrameListCompanionImpl)
