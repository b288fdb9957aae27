#pragma once
// An image preview sprite over a table cell: it shows the image of one cell reference and
// is placed again at every paint that draws its cell.

#include "ITBTableSprite.h"
#include "base/PMRect.h"

class ITBProjectProductField;

class ITBImageSprite : public ITBTableSprite {
public:
    virtual void SetPlaced(int16 placed) = 0;
    virtual int16 IsPlaced() const = 0;
    // The cell the preview belongs to: its record, field and key.
    virtual const ITBProjectProductField& GetCellReference() const = 0;
    // Stores the cell's area and marks the sprite placed.
    virtual void Place(const PMRect& cell) = 0;
    // The image the sprite shows, and where that image lies now.
    virtual const ITBProjectProductField& GetImageReference() const = 0;
    virtual PMRect GetImageRect() const = 0;

    ITBImageSprite* GetImageSprite() override { return this; }
};
