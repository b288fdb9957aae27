/*
 * Fits the box around a text frame to its text, and holds the settings that govern this along with
 * the commands that change them. A command resolves each listed item to its multi-column item,
 * stores one setting there and calls FollowText, which hands on to Size. Size measures the text
 * from the frame's start, composes it in trial columns to find the width and height it needs, and
 * writes new bounds to the parent spline. Frames whose type is off, and frames that are not the
 * last of their thread, are left as they are.
 */
#include "TextFrameAutoSizing.h"

#include "text/ITextFrameAutoSizing.h"
#include "text/ITextModel.h"
#include "text/StoryMeasure.h"

#include "layout/IFrameList.h"
#include "layout/IFrameListCompanion.h"
#include "layout/IGeometry.h"
#include "layout/IHierarchy.h"
#include "layout/IMultiColumnTextFrame.h"
#include "layout/ITextColumns.h"
#include "layout/ITextInset.h"
#include "layout/IGraphicFrameData.h"

#include "base/IPMStream.h"
#include "commands/Command.h"
#include "commands/ErrorUtils.h"
#include "database/IDataBase.h"
#include "objectmodel/Boss.h"
#include "objectmodel/CPMUnknown.h"
#include "objectmodel/IBoolData.h"
#include "objectmodel/IIntData.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"

#include <algorithm>
#include <vector>

namespace {

// The stored settings of one multi-column item. Each setter returns early on an unchanged value,
// so nothing is marked dirty for it, and calls PreDirty before the assignment, while the old value
// is still in place.
class TextFrameAutoSizingData : public CPMUnknown<ITextFrameAutoSizing> {
public:
    explicit TextFrameAutoSizingData(IPMUnknown* boss) : CPMUnknown<ITextFrameAutoSizing>(boss) {}

    int32 GetType() const override { return fType; }
    int32 GetReferencePoint() const override { return fReferencePoint; }
    bool16 GetShrinks() const override { return fShrinks; }

    void SetType(int32 type) override
    {
        if (type == fType) return;
        PreDirty();
        fType = type;
    }
    void SetReferencePoint(int32 point) override
    {
        if (point == fReferencePoint) return;
        PreDirty();
        fReferencePoint = point;
    }
    void SetShrinks(bool16 shrinks) override
    {
        // Compared as truth values, since a bool16 may carry other nonzero numbers; the assignment
        // below stores plain kTrue or kFalse.
        if ((shrinks != kFalse) == (fShrinks != kFalse)) return;
        PreDirty();
        fShrinks = shrinks != kFalse ? kTrue : kFalse;
    }

    void ReadWrite(IPMStream* stream, ImplementationID)
    {
        // The order of these transfers is the stored format for reading and writing alike;
        // swapping two would load old data into the wrong fields.
        stream->XferInt32(fType);
        stream->XferInt32(fReferencePoint);
        stream->XferBool(fShrinks);
    }

private:
    int32 fType = kOff;
    // Points count row by row from the top left, so 0 keeps the top left corner in place.
    int32 fReferencePoint = 0;
    bool16 fShrinks = kFalse;
};

// Given as a column's width or height where that side must set no limit. It is finite, so sums and
// halvings with it stay ordinary numbers.
constexpr double kUnbounded = 1.0e9;

// Adds the units' widths after dropping trailing spaces and breaks: units of 5, 5 and a final
// space of 3 give 10. A line of nothing but spaces gives 0, as the trimming stops at the line's
// start.
double Width(const std::vector<LineComposer::Unit>& units, const LineComposer::Line& line)
{
    // Spaces and breaks at the line's end hang past the edge.
    int32 end = line.fStart + line.fSpan;
    while (end > line.fStart && (units[end - 1].fBreakAfter || units[end - 1].fBreak != LineComposer::kNoBreak))
        --end;
    double width = 0.0;
    for (int32 i = line.fStart; i < end; ++i) width += units[i].fWidth;
    return width;
}

// Composes into `count` equal columns. Insets and gutters must already be off the width, because
// the columns know nothing of them.
LineComposer::Result Compose(const std::vector<LineComposer::Unit>& units, int32 count, double width, double height)
{
    return LineComposer::Compose(units, std::vector<LineComposer::Column>(static_cast<size_t>(count),
                                                                         LineComposer::Column{0, width, height}));
}

// The depth of the deepest line or row: what the columns need to show all they show.
double Depth(const LineComposer::Result& composed)
{
    double depth = 0.0;
    for (const LineComposer::Line& line : composed.fLines) depth = std::max(depth, line.fTop + line.fHeight);
    for (const LineComposer::Row& row : composed.fRows) depth = std::max(depth, row.fTop + row.fHeight);
    return depth;
}

// The least column height (within a thousandth of a point, then the depth of what it
// shows) at which `count` columns `width` wide show every unit; the composer is monotone.
double HeightNeeded(const std::vector<LineComposer::Unit>& units, int32 count, double width)
{
    const int32 all = static_cast<int32>(units.size());
    // One column without a height limit gives the upper bound for the search: whatever a single
    // column shows at that depth, several columns of the same depth show too.
    const LineComposer::Result tall = Compose(units, 1, width, kUnbounded);
    double high = Depth(tall);
    if (tall.fOversetFrom < all) return high;  // a row wider than anything: nothing more helps
    double low = 0.0;
    // Bisection: `high` is a height that shows everything, `low` one that does not (or 0). From
    // 1000 it takes 20 rounds to come under 0.001, each composing the text once. A single column
    // skips this, as its depth is already the answer.
    while (count > 1 && high - low > 0.001) {
        const double mid = (low + high) / 2.0;
        if (Compose(units, count, width, mid).fOversetFrom >= all)
            high = mid;
        else
            low = mid;
    }
    // The found height may be a little deeper than the lines fill, so one more composition at
    // `high` gives their real depth.
    return count > 1 ? Depth(Compose(units, count, width, high)) : high;
}

UIDRef ParentOf(const IPMUnknown* item)
{
    InterfacePtr<IHierarchy> hierarchy(item, IID_IHIERARCHY);
    return hierarchy ? UIDRef(::GetDataBase(item), hierarchy->GetParentUID()) : UIDRef::gNull;
}

// Settles the width first and the height second, because the lines break differently at a new
// width. The box is then placed so that the reference point stays where it was.
void Size(const IPMUnknown* frame)
{
    InterfacePtr<ITextFrameAutoSizing> sizing(frame, IID_ITEXTFRAMEAUTOSIZING);
    InterfacePtr<IMultiColumnTextFrame> text(frame, IID_IMULTICOLUMNTEXTFRAME);
    // An earlier frame passes its overflow to the next one; only the last has nowhere to send it
    // and so has to grow.
    if (!sizing || !text || sizing->GetType() == ITextFrameAutoSizing::kOff || !text->IsLastFrame()) return;
    const UIDRef spline = ParentOf(frame);
    InterfacePtr<IGeometry> geometry(spline, IID_IGEOMETRY);
    InterfacePtr<ITextModel> story(text->GetTextModelRef(), IID_ITEXTMODEL);
    InterfacePtr<IFrameListCompanion> companion(story, IID_IFRAMELISTCOMPANION);
    if (!geometry || !story || !companion) return;

    int32 start = 0, span = 0;
    companion->GetFrameTextRange(text->GetFrameIndex(), &start, &span);
    // Measures to the end of the primary thread and not just the span the frame shows now, so
    // overset text counts. A frame starting at 120 in a thread of 500 measures 380 characters.
    const int32 end = story->GetPrimaryStoryThreadSpan();
    const std::vector<LineComposer::Unit> units = MeasureStoryRange(story, std::max(start, 0), end - std::max(start, 0));

    InterfacePtr<ITextInset> insets(spline, IID_ITEXTINSET);
    const PMRect inset = insets ? insets->GetInset() : PMRect();
    InterfacePtr<ITextColumns> columns(frame, IID_ITEXTCOLUMNS);
    InterfacePtr<IHierarchy> hierarchy(frame, IID_IHIERARCHY);
    // At least 1, since the column width below is a division by this count.
    const int32 count = std::max(hierarchy ? hierarchy->GetChildCount() : 1, 1);
    const double gutter = columns ? ToDouble(columns->GetGutter()) : 0.0;
    // The part of the box's width that no text can use: insets of 6 and 6 with three columns and a
    // gutter of 12 give 12 + 24 = 36.
    const double aside = ToDouble(inset.Left() + inset.Right()) + gutter * (count - 1);

    const PMRect bounds = geometry->GetPathBoundingBox();
    const int32 type = sizing->GetType();
    const bool shrinks = sizing->GetShrinks() != kFalse;
    double width = ToDouble(bounds.Width());
    if (type == ITextFrameAutoSizing::kWidthOnly || type == ITextFrameAutoSizing::kHeightAndWidth) {
        // With no edge to wrap at, lines end only where the text itself breaks them. Each column
        // must hold the widest one: 100 wide in three columns with 36 aside needs 336. Unless the
        // frame shrinks, a box already 400 wide stays at 400.
        double widest = 0.0;
        const LineComposer::Result set = Compose(units, 1, kUnbounded, kUnbounded);
        for (const LineComposer::Line& line : set.fLines) widest = std::max(widest, Width(units, line));
        const double needed = widest * count + aside;
        width = shrinks ? needed : std::max(width, needed);
    }
    double height = ToDouble(bounds.Height());
    if (type == ITextFrameAutoSizing::kHeightOnly || type == ITextFrameAutoSizing::kHeightAndWidth) {
        // Uses the width just settled. The floor of 0 covers a box narrower than its insets and
        // gutters.
        const double column = std::max((width - aside) / count, 0.0);
        const double needed = HeightNeeded(units, count, column) + ToDouble(inset.Top() + inset.Bottom());
        height = shrinks ? needed : std::max(height, needed);
    }

    // The remainder picks the column of a three by three grid and the whole quotient its row:
    // point 5 gives 2 / 2.0 = 1 (right) and 1 / 2.0 = 0.5 (middle).
    const int32 point = sizing->GetReferencePoint();
    const double fromLeft = (point % 3) / 2.0;  // 0 left, 0.5 centre, 1 right
    const double fromTop = (point / 3) / 2.0;
    // The edge moves by the reference point's share of the change. A box at 100, 200 wide, growing
    // to 260 about its centre starts at 100 - 60 * 0.5 = 70, and its centre stays at 200.
    const double left = ToDouble(bounds.Left()) + (ToDouble(bounds.Width()) - width) * fromLeft;
    const double top = ToDouble(bounds.Top()) + (ToDouble(bounds.Height()) - height) * fromTop;
    geometry->SetPathBoundingBox(PMRect(left, top, left + width, top + height));
}

// The multi-column item of a frame or the item itself.
UIDRef TextContentOf(const UIDRef& item)
{
    // The command's list may name the multi-column item or the frame around it; any other item
    // gives gNull, on which the command fails.
    InterfacePtr<IMultiColumnTextFrame> text(item, IID_IMULTICOLUMNTEXTFRAME);
    if (text) return item;
    InterfacePtr<IGraphicFrameData> frame(item, IID_IGRAPHICFRAMEDATA);
    if (frame && frame->IsTextFrame()) return UIDRef(item.GetDataBase(), frame->GetTextContentUID());
    return UIDRef::gNull;
}

// One setting of the listed frames, each sized again at once.
class SetAutoSizingCmd : public Command {
public:
    explicit SetAutoSizingCmd(IPMUnknown* boss) : Command(boss) {}

protected:
    void Do() override
    {
        const UIDList& items = GetItemListReference();
        // The command's data is checked before any frame is touched, and this check is what lets
        // Apply use the data interface without testing it again.
        if (items.IsEmpty() || !Valid()) return Fail();
        for (int32 i = 0; i < items.Length(); ++i) {
            InterfacePtr<ITextFrameAutoSizing> sizing(TextContentOf(items.GetRef(i)), IID_ITEXTFRAMEAUTOSIZING);
            if (!sizing) return Fail();
            Apply(sizing);
            // The sizing interface sits on the multi-column item, so it can be passed as that
            // item. This picks the IPMUnknown overload and not the one for stories.
            TextFrameAutoSizing::FollowText(sizing.get());
        }
    }

    virtual bool Valid() const = 0;
    virtual void Apply(ITextFrameAutoSizing* sizing) const = 0;
};

class SetAutoSizingTypeCmd : public SetAutoSizingCmd {
public:
    explicit SetAutoSizingTypeCmd(IPMUnknown* boss) : SetAutoSizingCmd(boss) {}

protected:
    PMString CreateName() override { return FixedName("Auto-Size"); }
    bool Valid() const override
    {
        InterfacePtr<IIntData> data(this, IID_IINTDATA);
        return data && data->Get() >= ITextFrameAutoSizing::kOff && data->Get() <= ITextFrameAutoSizing::kHeightAndWidth;
    }
    void Apply(ITextFrameAutoSizing* sizing) const override
    {
        sizing->SetType(InterfacePtr<IIntData>(this, IID_IINTDATA)->Get());
    }
};

class SetAutoSizingReferencePointCmd : public SetAutoSizingCmd {
public:
    explicit SetAutoSizingReferencePointCmd(IPMUnknown* boss) : SetAutoSizingCmd(boss) {}

protected:
    PMString CreateName() override { return FixedName("Auto-Size"); }
    bool Valid() const override
    {
        InterfacePtr<IIntData> data(this, IID_IINTDATA);
        // Size splits the point by remainder and quotient; a negative one would give negative
        // shares and shift the box off its anchor.
        return data && data->Get() >= 0 && data->Get() <= ITextFrameAutoSizing::kLastReferencePoint;
    }
    void Apply(ITextFrameAutoSizing* sizing) const override
    {
        sizing->SetReferencePoint(InterfacePtr<IIntData>(this, IID_IINTDATA)->Get());
    }
};

class SetAutoSizingShrinksCmd : public SetAutoSizingCmd {
public:
    explicit SetAutoSizingShrinksCmd(IPMUnknown* boss) : SetAutoSizingCmd(boss) {}

protected:
    PMString CreateName() override { return FixedName("Auto-Size"); }
    // Either truth value is acceptable, so only the presence of the data interface is tested.
    bool Valid() const override { return InterfacePtr<IBoolData>(this, IID_IBOOLDATA) != nullptr; }
    void Apply(ITextFrameAutoSizing* sizing) const override
    {
        sizing->SetShrinks(InterfacePtr<IBoolData>(this, IID_IBOOLDATA)->Get());
    }
};

}  // namespace

namespace TextFrameAutoSizing {

// Looks only at the last frame of the list, the one Size would accept. A story without frames, or
// whose last item has no sizing interface, is left alone.
void FollowText(const ITextModel* story)
{
    InterfacePtr<IFrameList> frames(story, IID_IFRAMELIST);
    if (!frames || frames->GetFrameCount() == 0) return;
    InterfacePtr<ITextFrameAutoSizing> last(::GetDataBase(story), frames->GetNthFrameUID(frames->GetFrameCount() - 1),
                                  IID_ITEXTFRAMEAUTOSIZING);
    if (last) Size(last);
}

void FollowText(const IPMUnknown* multiColumnItem)
{
    Size(multiColumnItem);
}

}  // namespace TextFrameAutoSizing

// The settings have a ReadWrite and are registered as persistent; the commands store nothing and
// are registered plainly.
REGISTER_HOST_PERSISTENT_IMPLEMENTATION(TextFrameAutoSizingData, kTextFrameAutoSizingImpl)
REGISTER_HOST_IMPLEMENTATION(SetAutoSizingTypeCmd, kSetAutoSizingTypeCmdImpl)
REGISTER_HOST_IMPLEMENTATION(SetAutoSizingReferencePointCmd, kSetAutoSizingReferencePointCmdImpl)
REGISTER_HOST_IMPLEMENTATION(SetAutoSizingShrinksCmd, kSetAutoSizingShrinksCmdImpl)
