/*
 * Shows a cell's images as thumbnails in a balloon beside or near the cell, with paging and a
 * double click that picks the selected image, and can also paint a checkered test pattern over the
 * control. LayOut works from its input alone, in coordinates of the control; LayOutNow feeds it
 * the current state and moves the result to window coordinates. Each preview drawing lays out anew
 * and stores bounds, placement, page figures and thumbnail rectangles. Hit testing, clicks and
 * GetSelectedImageBounds read these, so they answer for what was last painted.
 */
#include "TBUITestSprite.h"

#include "ITBField.h"
#include "ITBFieldDefinition.h"
#include "ITBImageURLCaching.h"
#include "ITBPreferences.h"
#include "ITBProject.h"
#include "ITBTableController.h"
#include "ITBUIInterfaceColors.h"
#include "ITBUIInterfaceFonts.h"
#include "ITBUITableController.h"
#include "TBID.h"
#include "TBPictureOptions.h"
#include "TBRefCountedPtr.h"
#include "TBUIImageCache.h"
#include "TBUISpriteKinds.h"
#include "base/FileUtils.h"
#include "base/IDFile.h"
#include "drawing/IGraphicsPort.h"
#include "drawing/RectRegion.h"
#include "drawing/StringUtils.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "session/ISession.h"
#include "session/ISubject.h"
#include "session/IWorkspace.h"
#include "ui/IControlView.h"

#include <algorithm>
#include <cmath>

namespace {

// Margin round the thumbnails, gap between them, and the room of the page line.
constexpr int32 kMargin = 10;
constexpr int32 kGap = 4;
constexpr int32 kPageLine = 10;
// The balloon's pointer meets the cell this far below its top.
constexpr int32 kPointerDrop = 10;
// The paging strips along the balloon's left and right edges.
constexpr int32 kPagingStrip = 10;
constexpr MessageID kSelectedImageChange{0x5353C};
constexpr int32 kSaveProject = 1;

// The content must be smaller than the room by more than the tolerance in both directions: 100 by
// 50 does not fit a room 100 wide.
bool Fits(double width, double height, const PMRect& room)
{
    constexpr double kTolerance = 1e-8;
    return width < room.Width().GetValue() - kTolerance && height < room.Height().GetValue() - kTolerance;
}

// All four edges belong to the rectangle, so a point on the border counts as inside.
bool Holds(const PMRect& rect, int32 x, int32 y)
{
    return rect.Left() <= x && x <= rect.Right() && rect.Top() <= y && y <= rect.Bottom();
}

// Tries right of the cell, then left, then below the pointer and last above it, and takes the
// first that has room. Width and height are those of the body; only the side placements add the
// pointer's size to the width. All values count from the control's corner.
TBUITestSprite::ePlacement Place(const TBUITestSprite::LayoutInput& in, double width, double height)
{
    const double cellLeft = in.fCell.Left().GetValue();
    const double cellRight = in.fCell.Right().GetValue();
    const double cellTop = in.fCell.Top().GetValue();
    const double anchorY = in.fAnchor.Y().GetValue();
    const double withPointer = in.fPointerSize + width;
    // The first test keeps the room from being turned inside out when the cell reaches past the
    // table's right edge. With a table 400 wide and a cell ending at 150, a pointer of 10 and a
    // body of 230 fit, as 240 is less than 250.
    if (in.fTableWidth > cellRight &&
        Fits(withPointer, height, PMRect(cellRight, in.fHeaderHeight, in.fTableWidth, in.fTableHeight)))
        return TBUITestSprite::kRightOfCell;
    if (cellLeft > 0 && Fits(withPointer, height, PMRect(0, in.fHeaderHeight, cellLeft, in.fTableHeight)))
        return TBUITestSprite::kLeftOfCell;
    // Below and above, the body need only be narrower than the table, since LayOut slides it
    // sideways afterwards.
    if (anchorY + height < in.fTableHeight && width < in.fTableWidth) return TBUITestSprite::kBelowPointer;
    // The room above is measured from the cell's top, although the balloon will end at the
    // pointer's height.
    if (anchorY > 0 && width < in.fTableWidth && cellTop > height) return TBUITestSprite::kAbovePointer;
    return TBUITestSprite::kNowhere;
}

// The grid of `count` thumbnails that finds room, with the fewest columns given up.
TBUITestSprite::Layout LayOutGrid(const TBUITestSprite::LayoutInput& in, int32 count)
{
    TBUITestSprite::Layout layout;
    const int32 s = in.fSize;
    const double m = in.fPointerSize;
    const double cellLeft = in.fCell.Left().GetValue();
    const double cellRight = in.fCell.Right().GetValue();
    const double anchorY = in.fAnchor.Y().GetValue();
    int32 rows = 1;
    // Starts with one row and gives up a column at a time. Five thumbnails are tried as 5 by 1, 4
    // by 2, 3 by 2, 2 by 3 and 1 by 5 columns by rows.
    for (int32 cols = count; cols >= 1;) {
        // Three columns of size 80 need 240 + 20 + 8 = 268, and two rows 160 + 20 + 4 = 184. The
        // page line adds 10 more when not all images are on the page.
        const double width = double(cols) * s + 2 * kMargin + kGap * (cols - 1);
        const double height =
            double(rows) * s + 2 * kMargin + kGap * (rows - 1) + (count < in.fImageCount ? kPageLine : 0);
        const TBUITestSprite::ePlacement placement = Place(in, width, height);
        if (placement != TBUITestSprite::kNowhere) {
            // The bounds are final only in the direction the placement fixes: left and right
            // beside the cell, top and bottom above or below the pointer. The other direction
            // starts at 0 and is set by LayOut. Beside the cell the bounds include the pointer.
            switch (placement) {
                case TBUITestSprite::kRightOfCell:
                    layout.fBounds = PMRect(cellRight, 0, cellRight + m + width, height);
                    break;
                case TBUITestSprite::kLeftOfCell:
                    layout.fBounds = PMRect(cellLeft - (m + width), 0, cellLeft, height);
                    break;
                case TBUITestSprite::kAbovePointer:
                    layout.fBounds = PMRect(0, anchorY - height, width, anchorY);
                    break;
                default:
                    layout.fBounds = PMRect(0, anchorY, width, anchorY + height);
                    break;
            }
            layout.fPlacement = placement;
            layout.fColumns = cols;
            layout.fRows = rows;
            layout.fCount = count;
            return layout;
        }
        --cols;
        // Division rounded up, so that a last row that is only partly filled still counts.
        if (cols >= 1) rows = (count + cols - 1) / cols;
    }
    // No shape of this count has room; the caller sees the unset placement and tries one thumbnail
    // fewer.
    return layout;
}

// Lays down a path and paints nothing; the caller fills or strokes it. The path is not closed
// here, so callers repeat the first point at the end.
void Polygon(IGraphicsPort* port, std::initializer_list<PMPoint> points)
{
    port->newpath();
    bool first = true;
    for (const PMPoint& point : points) {
        if (first)
            port->moveto(point.X(), point.Y());
        else
            port->lineto(point.X(), point.Y());
        first = false;
    }
}

PMString CaptionOf(const TBUIImageCache& entry)
{
    PMString name;
    FileUtils::GetFileName(FileUtils::PMStringToSysFile(entry.GetImageText()), name);
    // An address names no file: its last part then.
    if (name.IsEmpty()) {
        const std::string text = entry.GetImageText().GetUTF8String();
        // Without a slash the search gives npos, and npos + 1 wraps round to 0, so the whole text
        // is taken.
        name = PMString(text.substr(text.find_last_of('/') + 1).c_str(), PMString::kDontTranslateDuringCall);
    }
    Utils<ITBImageURLCaching> caching;
    PMString hint;
    // A storage hint found in the text takes precedence over both names above.
    if (caching && caching->URLContainsLocalStorageLocationHint(entry.GetImageText(), nullptr, nullptr, nullptr, &hint))
        name = hint;
    name.SetTranslatable(kFalse);
    return name;
}

}  // namespace

// The preference is either a preset's number or a size in itself: 1 gives 120, 200 gives 200 and
// -1 gives 80. The values 0 to 2 therefore cannot mean pixels. Without preferences the smallest
// preset is used.
int32 TBUITestSprite::GetPreviewSize()
{
    constexpr int32 kPresets[] = {80, 120, 160};
    InterfacePtr<ITBPreferences> preferences(QuerySessionPreferences<ITBPreferences>());
    if (!preferences) return kPresets[0];
    const int32 size = preferences->GetPreviewSize();
    if (size >= 0 && size < 3) return kPresets[size];
    // A size below one pixel cannot be drawn: the smallest preset instead.
    return size < 1 ? kPresets[0] : size;
}

TBUITestSprite::Layout TBUITestSprite::LayOut(const LayoutInput& input)
{
    Layout layout;
    // Prefers many thumbnails over a wide grid: all shapes of one count are tried before the count
    // drops by one. With no images the loop does not run and the layout stays unset.
    for (int32 count = std::min(input.fImageCount, kMostPerPage); count >= 1; --count) {
        layout = LayOutGrid(input, count);
        if (layout.fPlacement != kNowhere) break;
    }
    // A reference, so the moves below change the layout that is returned.
    PMRect& b = layout.fBounds;
    const PMReal height = b.Height();
    const PMReal width = b.Width();
    switch (layout.fPlacement) {
        case kRightOfCell:
        case kLeftOfCell:
            // Centres the balloon on the height of its pointer's tip. With the cell's top at 100
            // and a height of 80, the tip is at 110 and the balloon runs from 70 to 150.
            b.MoveTo(PMPoint(b.Left(), input.fCell.Top() + kPointerDrop - height / 2));
            // One correction is enough: Place took this side only because the height is less than
            // the room between header and table bottom, so moving the balloon off one limit cannot
            // push it over the other.
            if (b.Top() < input.fHeaderHeight)
                b.MoveTo(PMPoint(b.Left(), input.fHeaderHeight));
            else if (b.Bottom() > input.fTableHeight)
                b.MoveTo(PMPoint(b.Left(), input.fTableHeight - height));
            break;
        case kAbovePointer:
        case kBelowPointer:
            // Starts at the pointer's x and is pushed back when it passes the table's edge. Place
            // has made sure that it is narrower than the table, so the push cannot take it past
            // the left edge.
            b.MoveTo(PMPoint(input.fAnchor.X(), b.Top()));
            if (b.Left() < 0)
                b.MoveTo(PMPoint(0, b.Top()));
            else if (b.Right() > input.fTableWidth)
                b.MoveTo(PMPoint(input.fTableWidth - width, b.Top()));
            break;
        default:
            break;
    }
    return layout;
}

TBUITestSprite::TBUITestSprite(ITBTableController* model, ITBUITableController* controller,
                               const ITBProjectProductField& field, const PMPoint& pointer)
    : fModelController(model), fController(controller), fAnchor(pointer)
{
    fFieldReference = field;
    ITBField* previewed = fFieldReference.GetField();
    // A reference that leads to no field leaves the image list empty, and Draw then paints no
    // preview.
    if (!previewed) return;
    K2Vector<PMString> names;
    PMString selected;
    previewed->GetImageList(names, selected);
    const ITBFieldDefinition* definition = previewed->GetFieldDefinition();
    // One flag for all images, taken from the field definition's picture options; a field without
    // a definition counts as not live.
    const int16 live =
        definition && definition->GetPictureOptions().GetLocationType() == TBPictureOptions::kLocationURLLive ? 1 : 0;
    for (int32 i = 0; i < names.Length(); ++i) {
        auto* entry = new TBUIImageCache(1);
        fImages.Append(entry);
        entry->SetIsURL(live);
        entry->SetImageText(names[static_cast<size_t>(i)]);
        // With repeated names the last one is the selected one.
        if (names[static_cast<size_t>(i)] == selected) fSelectedIndex = i;
    }
}

// Makes a sprite for the test pattern: it adds no images, so Draw passes over the balloon, and the
// pattern flag makes it paint the checkered area.
TBUITestSprite::TBUITestSprite(ITBTableController* model, ITBUITableController* controller)
    : fPointerSize(0),
      fVisible(1),
      fModelController(model),
      fController(controller),
      fSelectedIndex(0),
      fCurrentPage(0),
      fTestPattern(1)
{
}

TBUITestSprite::~TBUITestSprite() = default;

int32 TBUITestSprite::GetTypeMask() const
{
    return TBUISpriteKind::kImagePreview;
}

// The control's top left corner in window coordinates, the offset between the sprite's stored
// points and the layout's. Without a view it is (0, 0), and the two systems then coincide.
PMPoint TBUITestSprite::GetOrigin() const
{
    InterfacePtr<IControlView> view(fController, IID_ICONTROLVIEW);
    if (!view) return PMPoint(0, 0);
    const PMRect box = view->GetBBox();
    return PMPoint(box.Left(), box.Top());
}

TBUITestSprite::Layout TBUITestSprite::LayOutNow() const
{
    if (!fModelController) return Layout();
    const PMPoint origin = GetOrigin();
    LayoutInput input;
    input.fImageCount = fImages.Length();
    input.fSize = GetPreviewSize();
    input.fPointerSize = fPointerSize;
    input.fCell = fCellRect;
    // Cell and pointer are kept in window coordinates, the table's sizes count from its own
    // corner. With the control at (100, 50), a cell starting at x 220 enters the layout at 120,
    // and a balloon laid out at x 230 comes back at 330.
    input.fCell.MoveRel(-origin.X(), -origin.Y());
    input.fAnchor = PMPoint(fAnchor.X() - origin.X(), fAnchor.Y() - origin.Y());
    input.fTableWidth = fModelController->GetTableWidth();
    input.fTableHeight = fModelController->GetTableHeight();
    input.fHeaderHeight = fModelController->GetHeaderHeight();
    Layout layout = LayOut(input);
    layout.fBounds.MoveRel(origin.X(), origin.Y());
    return layout;
}

RectRegion* TBUITestSprite::QueryUpdateRegion() const
{
    if (!fVisible || !fModelController) return new RectRegion();
    const PMPoint origin = GetOrigin();
    // An 80 by 80 square taken from the cell alone: a cell with right 200 and bottom 100 gives 220
    // to 300 across and 50 to 130 down, before it is cut to the table's area.
    PMRect square(fCellRect.Right() + 20, fCellRect.Bottom() - 50, fCellRect.Right() + 100, fCellRect.Bottom() + 30);
    square.ConstrainTo(PMRect(origin.X(), origin.Y(), origin.X() + fModelController->GetTableWidth(),
                              origin.Y() + fModelController->GetTableHeight()));
    return new RectRegion(square);
}

void TBUITestSprite::SetCellRect(const PMRect& cell)
{
    fCellRect = cell;
    // Giving the sprite a cell also shows it again if it was hidden.
    fVisible = 1;
}

void TBUITestSprite::Draw(IGraphicsPort* port, IGraphicsContext* context)
{
    // Cleared first and set again only by a balloon that found room or by the test pattern, so
    // afterwards it tells whether this drawing showed something.
    fAlive = 0;
    if (!port) return;
    if (fVisible && fImages.Length() > 0) {
        // Keeps the colours, opacity and line width set for the balloon from reaching what is
        // drawn next.
        port->gsave();
        DrawPreview(port, context);
        port->grestore();
    }
    if (fTestPattern) DrawTestPattern(port);
}

void TBUITestSprite::BalloonPath(IGraphicsPort* port, const PMRect& b) const
{
    // Reads fPlacement, which must therefore be stored before the call. For a cell ending at 150
    // with the tip at y 110 and a pointer of 10, the pointer runs from (150, 110) to (160, 100)
    // and (160, 120), and the body begins at x 160.
    const PMReal m = fPointerSize;
    const PMReal y0 = fCellRect.Top() + kPointerDrop;
    const PMReal cellLeft = fCellRect.Left();
    const PMReal cellRight = fCellRect.Right();
    switch (fPlacement) {
        case kRightOfCell:
            Polygon(port, {PMPoint(cellRight, y0), PMPoint(cellRight + m, y0 - m), PMPoint(b.Left() + m, b.Top()),
                           PMPoint(b.Right(), b.Top()), PMPoint(b.Right(), b.Bottom()),
                           PMPoint(b.Left() + m, b.Bottom()), PMPoint(cellRight + m, y0 + m), PMPoint(cellRight, y0)});
            break;
        case kLeftOfCell:
            Polygon(port, {PMPoint(cellLeft, y0), PMPoint(cellLeft - m, y0 - m), PMPoint(b.Right() - m, b.Top()),
                           PMPoint(b.Left(), b.Top()), PMPoint(b.Left(), b.Bottom()),
                           PMPoint(b.Right() - m, b.Bottom()), PMPoint(cellLeft - m, y0 + m), PMPoint(cellLeft, y0)});
            break;
        // Above and below the pointer the balloon is a plain rectangle without a tip.
        default:
            Polygon(port, {PMPoint(b.Left(), b.Top()), PMPoint(b.Left(), b.Bottom()), PMPoint(b.Right(), b.Bottom()),
                           PMPoint(b.Right(), b.Top()), PMPoint(b.Left(), b.Top())});
            break;
    }
}

void TBUITestSprite::DrawPreview(IGraphicsPort* port, IGraphicsContext* context)
{
    const Layout layout = LayOutNow();
    fBounds = layout.fBounds;
    fPlacement = layout.fPlacement;
    fPerPage = layout.PerPage();
    // No room: the stored count of 0 makes HitTest refuse all points and GetSelectedImageBounds
    // answer an empty rectangle, and fAlive stays 0.
    if (fPerPage == 0) return;
    InterfacePtr<ITBUIInterfaceFonts> fonts(GetExecutionContextSession(), IID_ITBUIINTERFACEFONTS);
    const int32 s = GetPreviewSize();
    const int32 n = fImages.Length();

    port->setrgbcolor(0, 0, 0);
    // Rounded up: seven images at three a page make three pages.
    fPageCount = n <= fPerPage ? 1 : (n + fPerPage - 1) / fPerPage;
    // Pages count from 1. The number can be out of range here, as when a larger balloon now holds
    // more per page and there are fewer pages, or when it is still 0.
    fCurrentPage = std::clamp(fCurrentPage, 1, fPageCount);
    fAlive = 1;

    const PMRect& b = fBounds;
    const PMReal y0 = fCellRect.Top() + kPointerDrop;
    BalloonPath(port, b);
    port->setrgbcolor(1.0, 0.9725490196078431, 0.596078431372549);
    port->setopacity(0.8);
    port->fill();
    // Only the balloon's ground is translucent; outline, text and arrows are drawn at full
    // opacity.
    port->setopacity(1);
    if (fPlacement == kRightOfCell || fPlacement == kLeftOfCell) {
        // The outline is laid down again for the stroke instead of counting on the path to outlast
        // the fill.
        BalloonPath(port, b);
        port->setrgbcolor(0, 0, 0);
        port->setlinewidth(0.5);
        port->stroke();
    }
    if (fPageCount > 1) {
        PMString line;
        line.AppendNumber(fCurrentPage);
        line.Append(PMString(" / ", PMString::kDontTranslateDuringCall));
        line.AppendNumber(fPageCount);
        line.SetTranslatable(kFalse);
        if (fonts)
            StringUtils::PMDrawString(context, PMPoint(b.Left() + 20, b.Bottom() - 6), line, fonts->GetFont(), 12);
        port->setrgbcolor(0, 0, 0);
        // An arrow is drawn only in a direction that has a page to go to, so the first page lacks
        // the left one and the last page the right one.
        if (fCurrentPage > 1) {
            const PMReal tip = b.Left() + (fPlacement == kRightOfCell ? 4 : 2);
            Polygon(port, {PMPoint(tip, y0), PMPoint(tip + 5, y0 - 5), PMPoint(tip + 5, y0 + 5), PMPoint(tip, y0)});
            port->fill();
        }
        if (fCurrentPage < fPageCount) {
            const PMReal tip = b.Right() - (fPlacement == kRightOfCell ? 2 : 4);
            Polygon(port, {PMPoint(tip, y0), PMPoint(tip - 5, y0 - 5), PMPoint(tip - 5, y0 + 5), PMPoint(tip, y0)});
            port->fill();
        }
    }

    // A copy, since fBounds must keep the whole balloon for hit testing. Bounds from 150 to 260
    // with a pointer of 10 on the left shrink to 160 to 260 and, less the margins, to 170 to 250,
    // just the room of one thumbnail of 80.
    PMRect content = b;
    if (fPlacement == kRightOfCell) content.Left() += fPointerSize;
    if (fPlacement == kLeftOfCell) content.Right() -= fPointerSize;
    content.Inset(kMargin, kMargin);
    // Rebuilt at each drawing for the shown page alone, in image order, so that entry k belongs to
    // the page's first image plus k. DoubleClick and GetSelectedImageBounds depend on this.
    fThumbnailRects.clear();
    // With three a page, page 2 starts at image 3.
    int32 index = (fCurrentPage - 1) * fPerPage;
    for (int32 r = 0; r < layout.fRows && index < n; ++r) {
        for (int32 c = 0; c < layout.fColumns && index < n; ++c, ++index) {
            const PMReal left = content.Left() + c * (s + kGap);
            const PMReal top = content.Top() + r * (s + kGap);
            PMRect thumb(left, top, left + s, top + s);
            fThumbnailRects.push_back(thumb);
            TBUIImageCache* entry = fImages.GetAt(static_cast<uint32>(index));
            // Images are loaded when their page is first drawn, so pages not looked at cost
            // nothing.
            if (!entry->IsCached()) entry->Cache(fFieldReference, s, 1);
            // The image could not be had, so its name stands in its place, shortened to the
            // thumbnail's width less one unit at each side.
            if (!entry->IsCached() && fonts) {
                PMString caption = CaptionOf(*entry);
                const int32 x = static_cast<int32>(std::trunc(thumb.Left().GetValue())) + 1;
                const int32 y = static_cast<int32>(std::trunc(thumb.Top().GetValue())) + s / 2;
                const int32 w = static_cast<int32>(std::trunc(thumb.Width().GetValue())) - 2;
                StringUtils::PMEllipsizeString(context, w, caption, fonts->GetFont(), nullptr, kTrue);
                const PMReal textWidth = StringUtils::PMMeasureString(context, caption, fonts->GetFont()).X();
                // Centred in the remaining width: a thumbnail at 170 of size 80 gives x 171 and w
                // 78, and a text 50 wide then starts at 185.
                StringUtils::PMDrawString(context, PMPoint(x + (w - textWidth) / 2, y + 4), caption, fonts->GetFont(),
                                          12);
            }
            // Called for images that are not cached as well, after the caption.
            entry->Draw(port, thumb, index == fSelectedIndex ? 1 : 0, 1);
        }
    }
}

void TBUITestSprite::DrawTestPattern(IGraphicsPort* port)
{
    const PMPoint origin = GetOrigin();
    PMReal width = fModelController ? fModelController->GetTableWidth() : 0;
    PMReal height = fModelController ? fModelController->GetTableHeight() : 0;
    // The view's box, when there is one, replaces the table's size, so the pattern covers the
    // whole control.
    if (InterfacePtr<IControlView> view(fController, IID_ICONTROLVIEW); view) {
        width = view->GetBBox().Width();
        height = view->GetBBox().Height();
    }
    // The pattern writes over the anchor and the cell rectangle, so a preview drawn later with the
    // same sprite would start from the whole control.
    fAnchor = PMPoint(width, height);
    fCellRect = PMRect(origin.X(), origin.Y(), origin.X() + width, origin.Y() + height);
    InterfacePtr<ITBUIInterfaceColors> palette(GetExecutionContextSession(), IID_ITBUIINTERFACECOLORS);
    port->gsave();
    if (palette) {
        const RealAGMColor& background = palette->GetColor(0);
        port->setrgbcolor(background.red, background.green, background.blue);
    }
    port->fillrect(fCellRect.Left(), fCellRect.Top(), width, height);
    // Set after the background's fill, so that only the squares and the border are faint.
    port->setopacity(0.1);
    port->setrgbcolor(0, 0, 0);
    // Tiles of 40, with one more than fit so that the remainder is covered: a width of 300 gives 7
    // + 1 = 8 columns, which reach to 320.
    const int32 cols = std::max<int32>(1, static_cast<int32>(width.GetValue()) / 40) + 1;
    const int32 rows = std::max<int32>(1, static_cast<int32>(height.GetValue()) / 40) + 1;
    for (int32 j = 0; j < rows; ++j) {
        for (int32 i = 0; i < cols; ++i) {
            // Two squares of 20 on the diagonal of each tile; side by side, the tiles make a
            // checkerboard.
            port->fillrect(fCellRect.Left() + 40 * i, fCellRect.Top() + 40 * j, 20, 20);
            port->fillrect(fCellRect.Left() + 40 * i + 20, fCellRect.Top() + 40 * j + 20, 20, 20);
        }
    }
    port->setlinewidth(1);
    port->newpath();
    port->rectpath(fCellRect.Left(), fCellRect.Top(), width - 1, height - 1);
    port->stroke();
    port->grestore();
    fAlive = 1;
}

bool16 TBUITestSprite::HitTest(int32 x, int32 y) const
{
    // Tests the page count first, because fBounds means something only when the last layout found
    // room. The bounds include the balloon's pointer beside the cell.
    return fPerPage > 0 && Holds(fBounds, x, y);
}

bool16 TBUITestSprite::Click(IEvent*, int32 x, int32 y)
{
    // The strips are measured on the whole bounds as last drawn. A click there changes only the
    // page number; the new page shows at the next drawing. A click elsewhere is answered with
    // kFalse.
    PMRect right = fBounds;
    right.Left() = right.Right() - kPagingStrip;
    PMRect left = fBounds;
    left.Right() = left.Left() + kPagingStrip;
    if (Holds(right, x, y) && fCurrentPage < fPageCount) {
        ++fCurrentPage;
        return kTrue;
    }
    if (Holds(left, x, y) && fPageCount > 1) {
        --fCurrentPage;
        return kTrue;
    }
    return kFalse;
}

bool16 TBUITestSprite::DoubleClick(IEvent*, int32 x, int32 y)
{
    int32 position = -1;
    for (int32 i = 0; i < static_cast<int32>(fThumbnailRects.size()) && position < 0; ++i)
        if (Holds(fThumbnailRects[static_cast<size_t>(i)], x, y)) position = i;
    if (position < 0) return kFalse;
    // Turns the place on the page into an index over all images: on page 2 with three a page, the
    // second thumbnail is 3 + 1 = 4.
    const int32 index = (fCurrentPage - 1) * LayOutNow().PerPage() + position;
    // The image is already the selected one: the click counts as taken, but nothing is written,
    // saved or announced.
    if (index == fSelectedIndex) return kTrue;
    if (index >= fImages.Length()) return kFalse;
    ITBField* field = GetField();
    ITBProject* project = fFieldReference.GetProject();
    if (field) {
        // The content as it was, to go back to when the project cannot keep the change.
        TBRefCountedPtr<ITBField> before(field->Duplicate(), kTrue);
        field->SetSelectedImage(fImages.GetAt(static_cast<uint32>(index))->GetImageText(),
                                fFieldReference.GetProduct());
        PMString error;
        // A result other than 0 counts as failure. The field then gets its former content back,
        // and the return comes before fSelectedIndex changes, so the sprite goes on marking the
        // old image.
        if (project && project->Save(kSaveProject, error, 0) != 0) {
            if (before) before->Clone(field);
            return kFalse;
        }
    }
    fSelectedIndex = index;
    ISession* session = GetExecutionContextSession();
    InterfacePtr<IWorkspace> workspace(session ? session->QueryWorkspace() : nullptr);
    InterfacePtr<ISubject> subject(workspace, IID_ISUBJECT);
    if (!subject) return kFalse;
    // Tells the workspace's observers, after the field has been changed and saved, so that those
    // who read it now find the new image.
    subject->Change(kSelectedImageChange, IID_ITBPANELUPDATEPROTOCOL, nullptr);
    // Redraws the table, which also moves the selection mark to the new thumbnail.
    if (fController) fController->ForceRedraw(nullptr, kTrue);
    return kTrue;
}

PMRect TBUITestSprite::GetSelectedImageBounds() const
{
    // The thumbnails are those of the shown page: the selected image's index counts from the
    // first image of all.
    const int32 onPage = fSelectedIndex - (fCurrentPage - 1) * fPerPage;
    // With three a page and page 2 shown, image 4 is entry 1, while image 1 gives -2 and so an
    // empty rectangle. The size test also covers a short last page and a sprite not yet drawn.
    if (fSelectedIndex < 0 || fPerPage == 0 || onPage < 0 || onPage >= static_cast<int32>(fThumbnailRects.size()))
        return PMRect(0, 0, 0, 0);
    return fThumbnailRects[static_cast<size_t>(onPage)];
}
