// A text frame's column and its geometry. Both are worked out from the frame each time
// (its path, insets, column count and gutter), so columns follow every resize and undo.

#include "layout/IFrameListCompanion.h"
#include "layout/IGeometry.h"
#include "layout/IHierarchy.h"
#include "layout/IMultiColumnTextFrame.h"
#include "layout/ITextColumns.h"
#include "layout/ITextFrameColumn.h"
#include "layout/ITextInset.h"

#include "objectmodel/Boss.h"
#include "objectmodel/CPMUnknown.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"

#include <algorithm>

namespace {

// The column's box in the inner space of the spline holding its frame. A damaged file may
// put a column, or a group that holds the column, where the spline goes, whose bounds would
// come back here: a box asked for while one is being worked out is empty, so that it ends.
PMRect ColumnBounds(const IPMUnknown* column)
{
    static thread_local bool working = false;
    if (working) return PMRect();
    struct Working {
        Working() { working = true; }
        ~Working() { working = false; }
    } guard;
    InterfacePtr<IHierarchy> hierarchy(column, IID_IHIERARCHY);
    InterfacePtr<IHierarchy> frame(hierarchy ? hierarchy->QueryParent() : nullptr);
    InterfacePtr<IHierarchy> spline(frame ? frame->QueryParent() : nullptr);
    InterfacePtr<IGeometry> geometry(spline, IID_IGEOMETRY);
    if (!geometry) return PMRect();
    PMRect area = geometry->GetPathBoundingBox();
    InterfacePtr<ITextInset> inset(spline, IID_ITEXTINSET);
    if (inset) {
        const PMRect in = inset->GetInset();
        area = PMRect(area.Left() + in.Left(), area.Top() + in.Top(), area.Right() - in.Right(),
                      area.Bottom() - in.Bottom());
        if (area.Right() < area.Left()) area.Right(area.Left());
        if (area.Bottom() < area.Top()) area.Bottom(area.Top());
    }
    const int32 count = std::max(frame->GetChildCount(), 1);
    const int32 index = std::max(frame->GetChildIndex(hierarchy), 0);
    InterfacePtr<ITextColumns> columns(frame, IID_ITEXTCOLUMNS);
    const PMReal gutter = columns ? columns->GetGutter() : PMReal(0.0);
    PMReal width = (area.Width() - gutter * (count - 1)) / count;
    if (width < 0.0) width = 0.0;
    const PMReal left = area.Left() + (width + gutter) * index;
    return PMRect(left, area.Top(), left + width, area.Bottom());
}

class TextFrameColumn : public CPMUnknown<ITextFrameColumn> {
public:
    explicit TextFrameColumn(IPMUnknown* boss) : CPMUnknown<ITextFrameColumn>(boss) {}

    int32 GetColumnIndex() const override
    {
        InterfacePtr<IHierarchy> hierarchy(this, IID_IHIERARCHY);
        InterfacePtr<IHierarchy> frame(hierarchy ? hierarchy->QueryParent() : nullptr);
        return frame ? frame->GetChildIndex(hierarchy) : -1;
    }

    IMultiColumnTextFrame* QueryMultiColumnTextFrame() const override
    {
        InterfacePtr<IHierarchy> hierarchy(this, IID_IHIERARCHY);
        InterfacePtr<IHierarchy> frame(hierarchy ? hierarchy->QueryParent() : nullptr);
        return frame ? static_cast<IMultiColumnTextFrame*>(frame->QueryInterface(IID_IMULTICOLUMNTEXTFRAME)) : nullptr;
    }

    PMRect GetColumnBounds() const override { return ColumnBounds(this); }

    int32 GetTextStart() const override
    {
        int32 start = -1, span = 0;
        GetRange(&start, &span);
        return start;
    }
    int32 GetTextSpan() const override
    {
        int32 start = -1, span = 0;
        GetRange(&start, &span);
        return span;
    }

private:
    void GetRange(int32* start, int32* span) const
    {
        InterfacePtr<IMultiColumnTextFrame> frame(QueryMultiColumnTextFrame());
        InterfacePtr<IFrameListCompanion> companion(frame ? frame->GetTextModelRef() : UIDRef::gNull,
                                                    IID_IFRAMELISTCOMPANION);
        if (companion) companion->GetColumnTextRange(::GetUID(this), start, span);
    }
};

// The column's path is its box; it cannot be set on its own.
class TextColumnGeometry : public CPMUnknown<IGeometry> {
public:
    explicit TextColumnGeometry(IPMUnknown* boss) : CPMUnknown<IGeometry>(boss) {}

    PMRect GetPathBoundingBox() const override { return ColumnBounds(this); }
    PMRect GetPathBoundingBox(const PMMatrix& toSpace) const override { return toSpace.Transform(ColumnBounds(this)); }
    void SetPathBoundingBox(const PMRect&) override {}
};

}  // namespace

REGISTER_HOST_IMPLEMENTATION(TextFrameColumn, kTextFrameColumnImpl)
REGISTER_HOST_IMPLEMENTATION(TextColumnGeometry, kTextColumnGeometryImpl)
