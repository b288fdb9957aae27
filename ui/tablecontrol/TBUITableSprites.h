#pragma once
// The sprites the table controller makes: the image preview over a cell and the busy cog
// (sprites/), and the versions highlighter. What the last shows belongs to a subsystem not
// built yet: it keeps its place and kind and draws a line saying that it is not available yet.

#include "ITBTableSprite.h"
#include "TBUISpriteKinds.h"
#include "TBUITestSprite.h"
#include "TTBRefCountedObject.h"
#include "base/PMRect.h"

class TBUIUnavailableSprite : public TTBRefCountedObject<ITBTableSprite> {
public:
    static constexpr int32 kVersionsHighlighterKind = TBUISpriteKind::kVersionsHighlighter;

    // `name` is the sprite class the mark names.
    TBUIUnavailableSprite(int32 kind, const char* name, const PMRect& area) : fKind(kind), fName(name), fArea(area) {}

    int32 GetTypeMask() const override { return fKind; }
    int32 GetClipKind() const override { return kClipAllColumns; }
    RectRegion* QueryUpdateRegion() const override;
    void Draw(IGraphicsPort* port, IGraphicsContext* context) override;

private:
    int32 fKind;
    const char* fName;
    PMRect fArea;
};
