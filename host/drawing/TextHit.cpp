// The text under a point of the layout view: the column of a story's frames under the
// point, its text composed again as the composer lays it into that column, the line at the
// point's height and the character whose middle lies past the point.

#include "drawing/ILayoutControlData.h"
#include "drawing/ITextHit.h"

#include "compose/LineComposer.h"
#include "layout/IDocument.h"
#include "layout/IFrameList.h"
#include "layout/IHierarchy.h"
#include "layout/ITextFrameColumn.h"
#include "layout/TransformUtils.h"
#include "objectmodel/Boss.h"
#include "objectmodel/CPMUnknown.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "text/IStoryList.h"
#include "text/ITextModel.h"
#include "text/StoryMeasure.h"

namespace {

// The index within the column's text at `inner` (the column's space), or -1 off its lines.
int32 IndexInColumn(const ITextModel* story, const ITextFrameColumn* column, const PMPoint& inner)
{
    const PMRect bounds = column->GetColumnBounds();
    const int32 start = column->GetTextStart();
    const std::vector<LineComposer::Unit> units = MeasureStoryRange(story, start, column->GetTextSpan());
    const LineComposer::Result composed =
        LineComposer::Compose(units, {{0, ToDouble(bounds.Width()), ToDouble(bounds.Height())}});
    const double y = ToDouble(inner.Y() - bounds.Top());
    const double x = ToDouble(inner.X() - bounds.Left());
    for (const LineComposer::Line& line : composed.fLines) {
        if (y < line.fTop || y >= line.fTop + line.fHeight) continue;
        double at = 0;
        int32 end = line.fStart + line.fSpan;
        // A break that ends the line takes no place a point can fall before.
        if (end > line.fStart && units[static_cast<size_t>(end - 1)].fBreak != LineComposer::kNoBreak) --end;
        for (int32 i = line.fStart; i < end; ++i) {
            const double width = units[static_cast<size_t>(i)].fWidth;
            if (x < at + width / 2) return start + i;
            at += width;
        }
        return start + end;
    }
    return -1;
}

class TextHit : public CPMUnknown<ITextHit> {
public:
    explicit TextHit(IPMUnknown* boss) : CPMUnknown<ITextHit>(boss) {}

    bool16 HitTest(const PMPoint& where, UIDRef& story, int32& index) const override
    {
        InterfacePtr<ILayoutControlData> view(this, IID_ILAYOUTCONTROLDATA);
        IDocument* document = view ? view->GetDocument() : nullptr;
        InterfacePtr<IStoryList> stories(document, IID_ISTORYLIST);
        IDataBase* db = document ? ::GetDataBase(document) : nullptr;
        for (int32 s = 0; stories && s < stories->GetUserAccessibleStoryCount(); ++s) {
            const UIDRef storyRef = stories->GetNthUserAccessibleStoryUID(s);
            InterfacePtr<ITextModel> text(storyRef, IID_ITEXTMODEL);
            InterfacePtr<IFrameList> frames(storyRef, IID_IFRAMELIST);
            for (int32 f = 0; text && frames && f < frames->GetFrameCount(); ++f) {
                // A frame of the thread holds its columns.
                InterfacePtr<IHierarchy> frame(UIDRef(db, frames->GetNthFrameUID(f)), IID_IHIERARCHY);
                for (int32 c = 0; frame && c < frame->GetChildCount(); ++c) {
                    InterfacePtr<ITextFrameColumn> column(UIDRef(db, frame->GetChildUID(c)), IID_ITEXTFRAMECOLUMN);
                    if (!column) continue;
                    const PMPoint inner = InnerToPasteboardMatrix(column).Inverse().Transform(where);
                    const PMRect bounds = column->GetColumnBounds();
                    if (inner.X() < bounds.Left() || inner.X() >= bounds.Right() || inner.Y() < bounds.Top() ||
                        inner.Y() >= bounds.Bottom())
                        continue;
                    const int32 found = IndexInColumn(text, column, inner);
                    if (found < 0) return kFalse;
                    story = storyRef;
                    index = found;
                    return kTrue;
                }
            }
        }
        return kFalse;
    }
};

}  // namespace

REGISTER_HOST_IMPLEMENTATION(TextHit, kTextHitImpl)
