#pragma once
// The sprites the table controller makes: the image preview over a cell, the busy cog and
// the versions highlighter. What they show belongs to the table events and the versions
// user interface, which are not built yet: each keeps its place and kind and draws a line
// saying that it is not available yet.

#include "ITBImageSprite.h"
#include "TBUIFieldReference.h"
#include "base/PMString.h"

#include <atomic>

// Reference counting of the sprites the table controller makes.
template <class Interface>
class TBUIRefCountedSprite : public Interface {
public:
    ITBRefCountedObject* AddRef() override
    {
        ++fCount;
        return this;
    }
    void Release() override
    {
        if (--fCount == 0) delete this;
    }
    int32 GetRefCount() const override { return fCount; }

private:
    std::atomic<int32> fCount{0};
};

class TBUIUnavailableSprite : public TBUIRefCountedSprite<ITBTableSprite> {
public:
    static constexpr int32 kBusyCogKind = 0x800;
    static constexpr int32 kVersionsHighlighterKind = 0x2000;

    // `name` is the sprite class the mark names.
    TBUIUnavailableSprite(int32 kind, const char* name, const PMRect& area) : fKind(kind), fName(name), fArea(area) {}

    int32 GetTypeMask() const override { return fKind; }
    int32 GetClipKind() const override { return kClipAllColumns; }
    void Draw(IGraphicsPort* port, IGraphicsContext* context) override;

private:
    int32 fKind;
    const char* fName;
    PMRect fArea;
};

class TBUITestSprite final : public TBUIRefCountedSprite<ITBImageSprite> {
public:
    static constexpr int32 kImagePreviewKind = 0x1;

    explicit TBUITestSprite(const ITBProjectProductField& cell) { fCell = cell; }

    int32 GetTypeMask() const override { return kImagePreviewKind; }
    void Draw(IGraphicsPort* port, IGraphicsContext* context) override;
    bool16 HitTest(int32 x, int32 y) const override;

    void SetPlaced(int16 placed) override { fPlaced = placed ? 1 : 0; }
    int16 IsPlaced() const override { return fPlaced; }
    const ITBProjectProductField& GetCellReference() const override { return fCell; }
    void Place(const PMRect& cell) override
    {
        fArea = cell;
        fPlaced = 1;
    }
    const ITBProjectProductField& GetImageReference() const override { return fCell; }
    PMRect GetImageRect() const override { return fArea; }

private:
    TBUIFieldReference fCell;
    PMRect fArea;
    int16 fPlaced = 0;
};
