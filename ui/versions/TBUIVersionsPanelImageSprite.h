#pragma once
// The preview of one version's slot over the versions table: a thumbnail of every frame of
// the slot, laid out from the table's bottom right corner page by page, with two page arrows
// when they need more than one page. A thumbnail's corner icon deletes or restores its frame;
// a double click selects the frame in the document. The sprite is made for one cell and
// never updated: a new selection or a rebuilt table makes a new one.
//
// Geometry is in the table control's own coordinates (its top left at 0,0), where the table
// draws and where its event handler gives the pointer.

#include "ITBImageSprite.h"
#include "TBRefCountedList.h"
#include "TBUIFieldReference.h"
#include "TTBRefCountedObject.h"
#include "base/K2Vector.h"
#include "base/PMRect.h"

#include <vector>

class ContainerData;
class ITBTableController;
class ITBUITableController;
class ITBVersionData;
class TBUIImageCache;

class TBUIVersionsPanelImageSprite final : public TTBRefCountedObject<ITBImageSprite> {
public:
    using Page = std::vector<PMRect>;

    // The thumbnail side the preferences ask for: 0, 1, 2 give 80, 120, 160, any other value
    // is the side itself; 80 without preferences.
    static int32 GetPreviewSize();
    // Pages of thumbnail rectangles, one per image of the given sizes (width, height), in
    // image order: rows filled left to right within `area`, then placed from its bottom right
    // corner. An image that finds no room on an empty page ends the layout there: the images
    // before it keep their pages.
    static std::vector<Page> LayOut(const std::vector<PMRect>& images, int32 size, const PMRect& area);

    // Adds the preview of the one selected version's one selected slot to the table's image
    // sprites, when that cell has frames: true when one was added.
    static bool16 AddFor(ITBVersionData* versions, ITBTableController* model, ITBUITableController* controller,
                         const PMRect& frame);

    // The containers are sorted in place by their frame names; those without a preview are
    // left out.
    TBUIVersionsPanelImageSprite(ITBTableController* model, ITBUITableController* controller, const PMRect& frame,
                                 K2Vector<ContainerData*>& containers);
    ~TBUIVersionsPanelImageSprite() override;
    TBUIVersionsPanelImageSprite(const TBUIVersionsPanelImageSprite&) = delete;
    TBUIVersionsPanelImageSprite& operator=(const TBUIVersionsPanelImageSprite&) = delete;

    int32 GetTypeMask() const override;
    RectRegion* QueryUpdateRegion() const override;
    void Draw(IGraphicsPort* port, IGraphicsContext* context) override;
    int16 IsAlive() const override { return 1; }
    bool16 HitTest(int32 x, int32 y) const override;
    bool16 Click(IEvent* event, int32 x, int32 y) override;
    bool16 DoubleClick(IEvent* event, int32 x, int32 y) override;

    void SetVisible(int16 visible) override { fVisible = visible; }
    int16 IsVisible() const override { return fVisible; }
    ITBField* GetField() const override { return nullptr; }
    const PMString& GetCellCommand() const override { return fFieldReference.GetTabularKey(); }
    void SetCellRect(const PMRect& cell) override;
    const ITBProjectProductField& GetFieldReference() const override { return fFieldReference; }
    const ITBProjectProductField& GetSelectedImageReference() const override { return fFieldReference; }
    PMRect GetSelectedImageBounds() const override { return fFrame; }

    // As the last draw left them.
    int32 GetCurrentPage() const { return fCurrentPage; }
    int32 GetPageCount() const { return fPageCount; }
    int32 CountPreviews() const { return fPreviews.Length(); }
    const std::vector<Page>& GetPages() const { return fPages; }
    const PMRect& GetNextArrow() const { return fNextArrow; }
    const PMRect& GetPreviousArrow() const { return fPreviousArrow; }
    // The area the thumbnails are laid out in.
    PMRect GetArea() const;

private:
    // Test mode answers whether the point is taken; click mode also acts on it.
    bool16 PointerTest(int32 x, int32 y, bool16 click);
    // The index of the first preview of the current page.
    int32 FirstOfCurrentPage() const;
    void Announce() const;

    int32 fCurrentPage = 1;
    int32 fPageCount = 0;
    TBRefCountedList<TBUIImageCache> fPreviews;
    TBRefCountedList<ContainerData> fContainers;
    std::vector<PMRect> fImageRects;
    std::vector<Page> fPages;
    PMRect fNextArrow;
    PMRect fPreviousArrow;
    int16 fVisible = 1;
    PMRect fFrame;
    ITBTableController* fModel = nullptr;
    ITBUITableController* fController = nullptr;
    TBUIFieldReference fFieldReference;
};
