#pragma once
// The record panel's match count over the bottom right corner of its table: which hit of
// how many is shown ("2 of 5 matches", "1 match", "No matches").

#include "ITBTableSprite.h"
#include "TBUISpriteKinds.h"
#include "TTBRefCountedObject.h"
#include "base/PMRect.h"
#include "base/PMString.h"
#include "objectmodel/InterfacePtr.h"
#include "ui/IControlView.h"

class ITBTableController;

class TBUIRecordPanelSprite : public TTBRefCountedObject<ITBTableSprite> {
public:
    static constexpr int32 kKind = TBUISpriteKind::kRecordPanel;

    // `table` keeps the sprite and so outlives it; `reference` is kept unused. `view` holds
    // `table`, so the sprite does not hold `view`: that would keep all three alive for good.
    TBUIRecordPanelSprite(IControlView* view, const PMRect& frame, ITBTableController* table, IPMUnknown* reference,
                          int32 currentMatch, int32 matchCount);

    int32 GetTypeMask() const override { return kKind; }
    int32 GetClipKind() const override { return kClipNone; }
    RectRegion* QueryUpdateRegion() const override;
    void Draw(IGraphicsPort* port, IGraphicsContext* context) override;

    // The text the sprite shows.
    PMString GetText() const;

private:
    IControlView* fView;
    PMRect fFrame;
    ITBTableController* fTableController;
    IPMUnknown* fReference;
    int32 fCurrentMatch;
    int32 fMatchCount;
};
