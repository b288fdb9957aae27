/*
 * Supplies a table controller that tests can use without a real control behind it. The template
 * fills in a chosen base with answers that do no work, and leaves redraw requests and the setting
 * of the clicked field to the class built on top. The recorder is such a class: a test hands it to
 * the code under test, lets that code call it, then reads the recorded state straight from its
 * public members. Because it overrides the template's empty getter, a clicked field that was set
 * can be asked for again.
 */
#pragma once
// User-interface table controllers for tests. `UITableControllerStubs` answers everything as a
// control with no view, model or scroll bars would, over any base (a boss's `CPMUnknown` or
// the bare interface). `UITableControllerRecorder` is no boss: it records the redraws asked of
// it and keeps the clicked field reference as the control would.

#include "ITBUITableController.h"
#include "TBProjectProductField.h"

#include <vector>

// Each method is marked `override`, so a `Base` without a matching virtual function fails to
// compile. The inherited constructors let a boss's base receive its usual arguments.
template <class Base>
class UITableControllerStubs : public Base {
public:
    using Base::Base;

    // Leaves the argument as the caller passed it; a derived class that keeps a field has to
    // override this.
    void GetClickedField(ITBProjectProductField&) override {}
    ErrorCode ResetHorizontalScroll() override { return 2; }
    ErrorCode ScrollToTop() override { return 2; }
    // The out pointers are not written here, nor in the hit tests below, so a caller must set its
    // variables first or read them after a kTrue answer only.
    bool16 ScrollBy(int32, int32*, int32*, const WidgetID&, const WidgetID&, bool16) override { return kFalse; }
    int32 GetAutoScrollDirections(const PMPoint&, int32*, int32*) override { return 0; }
    RectRegion* ViewScrolled(int32*, int32*, RectRegion*) override { return nullptr; }
    ErrorCode Invalidate() override { return 2; }
    bool16 HitTest(const PMPoint&, int32, int32*) override { return kFalse; }
    bool16 HitTestGlobal(const PMPoint&, int32, int32*) override { return kFalse; }
    RectRegion* QuerySelectionShape() override { return nullptr; }
    bool16 GetRowRect(int32, PMRect*) override { return kFalse; }
    void FitToFrame() override {}
    ErrorCode FitColumnToContent(const PMString&) override { return 2; }
    bool16 ColumnInfoFromColumnNumber(int32, int32*, int32*) override { return kFalse; }
    // Unlike the lookup by column number, this one writes its results, and either pointer may be
    // null. An x of 120 gives column -1, left 0 and a return value of 0.
    int32 ColumnInfoFromXPosition(int32, int32* column, int32* left) override
    {
        if (column) *column = -1;
        if (left) *left = 0;
        return 0;
    }
    ErrorCode DrawGroupPath(const PMRect&, IGraphicsPort*, IGraphicsContext*, int32) override { return 2; }
    void SetGroupPathHotIndex(int32) override {}
    ErrorCode UnplaceImageSprites() override { return 2; }
    ErrorCode PlaceImageSprite(ITBRecord*, ITBField*, const PMRect&, const PMString&) override { return 2; }
    bool16 RemoveImageSprites() override { return kFalse; }
    bool16 HitTestImageSprites(int32, int32) override { return kFalse; }
    bool16 ClickImageSprite(IEvent*, int32, int32, bool16) override { return kFalse; }
    bool16 HasImageSpriteFor(const ITBProjectProductField&) override { return kFalse; }
    ErrorCode ClearImageSprites() override { return 2; }
    // A reference is returned, so the rectangle has to outlive the call; the static one does and
    // is shared by later calls.
    const PMRect& GetImageSpriteField(ITBProjectProductField&) override
    {
        static const PMRect none;
        return none;
    }
    int16 IsImagePreviewSuppressed() const override { return 0; }
    void SetImagePreviewSuppressed(int16) override {}
    void StampActivation() override {}
    // Stays 0 even after StampActivation, so stamps cannot show which of two stubs was activated
    // last.
    uint64 GetActivationStamp() const override { return 0; }
    ErrorCode DrawConfigurationTabs(const PMRect&, IGraphicsPort*, IGraphicsContext*, int32) override { return 2; }
    void SetConfigurationTabHotIndex(int32) override {}
    bool16 GetConfigurationTabName(int32, PMString&) override { return kFalse; }
    ErrorCode AddImagePreviewSprite(ITBTableController*, const ITBProjectProductField&) override { return 2; }
    PMPoint GetEventLocation(IControlView*, IEvent*) override { return PMPoint(0, 0); }
    PMPoint GlobalToViewPoint(IControlView*, const PMPoint&) override { return PMPoint(0, 0); }
    ErrorCode ScrollToRow(int32) override { return 2; }
    ErrorCode ScrollToHorizontalPosition(int32) override { return 2; }
    void ScrollToRowKeepingPageFull(int32) override {}
    void UpdateScrollBars() override {}
    bool16 HasImageSprites() override { return kFalse; }
    void AddBusySprite(const PMString&) override {}
    bool16 ClickSpriteAt(IEvent*, int32, int32) override { return kFalse; }
    ErrorCode UpdateVersionsHighlight() override { return 2; }
    void SetMoveFeedbackFlag(bool16) override {}
    // The one flag here that answers kTrue; SetMoveFeedbackFlag(kFalse) does not change it.
    bool16 GetMoveFeedbackFlag() const override { return kTrue; }

};

// Reference counting does nothing, so whoever creates the recorder owns it and must keep it alive
// while others hold its pointer.
class UITableControllerRecorder : public UITableControllerStubs<ITBUITableController> {
public:
    IPMUnknown* QueryInterface(PMIID) const override { return nullptr; }
    void AddRef() const override {}
    void Release() const override {}

    // The first argument is not kept. Calls with kTrue and then kFalse leave {kTrue, kFalse} in
    // fRedraws.
    ErrorCode ForceRedraw(void*, bool16 now) override
    {
        fRedraws.push_back(now);
        return kSuccess;
    }
    void SetClickedField(const ITBProjectProductField& field) override { fClicked = field; }
    void GetClickedField(ITBProjectProductField& out) override { out = fClicked; }

    // The `now` flag of each redraw, in order.
    std::vector<bool16> fRedraws;
    TBProjectProductField fClicked;
};
