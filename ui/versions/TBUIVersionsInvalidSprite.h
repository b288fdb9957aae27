#pragma once
// The plate laid over a versions panel table while the front document's versions cannot be
// shown (no document, versions not set up, or data that failed to load): the table's whole
// area in the base colour and, for a data error, its message.

#include "ITBTableSprite.h"
#include "TTBRefCountedObject.h"
#include "base/PMRect.h"
#include "base/PMString.h"

class ITBTableController;

class TBUIVersionsInvalidSprite : public TTBRefCountedObject<ITBTableSprite> {
public:
    static constexpr int32 kKind = 0x4000;

    // `table` is borrowed: the table owns the sprite.
    TBUIVersionsInvalidSprite(ITBTableController* table, int16 status, const PMString& message)
        : fTable(table), fStatus(status), fMessage(message)
    {
    }

    int32 GetTypeMask() const override { return kKind; }
    int32 GetClipKind() const override { return kClipAllColumns; }
    RectRegion* QueryUpdateRegion() const override;
    void Draw(IGraphicsPort* port, IGraphicsContext* context) override;

    int16 GetStatus() const { return fStatus; }
    const PMString& GetMessage() const { return fMessage; }

private:
    // The table's area in its own coordinates; empty without a table view.
    PMRect Area() const;

    ITBTableController* fTable;
    int16 fStatus;
    PMString fMessage;
};
