#pragma once
// The table control's view: it paints the whole control at each draw, from the model's
// rows, columns and view position and the user-interface controller's geometry: the header
// band (configuration tabs and column headers), the rows (each existing one drawn by the
// boss's row renderer, the ones below the data as an empty grid), the cell components of
// expanded records over their rows, the borders and the sprites. A data source panel whose
// data cannot be used shows the load-failed state.

#include "base/K2Vector.h"
#include "base/PMReal.h"
#include "base/PMRect.h"
#include "ui/DVControlView.h"

class ICounterControlData;
class IGraphicsContext;
class IGraphicsPort;
class ITBTableComponent;
class ITBTableController;
class ITBUITableController;
class ITBUITableRenderer;
class TBComponentRow;

// A sort criterion as the column header shows it: the column it marks (-1 none) and its
// direction; its rank is its place in the list.
struct TBUIHeaderSort {
    int32 fColumn = -1;
    bool16 fAscending = kTrue;
};

class TBUITableControlView : public DVControlView {
public:
    explicit TBUITableControlView(IPMUnknown* boss);
    ~TBUITableControlView() override;

    void Draw(IViewPort* viewPort, const RectRegion* updateRegion) override;

private:
    // What one paint works with.
    struct Paint {
        ITBTableController* fModel;
        ITBUITableController* fController;
        ITBUITableRenderer* fRenderer;
        IGraphicsPort* fPort;
        IGraphicsContext* fContext;
        const RectRegion* fUpdate;
        PMRect fBox;
        int32 fFirstColumn = 0;
        int32 fColumnOffset = 0;
    };

    ITBTableController* QueryTableController() const;
    void FindScrollBars(ITBTableController* model);
    void NormaliseQuickSearch();
    void PaintControl(IViewPort* viewPort, const RectRegion* updateRegion, ITBTableController* model,
                      ITBUITableController* controller, ITBUITableRenderer* renderer);
    PMRect GetInnerRect(ITBTableController* model, const PMRect& box) const;
    void ClipTo(IGraphicsPort* port, const PMRect& rect) const;
    int32 GetHorizontalScrollOffset(ITBTableController* model) const;
    // The column under `offset` and its left edge from it (0 or negative).
    bool FindColumnAtOffset(ITBTableController* model, int32 offset, int32* column, int32* columnOffset) const;
    bool IsDataSourceUsable() const;

    void DrawHeaderGrid(const Paint& paint) const;
    void DrawBody(Paint& paint);
    void DrawBorders(const Paint& paint) const;
    void DrawSprites(const Paint& paint) const;
    void DrawFreeSprites(const Paint& paint) const;

    // The column header (TBUIColumnHeader.cpp).
    void DrawHeader(const Paint& paint) const;
    int32 DrawHeaderCell(const Paint& paint, int32 column, int32 x, int32 y,
                         const K2Vector<TBUIHeaderSort>& sorts) const;
    void DrawCirclePlus(IGraphicsPort* port, int32 x, int32 y) const;
    void DrawLockGlyph(IGraphicsPort* port, const PMPoint& centre) const;

    // The rows (TBUITableRows.cpp).
    void DrawRows(const Paint& paint) const;
    void DrawEmptyRow(const Paint& paint, const PMReal& y) const;
    void DrawLoadFailed(const Paint& paint) const;

    // The cell components of expanded records (TBUITableComponents.cpp).
    void DrawComponentRows(const Paint& paint) const;
    // `firstRow`: the index of the component's first row, as the row walk found it; -1 when
    // it could not tell.
    void DrawComponent(const Paint& paint, TBComponentRow* row, ITBTableComponent* component, int32 firstRow) const;
    void DrawImageComponent(const Paint& paint, TBComponentRow* row, ITBTableComponent* component) const;
    void DrawTabularComponent(const Paint& paint, TBComponentRow* row, ITBTableComponent* component,
                              int32 firstRow) const;

    PMReal fCellHeight = 0;
    PMReal fHeaderHeight = 0;
    int32 fTableWidth = 0;
    int32 fExposedRows = 0;
    int32 fViewLeft = 0;
    int32 fViewTopRow = 0;
    ICounterControlData* fVerticalScrollBar = nullptr;
    ICounterControlData* fHorizontalScrollBar = nullptr;
    PMReal fOnePixel = 1.0;
};
