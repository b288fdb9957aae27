// The hierarchy browser's view: draws the columns of its data with their rows, icons and
// labels, the selection, the fading of rows off the selected path, the column separators and
// the focus frame, and lays the browser out on the way (bounds, column and row frames) for
// hit testing and scrolling.

#include "TBUIHierarchyBrowser.h"
#include "ITBUIHierarchyData.h"
#include "ITBUIInterfaceColors.h"
#include "ITBUIInterfaceFonts.h"
#include "TBUIID.h"
#include "drawing/IGraphicsPort.h"
#include "drawing/IInterfaceColors.h"
#include "drawing/IViewPort.h"
#include "drawing/PNGIcon.h"
#include "drawing/StringUtils.h"
#include "objectmodel/CPMUnknown.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "session/ISession.h"
#include "ui/AGMGraphicsContext.h"
#include "ui/DVControlView.h"
#include "ui/IControlView.h"

namespace {

// Coordinates add up as reals, so a column may end a hair short of the right edge. With the edge
// at 300 and x at 299.999999999 the loop stops instead of drawing a sliver of a column.
constexpr double kBrowserTolerance = 1e-8;
constexpr int32 kBrowserRowHeight = ITBUIHierarchyData::kRowHeight;

void BrowserSetColor(IGraphicsPort* port, const RealAGMColor& color)
{
    port->setrgbcolor(color.red, color.green, color.blue);
}

void BrowserStrokeLine(IGraphicsPort* port, PMReal x1, PMReal y1, PMReal x2, PMReal y2)
{
    port->newpath();
    port->moveto(x1, y1);
    port->lineto(x2, y2);
    port->stroke();
}

// Left, bottom, right and top edges, each its own line.
void BrowserStrokeEdges(IGraphicsPort* port, const PMRect& box)
{
    BrowserStrokeLine(port, box.Left(), box.Top(), box.Left(), box.Bottom());
    BrowserStrokeLine(port, box.Left(), box.Bottom(), box.Right(), box.Bottom());
    BrowserStrokeLine(port, box.Right(), box.Bottom(), box.Right(), box.Top());
    BrowserStrokeLine(port, box.Right(), box.Top(), box.Left(), box.Top());
}

// Painting and layout are one pass: Draw gives the levels and members their frames as it goes, so
// the data's frames are those of the last paint. A change of scroll offset or content shows in
// them only after the next one.
class TBUIHierarchyBrowserView : public DVControlView {
public:
    explicit TBUIHierarchyBrowserView(IPMUnknown* boss) : DVControlView(boss) {}

    void Draw(IViewPort* viewPort, const RectRegion* updateRegion) override
    {
        PNGIcon marker, folder, item;
        marker.LoadIcon(kTBUIPluginID, RsrcID(20143));
        folder.LoadIcon(PluginID(0x16401), RsrcID(293));
        item.LoadIcon(PluginID(0x8c01), RsrcID(400));
        InterfacePtr<ITBUIInterfaceFonts> fonts(GetExecutionContextSession(), IID_ITBUIINTERFACEFONTS);
        InterfacePtr<ITBUIInterfaceColors> palette(GetExecutionContextSession(), IID_ITBUIINTERFACECOLORS);
        InterfacePtr<IGraphicsPort> port(viewPort, IID_IGRAPHICSPORT);
        // Left before gsave, so there is no graphics state to restore.
        if (!fonts || !palette || !port) return;
        const RealAGMColor background = palette->GetColor(10);
        const RealAGMColor selected = palette->GetColor(1);
        const RealAGMColor white{1, 1, 1};
        const RealAGMColor grey{0.5, 0.5, 0.5};
        const RealAGMColor label = palette->IsDarkInterface() ? white : RealAGMColor{0, 0, 0};

        const PMRect box = GetBBox();
        port->gsave();
        // Shifts the drawing so that the box's top left corner falls on the port's origin; the
        // code below can go on using the box's own coordinates.
        port->translate(-box.Left(), -box.Top());
        BrowserSetColor(port, white);
        // Stroked before the clip is set, which would cut off the half of the line lying outside
        // the box.
        BrowserStrokeEdges(port, box);
        port->newpath();
        port->rectpath(box.Left(), box.Top(), box.Width(), box.Height());
        port->clip();
        AGMGraphicsContext context(viewPort, this, updateRegion);

        InterfacePtr<ITBUIHierarchyData> data(this, IID_ITBUIHIERARCHYDATA);
        if (data) {
            data->UpdateScrollBarRange();
            data->UpdateScrollBarValue();
            data->ResetFrames();
            // The first paint fills the root level itself. The level count is read after this, so
            // the new level is drawn in the same pass.
            if (data->GetLevelCount() == 0) {
                PMString ignored;
                data->PopulateRoot(ignored);
            }
            const int32 n = data->GetLevelCount();
            data->SetBounds(box);
            const int32 s = data->GetSelectedLevelIndex();
            PMReal x = box.Left() + data->GetHorizontalOffset();
            int32 i = 0;
            // One turn for each column until the right edge is reached. Once the levels run out, a
            // last turn takes the remaining width as an empty column, which brings x to the edge
            // and ends the loop. Levels that would start beyond the edge get no frame in this
            // pass.
            while (ToDouble(x) < ToDouble(box.Right()) - kBrowserTolerance) {
                const int32 w = data->GetColumnWidth(i);
                ITBUIHierarchyData::Level* level = i < n ? data->GetLevel(i) : nullptr;
                // Keeps the column's own number, because i moves on before the rows are drawn.
                const int32 index = i;
                PMReal width = w;
                if (level)
                    ++i;
                else
                    width = box.Right() - x;
                PMReal y = box.Top();
                if (level) {
                    level->SetFrame(PMRect(x, box.Top(), x + width, box.Bottom()));
                    // The offset moves the rows but not the column's frame. Rows pushed above the
                    // top are still walked and framed, and the clip hides them.
                    y += level->GetScrollOffset();
                }
                // An empty column keeps this value, so its separator starts where the first row
                // would have been.
                PMReal lastBottom = y;
                int32 j = 0;
                // Goes on to the bottom edge even after the last member, just advancing y; j stays
                // at the member count then.
                while (ToDouble(y) < ToDouble(box.Bottom()) - kBrowserTolerance) {
                    const PMRect row(x, y, x + width, y + kBrowserRowHeight);
                    if (level && j < level->GetMemberCount()) {
                        ITBUIHierarchyData::LevelMember* member = level->GetMember(j);
                        // With level 2 selected, columns 0 and 1 keep only their current member at
                        // full strength, and columns from 2 on are not faded. A negative level
                        // index fades nothing.
                        const bool dimmed = index < s && j != level->GetCurrentMemberIndex();
                        lastBottom = row.Bottom();
                        member->SetFrame(row);
                        BrowserSetColor(port, member->IsSelected() ? selected : background);
                        port->setopacity(1);
                        port->fillrect(row.Left(), row.Top(), row.Width(), row.Height());
                        BrowserSetColor(port, white);
                        port->newpath();
                        port->rectpath(row.Left(), row.Top(), row.Width(), row.Height());
                        port->stroke();
                        // A copy, because the shortening below changes the string in place and the
                        // member's name must stay whole.
                        PMString name(member->GetName());
                        name.SetTranslatable(kFalse);
                        // Room for the icon on the left (24) and, with children, the marker on the
                        // right (20): a column 200 wide leaves 176 for a plain item and 156 for
                        // one with children.
                        const int32 labelWidth =
                            static_cast<int32>(ToDouble(width)) - 24 - (member->HasChildren() ? 20 : 0);
                        StringUtils::PMEllipsizeString(&context, labelWidth, name, fonts->GetFont());
                        StringUtils::PMDrawStringRGB(&context, PMPoint(row.Left() + 24, row.Top() + 15), name,
                                                     fonts->GetFont(), label);
                        const PMRect left(row.Left() + 2, row.Top(), row.Left() + 18, row.Bottom());
                        if (member->HasChildren()) {
                            marker.Draw(viewPort, PMRect(row.Right() - 16, row.Top(), row.Right(), row.Bottom()));
                            folder.Draw(viewPort, left);
                        } else {
                            item.Draw(viewPort, left);
                        }
                        // Comes last so that the half-opaque background covers the icon and the
                        // label as well as the row. The opacity goes back to 1 at once, or the
                        // next row's icons and text would be drawn at half strength.
                        if (dimmed) {
                            BrowserSetColor(port, background);
                            port->setopacity(0.5);
                            port->fillrect(row.Left(), row.Top(), row.Width(), row.Height());
                            port->setopacity(1);
                        }
                        ++j;
                    }
                    y += kBrowserRowHeight;
                }
                // The rows below the visible area keep their places for hit testing.
                for (; level && j < level->GetMemberCount(); ++j) {
                    // j and y carry on from the loop above, so these frames continue the column
                    // without a gap.
                    level->GetMember(j)->SetFrame(PMRect(x, y, x + width, y + kBrowserRowHeight));
                    y += kBrowserRowHeight;
                }
                x += width;
                port->setopacity(1);
                BrowserSetColor(port, grey);
                // Runs down the column's right edge from below the last row drawn, as the rows
                // have their own white outlines.
                BrowserStrokeLine(port, x, lastBottom, x, box.Bottom());
            }
        }
        // Without data the frame is drawn in white, as for a browser that does not have the focus.
        const RealAGMColor focus = data && data->HasFocus() ? palette->GetColor(15) : white;
        BrowserSetColor(port, focus);
        const PMRect frame = GetBBox();
        // Moved in by half a unit so that a line one unit wide lies wholly inside the clip.
        BrowserStrokeEdges(port, PMRect(frame.Left() + 0.5, frame.Top() + 0.5, frame.Right() - 0.5, frame.Bottom() - 0.5));
        // Undoes the shift and the clip set since gsave, so what is drawn next on the port is not
        // affected.
        port->grestore();
    }
};

}  // namespace

REGISTER_IMPLEMENTATION(TBUIHierarchyBrowserView, kTBUIHierarchyBrowserViewImpl)
