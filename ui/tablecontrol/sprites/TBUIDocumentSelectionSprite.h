#pragma once
// TBUISelectionHilighterSprite: outlines in blue, in a data source panel's table, the cells of
// the tagged fields the user has selected in the front document. It reads the view's list of
// document-selection fields at every paint; the panel keeps that list and invalidates the
// table when the selection changes, so the sprite never asks for a redraw itself.

#include "ITBTableSprite.h"
#include "TBUISpriteKinds.h"
#include "TTBRefCountedObject.h"
#include "objectmodel/InterfacePtr.h"
#include "ui/IControlView.h"

class ITBTableController;

class TBUISelectionHilighterSprite final : public TTBRefCountedObject<ITBTableSprite> {
public:
    static constexpr int32 kKind = TBUISpriteKind::kDocumentSelectionHighlighter;

    // `table` keeps the sprite in its list and so outlives it. The control holds `table`, so
    // the sprite does not hold the control: that would keep all three alive for good.
    TBUISelectionHilighterSprite(ITBTableController* table, IControlView* control);

    int32 GetTypeMask() const override { return kKind; }
    int32 GetClipKind() const override { return kClipNone; }
    // Outlines may stand on any cell: the whole control.
    RectRegion* QueryUpdateRegion() const override;
    void Draw(IGraphicsPort* port, IGraphicsContext* context) override;

private:
    ITBTableController* fTableController;
    IControlView* fControl;
};
