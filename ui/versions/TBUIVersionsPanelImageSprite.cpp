/*
 * Draws one version slot's thumbnails over the versions table and turns pointer events on them
 * into frame changes or a document selection. AddFor makes a sprite when exactly one version and
 * one slot are selected, and the constructor then fills three parallel lists: previews, containers
 * and image sizes. Each Draw lays the sizes out into pages again and stores the pages, page count
 * and arrow squares, which PointerTest and DoubleClick read later. Hit testing therefore answers
 * for the last drawn state, and before a first Draw there are no pages to hit. Actions that change
 * the table's content are announced on the table model's subject, with this sprite and the
 * container held until the call is over.
 */
#include "TBUIVersionsPanelImageSprite.h"

#include "ContainerData.h"
#include "ITBPreferences.h"
#include "ITBTableController.h"
#include "ITBUITableController.h"
#include "ITBVersionData.h"
#include "TBUIID.h"
#include "TBUIImageCache.h"
#include "TBUISpriteKinds.h"
#include "TBUIVersionsPanelObserver.h"
#include "drawing/IDrawingMode.h"
#include "drawing/IGraphicsPort.h"
#include "drawing/RectRegion.h"
#include "objectmodel/InterfacePtr.h"
#include "session/ISession.h"
#include "session/ISubject.h"
#include "ui/IControlView.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <tuple>

namespace {

// Absorbs rounding in the layout comparisons, so that a cell ending exactly on the area's edge
// still counts as inside.
constexpr double kImageSpriteTolerance = 1e-8;
// Room between thumbnails, the page arrows' side and the corner icon's square.
constexpr double kImageSpriteGap = 8;
constexpr double kImageSpriteArrow = 15;
constexpr double kImageSpriteIcon = 12;

// All four edges count as inside. A rectangle of zero size therefore still holds its own corner
// point, which is why PointerTest also asks for an arrow's width.
bool ImageSpriteHolds(const PMRect& rect, double x, double y)
{
    return ToDouble(rect.Left()) <= x && x <= ToDouble(rect.Right()) && ToDouble(rect.Top()) <= y &&
           y <= ToDouble(rect.Bottom());
}

bool ImageSpriteContains(const PMRect& outer, const PMRect& inner)
{
    const double t = kImageSpriteTolerance;
    return ToDouble(inner.Left()) >= ToDouble(outer.Left()) - t && ToDouble(inner.Top()) >= ToDouble(outer.Top()) - t &&
           ToDouble(inner.Right()) <= ToDouble(outer.Right()) + t &&
           ToDouble(inner.Bottom()) <= ToDouble(outer.Bottom()) + t;
}

// Sort key that ignores the case of plain letters. A null container gives an empty key and so
// sorts first. The cast to unsigned char is needed because tolower is undefined for the negative
// values that bytes of UTF-8 sequences may have as char.
std::string ImageSpriteKey(const ContainerData* container)
{
    std::string key = container ? container->GetFrameName().GetUTF8String() : std::string();
    for (char& c : key) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return key;
}

// The port's drawing mode set for a while, the previous one back at the end.
class ImageSpriteDrawingMode {
public:
    // A port without a drawing mode interface leaves fMode null, and then both the constructor and
    // the destructor do nothing.
    ImageSpriteDrawingMode(IGraphicsPort* port, int32 mode) : fMode(port, IID_IDRAWINGMODE)
    {
        if (!fMode) return;
        fPrevious = fMode->GetDrawingMode();
        fMode->SetDrawingMode(mode);
    }
    ~ImageSpriteDrawingMode()
    {
        if (fMode) fMode->SetDrawingMode(fPrevious);
    }
    // A copy would set the previous mode back a second time, at a moment of its own.
    ImageSpriteDrawingMode(const ImageSpriteDrawingMode&) = delete;
    ImageSpriteDrawingMode& operator=(const ImageSpriteDrawingMode&) = delete;

private:
    InterfacePtr<IDrawingMode> fMode;
    int32 fPrevious = 0;
};

// Fills with whatever colour and opacity the port has at the time, so the caller sets both first.
void ImageSpriteTriangle(IGraphicsPort* port, const PMPoint& a, const PMPoint& b, const PMPoint& c)
{
    port->newpath();
    port->moveto(a.X(), a.Y());
    port->lineto(b.X(), b.Y());
    port->lineto(c.X(), c.Y());
    port->closepath();
    port->fill();
}

// A counted object held for the length of a call that may rebuild the table holding it.
template <class T>
class ImageSpriteKeepAlive {
public:
    // Takes its own reference and gives back exactly that one at the end of the scope; null is
    // accepted.
    explicit ImageSpriteKeepAlive(T* object) : fObject(object)
    {
        if (fObject) fObject->AddRef();
    }
    ~ImageSpriteKeepAlive()
    {
        if (fObject) fObject->Release();
    }
    ImageSpriteKeepAlive(const ImageSpriteKeepAlive&) = delete;
    ImageSpriteKeepAlive& operator=(const ImageSpriteKeepAlive&) = delete;

private:
    T* fObject;
};

}  // namespace

// The result is at least 3: the values 0 to 2 pick from the table, negative ones fall back to 80,
// and anything else is returned as it is. LayOut and the constructor both use it as the side of
// the square a thumbnail has to fit.
int32 TBUIVersionsPanelImageSprite::GetPreviewSize()
{
    constexpr int32 kSizes[] = {80, 120, 160};
    InterfacePtr<ITBPreferences> preferences(QuerySessionPreferences<ITBPreferences>());
    if (!preferences) return kSizes[0];
    const int32 size = preferences->GetPreviewSize();
    if (size >= 0 && size < 3) return kSizes[size];
    // A side below one unit would lay nothing out: the smallest size then.
    return size < 1 ? kSizes[0] : size;
}

// Works in two passes: the first only decides which page an image belongs to, the second gives the
// rectangles their real places. With an area of 200 by 200, a size of 80 and images of 80 by 80,
// cells are 88 wide, so two fit in a row and rows start at 0 and 80. That makes four images a
// page, and the fifth opens page two. The size must be above zero, or the row loop would not
// advance.
std::vector<TBUIVersionsPanelImageSprite::Page> TBUIVersionsPanelImageSprite::LayOut(
    const std::vector<PMRect>& images, int32 size, const PMRect& area)
{
    const double t = kImageSpriteTolerance;
    const double s = size;
    const double right = ToDouble(area.Right());
    const double bottom = ToDouble(area.Bottom());
    std::vector<Page> pages(1);
    // Which page each image goes on: rows from the top left, a new page when the rows run out.
    double x = 0, y = 0;
    // Counts the images that found a place. Images are placed without skipping one, so the pages
    // together hold an unbroken run from the first image on, and FirstOfCurrentPage can turn a
    // page position into a list index.
    size_t placed = 0;
    for (; placed < images.size(); ++placed) {
        const double w = ToDouble(images[placed].Width());
        const double h = ToDouble(images[placed].Height());
        bool done = false;
        // True when the image is about to be tried on a page that holds nothing yet. Without this
        // flag an image wider than the area would open new pages without end.
        bool freshPage = pages.back().empty() && x == 0 && y == 0;
        while (!done) {
            while (y + s <= bottom + t) {
                const PMRect cell(x, y, x + w + kImageSpriteGap, y + s);
                if (ImageSpriteContains(area, cell)) {
                    // Only the width and height of this rectangle matter later, as the second pass
                    // replaces its position. The gap belongs to the cell and is left out here.
                    pages.back().push_back(PMRect(x, y, x + w, y + h));
                    x += w + kImageSpriteGap;
                    done = true;
                    break;
                }
                // The next row, also for a cell left of the area (that one would never fit):
                // the rows always run out.
                y += s;
                x = 0;
            }
            if (done) break;
            // Not even an empty page holds it: stop paging, keep what was placed.
            if (freshPage) break;
            pages.emplace_back();
            x = 0;
            y = 0;
            freshPage = true;
        }
        if (!done) break;
    }
    // The last page is empty when there were no images or when the last one tried fitted nowhere.
    // Dropping it keeps the page count true, and no images give no pages.
    if (pages.back().empty()) pages.pop_back();
    // Their places: each page from its last thumbnail at the bottom right corner backwards.
    for (Page& page : pages) {
        double px = right, py = bottom;
        // Going backwards puts the page's last image nearest the corner and keeps the reading
        // order. In the 200 by 200 example the fourth image spans 120 to 200 and the third 32 to
        // 112; for the second only 24 remain, so it starts the row above at the right edge.
        for (size_t k = page.size(); k-- > 0;) {
            const double w = ToDouble(page[k].Width());
            const double h = ToDouble(page[k].Height());
            if (px - (w + kImageSpriteGap) <= 0 + t) {
                px = right;
                py -= s;
            }
            PMRect thumb(px - w, py - h, px, py);
            // Half the gap goes to the right of the thumbnail, and a low image is centred in its
            // row: with a size of 80 and a height of 40 it moves up by 20.
            thumb.MoveRel(-4, -(s - h) / 2);
            page[k] = thumb;
            px -= w + kImageSpriteGap;
        }
    }
    return pages;
}

bool16 TBUIVersionsPanelImageSprite::AddFor(ITBVersionData* versions, ITBTableController* model,
                                            ITBUITableController* controller, const PMRect& frame)
{
    if (!versions || !model) return kFalse;
    const K2Vector<PMString>& selected = versions->GetSelectedVersions();
    const K2Vector<PMString>& slots = versions->GetSelectedSlots();
    if (selected.size() != 1 || slots.size() != 1) return kFalse;
    K2Vector<ContainerData*> containers;
    versions->GetContainersForSlot(VersionSlot(selected[0], slots[0]), containers, nullptr);
    if (containers.empty()) return kFalse;
    // The sprite goes straight to the table model and no pointer to it is kept here. The answer is
    // kTrue even when none of the containers turns out to have a preview; such a sprite draws
    // nothing.
    model->AddSprite(new TBUIVersionsPanelImageSprite(model, controller, frame, containers));
    return kTrue;
}

TBUIVersionsPanelImageSprite::TBUIVersionsPanelImageSprite(ITBTableController* model,
                                                           ITBUITableController* controller, const PMRect& frame,
                                                           K2Vector<ContainerData*>& containers)
    : fFrame(frame), fModel(model), fController(controller)
{
    // A stable sort, so that containers with the same frame name keep the order the version data
    // gave them.
    std::stable_sort(containers.begin(), containers.end(), [](const ContainerData* a, const ContainerData* b) {
        return ImageSpriteKey(a) < ImageSpriteKey(b);
    });
    InterfacePtr<ITBVersionData> versions(TBUIVersionsPanelObserver::QueryFrontVersionData());
    // Without version data the lists stay empty, which Draw and QueryUpdateRegion take as nothing
    // to show.
    if (!versions) return;
    const double s = GetPreviewSize();
    for (ContainerData* container : containers) {
        if (!container) continue;
        TBUIImageCache* preview = versions->GetContainerPreview(container);
        if (!preview) continue;
        if (container->IsPlaceHolder() || versions->IsErrorOnAnyInstanceOf(container))
            preview->SetFrameColor(0.5, 0, 0);
        else
            preview->SetFrameColor(0, 0.5, 0);
        // The two lists and fImageRects below grow together, so one index stands for the same
        // thumbnail in all three. A container that is skipped must be skipped in all of them.
        fPreviews.Append(preview);
        fContainers.Append(container);
        // A preview not cached yet takes the full square; a cached one takes its own size, capped
        // at the square. With a side of 80, a cached preview of 100 by 40 becomes 80 by 40.
        const double w = preview->IsCached() ? std::min<double>(preview->GetPreviewWidth(), s) : s;
        const double h = preview->IsCached() ? std::min<double>(preview->GetPreviewHeight(), s) : s;
        fImageRects.push_back(PMRect((s - w) / 2, (s - h) / 2, (s + w) / 2, (s + h) / 2));
    }
}

TBUIVersionsPanelImageSprite::~TBUIVersionsPanelImageSprite() = default;

int32 TBUIVersionsPanelImageSprite::GetTypeMask() const
{
    return TBUISpriteKind::kVersionsPanelImage;
}

// Follows the control's present size, so a resized table is laid out anew at the next Draw. The
// frame handed in serves only when the controller has no view.
PMRect TBUIVersionsPanelImageSprite::GetArea() const
{
    InterfacePtr<IControlView> view(fController, IID_ICONTROLVIEW);
    const PMRect box = view ? view->GetFrame() : fFrame;
    return PMRect(0, 0, box.Width(), box.Height());
}

RectRegion* TBUIVersionsPanelImageSprite::QueryUpdateRegion() const
{
    if (fPreviews.Length() == 0) return new RectRegion();
    return new RectRegion(GetArea());
}

void TBUIVersionsPanelImageSprite::SetCellRect(const PMRect& cell)
{
    fFrame = cell;
    fVisible = 1;
}

// Sums the sizes of the pages before the current one: with pages of 4, 4 and 1 thumbnails and page
// 3 current, the result is 8.
int32 TBUIVersionsPanelImageSprite::FirstOfCurrentPage() const
{
    int32 first = 0;
    for (int32 page = 1; page < fCurrentPage && page <= static_cast<int32>(fPages.size()); ++page)
        first += static_cast<int32>(fPages[static_cast<size_t>(page - 1)].size());
    return first;
}

void TBUIVersionsPanelImageSprite::Draw(IGraphicsPort* port, IGraphicsContext*)
{
    if (!port || fPreviews.Length() == 0) return;
    const PMRect area = GetArea();
    fPages = LayOut(fImageRects, GetPreviewSize(), area);
    port->gsave();
    // Emptied at each draw, so an arrow that is dimmed or not needed leaves no square for
    // PointerTest to hit.
    fNextArrow = PMRect();
    fPreviousArrow = PMRect();
    fPageCount = static_cast<int32>(fPages.size());
    // Brings the page back into range when the layout has shrunk: page 3 of 2 becomes 2. With no
    // pages it becomes 1, which is above the count, so the block that draws thumbnails is skipped.
    fCurrentPage = std::max(1, std::min(fCurrentPage, fPageCount));
    if (fPageCount >= 2) {
        // Lives only for the arrows: its destructor sets the old mode back before the thumbnails
        // are drawn.
        ImageSpriteDrawingMode mode(port, 2);
        port->setrgbcolor(0, 0, 0);
        const PMRect next(area.Right() - kImageSpriteArrow, area.Bottom() - kImageSpriteArrow, area.Right(),
                          area.Bottom());
        const PMRect previous(next.Left() - kImageSpriteArrow, next.Top(), next.Left(), next.Bottom());
        const bool nextOn = fCurrentPage < fPageCount;
        const bool previousOn = fCurrentPage > 1;
        for (const auto& [square, on, forward] : {std::tuple{next, nextOn, true}, {previous, previousOn, false}}) {
            port->setopacity(on ? 1 : 0.2);
            port->setrgbcolor(0, 0, 0);
            port->fillrect(square.Left(), square.Top(), square.Width(), square.Height());
            if (on) (forward ? fNextArrow : fPreviousArrow) = square;
            PMRect inner(square);
            inner.Inset(3, 3);
            port->setrgbcolor(1, 1, 1);
            if (forward)
                ImageSpriteTriangle(port, PMPoint(inner.Left(), inner.Top()),
                                    PMPoint(inner.Right(), (inner.Top() + inner.Bottom()) / 2),
                                    PMPoint(inner.Left(), inner.Bottom()));
            else
                ImageSpriteTriangle(port, PMPoint(inner.Right(), inner.Top()),
                                    PMPoint(inner.Left(), (inner.Top() + inner.Bottom()) / 2),
                                    PMPoint(inner.Right(), inner.Bottom()));
        }
        port->setopacity(1);
    }
    if (fCurrentPage <= fPageCount) {
        const Page& page = fPages[static_cast<size_t>(fCurrentPage - 1)];
        const int32 first = FirstOfCurrentPage();
        for (size_t k = 0; k < page.size(); ++k)
            if (TBUIImageCache* preview = fPreviews.GetAt(static_cast<uint32>(first + static_cast<int32>(k))))
                preview->Draw(port, page[k], 1, 1);
    }
    port->grestore();
}

void TBUIVersionsPanelImageSprite::Announce() const
{
    InterfacePtr<ISubject> subject(fModel, IID_ISUBJECT);
    if (subject) subject->Change(kTBUIVersionsPanelChangedMessage, IID_ITBUIVERSIONSPREVIEWCHANGE, nullptr);
}

// The arrows are tested before the thumbnails, so where they overlap the arrow takes the point. A
// click then acts only on a corner icon; one elsewhere on a thumbnail is answered with kFalse.
bool16 TBUIVersionsPanelImageSprite::PointerTest(int32 x, int32 y, bool16 click)
{
    InterfacePtr<ITBVersionData> versions(TBUIVersionsPanelObserver::QueryFrontVersionData());
    if (!fModel || !versions) return kFalse;
    const double px = x + 1, py = y + 1;
    if (ImageSpriteHolds(fNextArrow, px, py) && fNextArrow.Width() > 0 && fCurrentPage < fPageCount) {
        if (click) ++fCurrentPage;
        return kTrue;
    }
    if (ImageSpriteHolds(fPreviousArrow, px, py) && fPreviousArrow.Width() > 0 && fPageCount > 1) {
        if (click) --fCurrentPage;
        return kTrue;
    }
    if (fCurrentPage < 1 || fCurrentPage > static_cast<int32>(fPages.size())) return kFalse;
    const Page& page = fPages[static_cast<size_t>(fCurrentPage - 1)];
    const int32 first = FirstOfCurrentPage();
    if (click) {
        for (size_t k = 0; k < page.size(); ++k) {
            ContainerData* container = fContainers.GetAt(static_cast<uint32>(first + static_cast<int32>(k)));
            // A square centred on the thumbnail's top left corner: for a corner at 100,100 it runs
            // from 94 to 106 both ways.
            const PMRect icon(page[k].Left() - kImageSpriteIcon / 2, page[k].Top() - kImageSpriteIcon / 2,
                              page[k].Left() + kImageSpriteIcon / 2, page[k].Top() + kImageSpriteIcon / 2);
            if (!container || !ImageSpriteHolds(icon, px, py)) continue;
            // Fetched before the change below, so that the notice can still be sent once the table
            // has been rebuilt.
            InterfacePtr<ISubject> subject(fModel, IID_ISUBJECT);
            // The change rebuilds the table, which drops this sprite and may drop the container.
            const ImageSpriteKeepAlive<TBUIVersionsPanelImageSprite> self(this);
            const ImageSpriteKeepAlive<ContainerData> kept(container);
            const bool16 done = versions->HandleImagePreviewDeleteAddIcon(container);
            if (!subject) break;
            if (done) subject->Change(kTBUIVersionsPanelChangedMessage, IID_ITBUIVERSIONSPREVIEWCHANGE, nullptr);
            return kTrue;
        }
        return kFalse;
    }
    for (const PMRect& thumb : page)
        if (ImageSpriteHolds(thumb, px, py)) return kTrue;
    return kFalse;
}

bool16 TBUIVersionsPanelImageSprite::HitTest(int32 x, int32 y) const
{
    // The cast is possible because PointerTest changes no member when its click argument is
    // kFalse.
    return const_cast<TBUIVersionsPanelImageSprite*>(this)->PointerTest(x, y, kFalse);
}

bool16 TBUIVersionsPanelImageSprite::Click(IEvent*, int32 x, int32 y)
{
    return PointerTest(x, y, kTrue);
}

// The answer is kTrue even when no thumbnail lies under the point; only a missing current page
// gives kFalse.
bool16 TBUIVersionsPanelImageSprite::DoubleClick(IEvent*, int32 x, int32 y)
{
    InterfacePtr<ITBVersionData> versions(TBUIVersionsPanelObserver::QueryFrontVersionData());
    if (!versions) return kTrue;
    if (fCurrentPage > static_cast<int32>(fPages.size()) || fCurrentPage < 1) return kFalse;
    const Page& page = fPages[static_cast<size_t>(fCurrentPage - 1)];
    const int32 first = FirstOfCurrentPage();
    for (size_t k = 0; k < page.size(); ++k) {
        ContainerData* container = fContainers.GetAt(static_cast<uint32>(first + static_cast<int32>(k)));
        if (!container || !ImageSpriteHolds(page[k], x, y)) continue;
        const ImageSpriteKeepAlive<TBUIVersionsPanelImageSprite> self(this);
        const ImageSpriteKeepAlive<ContainerData> kept(container);
        versions->MakeContainerSelection(container);
        Announce();
        return kTrue;
    }
    return kTrue;
}
