#pragma once
// TBMarqueeSelectSprite: the rubber band of a marquee sweep over a table, and in its lower
// right corner the read-out of the columns and rows it selects ("3 x 12") when the band is
// large enough to hold it. The sweep sets its rectangle, clip kind and counts on every
// poll and redraws; the sprite never takes a click.

#include "ITBTableSprite.h"
#include "TBUISpriteKinds.h"
#include "TTBRefCountedObject.h"
#include "base/PMRect.h"
#include "base/PMString.h"

class TBMarqueeSelectSprite final : public TTBRefCountedObject<ITBTableSprite> {
public:
    static constexpr int32 kKind = TBUISpriteKind::kMarqueeSelect;

    TBMarqueeSelectSprite() = default;

    // The band in the control's window coordinates.
    void SetMarqueeRect(const PMRect& rect) { fRect = rect; }
    const PMRect& GetMarqueeRect() const { return fRect; }
    void SetClipMode(int32 mode) { fClipMode = mode; }
    // 0 for either hides the read-out.
    void SetCounts(int32 columns, int32 rows)
    {
        fColumnCount = columns;
        fRowCount = rows;
    }
    int32 GetColumnCount() const { return fColumnCount; }
    int32 GetRowCount() const { return fRowCount; }
    // The read-out's text, empty while it is hidden by a zero count.
    PMString GetReadOut() const;

    int32 GetTypeMask() const override { return kKind; }
    int32 GetClipKind() const override { return fClipMode; }
    // The band grown by 3.5 all round, with room above and to the left for its stroke.
    RectRegion* QueryUpdateRegion() const override;
    void Draw(IGraphicsPort* port, IGraphicsContext* context) override;

private:
    PMRect fRect = PMRect(0, 0, 0, 0);
    int32 fClipMode = 0;
    int32 fColumnCount = 0;
    int32 fRowCount = 0;
};
