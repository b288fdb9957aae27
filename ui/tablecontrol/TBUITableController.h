#pragma once
// The user-interface half of a table control (see ITBUITableController). It holds no
// reference to the model's table controller between calls: every operation that needs the
// model queries it anew through the table controller access on its own boss.

#include "ITBUITableController.h"
#include "TBUIFieldReference.h"
#include "TBUITableStrips.h"
#include "objectmodel/CPMUnknown.h"

class ICounterControlData;
class IPanelControlData;

class TBUITableController : public CPMUnknown<ITBUITableController> {
public:
    explicit TBUITableController(IPMUnknown* boss);
    ~TBUITableController() override;

    // ---- Scrolling, geometry and hit testing.
    ErrorCode ResetHorizontalScroll() override;
    ErrorCode ScrollToTop() override;
    bool16 ScrollBy(int32 directions, int32* dx, int32* dy, const WidgetID& horizontalBar, const WidgetID& verticalBar,
                    bool16 notify) override;
    int32 GetAutoScrollDirections(const PMPoint& where, int32* dx, int32* dy) override;
    bool16 HitTest(const PMPoint& where, int32 zone, int32* index) override;
    bool16 HitTestGlobal(const PMPoint& where, int32 zone, int32* index) override;
    RectRegion* QuerySelectionShape() override;
    bool16 GetRowRect(int32 row, PMRect* out) override;
    void FitToFrame() override;
    bool16 ColumnInfoFromColumnNumber(int32 column, int32* left, int32* width) override;
    int32 ColumnInfoFromXPosition(int32 x, int32* column, int32* left) override;
    PMPoint GetEventLocation(IControlView* widget, IEvent* event) override;
    PMPoint GlobalToViewPoint(IControlView* widget, const PMPoint& global) override;
    ErrorCode ScrollToRow(int32 row) override;
    ErrorCode ScrollToHorizontalPosition(int32 position) override;
    void ScrollToRowKeepingPageFull(int32 row) override;
    void UpdateScrollBars() override;

    // ---- Redraw.
    RectRegion* ViewScrolled(int32* dx, int32* dy, RectRegion* region) override;
    ErrorCode ForceRedraw(void* area, bool16 now) override;
    ErrorCode Invalidate() override;
    ErrorCode FitColumnToContent(const PMString& fieldName) override;

    // ---- The strips.
    ErrorCode DrawGroupPath(const PMRect& area, IGraphicsPort* port, IGraphicsContext* context, int32 unused) override;
    void SetGroupPathHotIndex(int32 index) override { fGroupPath.SetHotIndex(index); }
    ErrorCode DrawConfigurationTabs(const PMRect& area, IGraphicsPort* port, IGraphicsContext* context,
                                    int32 unused) override;
    void SetConfigurationTabHotIndex(int32 index) override { fTabs.SetHotIndex(index); }
    bool16 GetConfigurationTabName(int32 index, PMString& out) override { return fTabs.GetName(index, out); }

    // ---- Sprites.
    ErrorCode UnplaceImageSprites() override;
    ErrorCode PlaceImageSprite(ITBRecord* record, ITBField* field, const PMRect& cell, const PMString& key) override;
    bool16 RemoveImageSprites() override;
    bool16 HitTestImageSprites(int32 x, int32 y) override;
    bool16 ClickImageSprite(IEvent* event, int32 x, int32 y, bool16 doubleClick) override;
    bool16 HasImageSpriteFor(const ITBProjectProductField& field) override;
    ErrorCode ClearImageSprites() override;
    const PMRect& GetImageSpriteField(ITBProjectProductField& out) override;
    int16 IsImagePreviewSuppressed() const override { return fImagePreviewSuppressed; }
    void SetImagePreviewSuppressed(int16 suppressed) override { fImagePreviewSuppressed = suppressed; }
    ErrorCode AddImagePreviewSprite(ITBTableController* table, const ITBProjectProductField& cell) override;
    bool16 HasImageSprites() override;
    void AddBusySprite(const PMString& data) override;
    bool16 ClickSpriteAt(IEvent* event, int32 x, int32 y) override;
    ErrorCode UpdateVersionsHighlight() override;

    // ---- Activation and the clicked field.
    void StampActivation() override;
    uint64 GetActivationStamp() const override { return fActivationStamp; }
    void SetClickedField(const ITBProjectProductField& field) override;
    void GetClickedField(ITBProjectProductField& out) override;

    // A frozen header column at `x`: its index and x's offset inside it.
    virtual bool16 HeaderColumnFromX(int32 x, int32* column, int32* offset);
    // A new reference, or nil.
    virtual ITBTableController* QueryTableController() const;

    void SetMoveFeedbackFlag(bool16 show) override { fMoveFeedback = show ? kTrue : kFalse; }
    bool16 GetMoveFeedbackFlag() const override { return fMoveFeedback; }

private:
    IPanelControlData* QueryParentPanel() const;
    // The counter of a sibling scroll bar (one reference), or nil.
    ICounterControlData* QueryScrollBar(const WidgetID& id) const;
    IControlView* QueryOwnView() const;

    TBUIGroupPathStrip fGroupPath;
    int16 fImagePreviewSuppressed = 0;
    TBUIConfigurationTabStrip fTabs;
    uint64 fActivationStamp = 0;
    // The project, record and field it names stay referenced until the next click.
    TBUIFieldReference fClickedField;
    bool16 fMoveFeedback = kTrue;
};

// The width of the model's frozen header columns; 0 for nil or without a field view list.
int32 GetHeaderColumnsWidth(ITBTableController* model);
// The scroll bars the model names, or a data source panel's own when it names none.
WidgetID GetVerticalScrollBarID(ITBTableController* model);
WidgetID GetHorizontalScrollBarID(ITBTableController* model);
