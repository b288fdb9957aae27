#pragma once
// An image preview sprite over a table cell: it shows the images of one field and is shown
// again at every paint that draws its cell; a paint that does not draw the cell drops it.

#include "ITBTableSprite.h"
#include "base/PMRect.h"
#include "base/PMString.h"

class ITBField;
class ITBProjectProductField;

class ITBImageSprite : public ITBTableSprite {
public:
    // Every paint hides the previews first; drawing a cell shows its previews again.
    virtual void SetVisible(int16 visible) = 0;
    virtual int16 IsVisible() const = 0;
    // The previewed field, and the command of the tabular cell (empty for a whole field).
    virtual ITBField* GetField() const = 0;
    virtual const PMString& GetCellCommand() const = 0;
    // Stores the cell's area and makes the sprite visible.
    virtual void SetCellRect(const PMRect& cell) = 0;
    // The previewed field: its project, record, field and cell command.
    virtual const ITBProjectProductField& GetFieldReference() const = 0;
    // The selected image's reference, and where its thumbnail lies on the shown page
    // (empty when it is not on that page).
    virtual const ITBProjectProductField& GetSelectedImageReference() const = 0;
    virtual PMRect GetSelectedImageBounds() const = 0;

    ITBImageSprite* GetImageSprite() override { return this; }
};
