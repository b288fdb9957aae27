#pragma once
// The overlays of a data source panel's table. TBUISearchResultsSprite (kind 256) shows the
// quick search's match count at the bottom right, outlines the column titles that matched
// and, when the columns are wider than the table, a strip along the bottom with the
// matching columns marked and the parts scrolled out of view shaded. TBUIFilterResultsSprite
// (kind 512) shows, while the view is filtered, the records shown of all at the bottom left.
// Both read what they show at every paint.

#include "ITBTableSprite.h"
#include "TBUISpriteKinds.h"
#include "TTBRefCountedObject.h"
#include "base/PMRect.h"
#include "objectmodel/InterfacePtr.h"
#include "ui/IControlView.h"

class ITBTableController;
class IGraphicsContext;
class IGraphicsPort;

class TBUISearchResultsSprite : public TTBRefCountedObject<ITBTableSprite> {
public:
    static constexpr int32 kKind = TBUISpriteKind::kSearchResults;

    // `table` is the view's table controller, which keeps the sprite and so outlives it. The
    // view holds `table`: were the sprite to hold the view, all three would stay alive for good.
    TBUISearchResultsSprite(IControlView* tableView, const PMRect& frame, ITBTableController* table, int32 count);

    int32 GetTypeMask() const override { return fKind; }
    int32 GetClipKind() const override { return kClipNone; }
    RectRegion* QueryUpdateRegion() const override;
    void Draw(IGraphicsPort* port, IGraphicsContext* context) override;

protected:
    virtual void DrawBody(IGraphicsPort* port, IGraphicsContext* context);

    int32 fKind = kKind;
    ITBTableController* fTableController;
    IControlView* fTableView;
    PMRect fFrame;
    int32 fCount;
};

class TBUIFilterResultsSprite final : public TBUISearchResultsSprite {
public:
    static constexpr int32 kKind = TBUISpriteKind::kFilterResults;

    TBUIFilterResultsSprite(IControlView* tableView, const PMRect& frame, ITBTableController* table);

protected:
    void DrawBody(IGraphicsPort* port, IGraphicsContext* context) override;
};
