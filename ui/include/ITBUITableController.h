#pragma once
// The user-interface half of a table control, on the control's boss beside the model's table
// controller: it derives all screen geometry from the model on every call and stores none of
// it. It redraws the control, scrolls it and keeps its scroll bars in step, hit-tests the
// pointer against nine zones, keeps the image preview and overlay sprites, draws the group
// path and configuration tab strips of data source panels, fits a column to its content and
// remembers the field reference of the last clicked image or cell.
//
// Error codes: 0 on success, 2 when a required interface (the model table controller, the
// control view, the parent panel, a scroll bar) is missing, and then nothing changes.

#include "TBUIID.h"
#include "base/BaseTypes.h"
#include "base/PMPoint.h"
#include "base/PMRect.h"
#include "base/PMString.h"
#include "objectmodel/IDs.h"
#include "objectmodel/IPMUnknown.h"

class IControlView;
class IEvent;
class IGraphicsContext;
class IGraphicsPort;
class ITBField;
class ITBProjectProductField;
class ITBRecord;
class ITBTableController;
class RectRegion;

class ITBUITableController : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITBUITABLECONTROLLER;

    // Hit zones of HitTest.
    enum eHitZone : int32 {
        kTBUIHitHeaderDivider = 0,           // within 6 pixels of a column's right border, in the column header row
        kTBUIHitHeaderColumn = 1,            // on a column of the column header row
        kTBUIHitColumnDivider = 2,           // within 20 pixels of a column's right border, at any height
        kTBUIHitRowHeader = 3,               // below the header, left of the first column
        kTBUIHitGroupPath = 4,               // on a group path item
        kTBUIHitImageSprite = 5,             // on an image preview sprite
        kTBUIHitConfigurationTab = 6,        // in the configuration tab strip
        kTBUIHitComponentResize = 7,         // on the resize area of a cell component
        kTBUIHitHeaderDividerAnyHeight = 8,  // as zone 0 over the whole header height
    };
    // Direction bits of auto-scrolling and ScrollBy.
    enum eDirection : int32 { kLeft = 1, kRight = 2, kUp = 4, kDown = 8 };
    // The widget IDs of a data source panel's table and scroll bars.
    static constexpr WidgetID kTableWidgetID{0x8cc02};
    static constexpr WidgetID kVerticalScrollBarID{0x8cc04};
    static constexpr WidgetID kHorizontalScrollBarID{0x8cc05};

    virtual ErrorCode ResetHorizontalScroll() = 0;
    virtual ErrorCode ScrollToTop() = 0;
    // Moves by *dx columns' small steps and *dy rows in the directions given; the deltas
    // applied come back in *dx (pixels) and *dy (rows). Whether anything moved.
    virtual bool16 ScrollBy(int32 directions, int32* dx, int32* dy, const WidgetID& horizontalBar,
                            const WidgetID& verticalBar, bool16 notify) = 0;
    virtual int32 GetAutoScrollDirections(const PMPoint& where, int32* dx, int32* dy) = 0;
    // The scroll bar observers' call after they moved the model: the control is redrawn at
    // once with the renderer's scroll-redraw flag raised. Answers nil.
    virtual RectRegion* ViewScrolled(int32* dx, int32* dy, RectRegion* region) = 0;
    // The whole control, at once with `now`, else deferred; `area` is not used.
    virtual ErrorCode ForceRedraw(void* area, bool16 now) = 0;
    virtual ErrorCode Invalidate() = 0;
    virtual bool16 HitTest(const PMPoint& where, int32 zone, int32* index) = 0;
    // `where` in global (screen) coordinates.
    virtual bool16 HitTestGlobal(const PMPoint& where, int32 zone, int32* index) = 0;
    // The selected rows' and columns' area in window coordinates; the caller deletes it.
    virtual RectRegion* QuerySelectionShape() = 0;
    virtual bool16 GetRowRect(int32 row, PMRect* out) = 0;
    virtual void FitToFrame() = 0;
    virtual ErrorCode FitColumnToContent(const PMString& fieldName) = 0;
    virtual bool16 ColumnInfoFromColumnNumber(int32 column, int32* left, int32* width) = 0;
    virtual int32 ColumnInfoFromXPosition(int32 x, int32* column, int32* left) = 0;
    virtual ErrorCode DrawGroupPath(const PMRect& area, IGraphicsPort* port, IGraphicsContext* context,
                                    int32 unused) = 0;
    virtual void SetGroupPathHotIndex(int32 index) = 0;
    virtual ErrorCode UnplaceImageSprites() = 0;
    virtual ErrorCode PlaceImageSprite(ITBRecord* record, ITBField* field, const PMRect& cell, const PMString& key) = 0;
    virtual bool16 RemoveImageSprites() = 0;
    virtual bool16 HitTestImageSprites(int32 x, int32 y) = 0;
    virtual bool16 ClickImageSprite(IEvent* event, int32 x, int32 y, bool16 doubleClick) = 0;
    virtual bool16 HasImageSpriteFor(const ITBProjectProductField& field) = 0;
    virtual ErrorCode ClearImageSprites() = 0;
    virtual const PMRect& GetImageSpriteField(ITBProjectProductField& out) = 0;
    virtual int16 IsImagePreviewSuppressed() const = 0;
    virtual void SetImagePreviewSuppressed(int16 suppressed) = 0;
    virtual void StampActivation() = 0;
    virtual uint64 GetActivationStamp() const = 0;
    virtual ErrorCode DrawConfigurationTabs(const PMRect& area, IGraphicsPort* port, IGraphicsContext* context,
                                            int32 unused) = 0;
    virtual void SetConfigurationTabHotIndex(int32 index) = 0;
    virtual bool16 GetConfigurationTabName(int32 index, PMString& out) = 0;
    // The model's add answers nothing here: 0 when the sprite went into the list, 2 without a model.
    virtual ErrorCode AddImagePreviewSprite(ITBTableController* table, const ITBProjectProductField& cell) = 0;
    virtual PMPoint GetEventLocation(IControlView* widget, IEvent* event) = 0;
    virtual PMPoint GlobalToViewPoint(IControlView* widget, const PMPoint& global) = 0;
    virtual ErrorCode ScrollToRow(int32 row) = 0;
    virtual ErrorCode ScrollToHorizontalPosition(int32 position) = 0;
    virtual void ScrollToRowKeepingPageFull(int32 row) = 0;
    virtual void UpdateScrollBars() = 0;
    virtual bool16 HasImageSprites() = 0;
    // Copies the reference of the image or cell that was clicked last.
    virtual void SetClickedField(const ITBProjectProductField& field) = 0;
    // The reference resolved to its data record.
    virtual void GetClickedField(ITBProjectProductField& out) = 0;
    virtual void AddBusySprite(const PMString& data) = 0;
    virtual bool16 ClickSpriteAt(IEvent* event, int32 x, int32 y) = 0;
    virtual ErrorCode UpdateVersionsHighlight() = 0;
    // Whether a drag over the table shows where the rows would move to; on until switched off.
    virtual void SetMoveFeedbackFlag(bool16 show) = 0;
    virtual bool16 GetMoveFeedbackFlag() const = 0;
};
