#pragma once
// The flavours a widget takes in a drop (on the widget's boss); a target without one
// takes none unless it decides itself. It also keeps the one word a widget notes about the
// drag it is about to start, for its drag source to read when the host asks for content.

#include "drawing/DragDropTypes.h"
#include "drawing/DrawingIDs.h"
#include "objectmodel/IPMUnknown.h"

class IFlavorHolder : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IFLAVORHOLDER;

    virtual void AddFlavor(PMFlavor flavor) = 0;
    virtual void RemoveFlavor(PMFlavor flavor) = 0;
    virtual bool16 HoldsFlavor(PMFlavor flavor) const = 0;
    virtual const std::vector<PMFlavor>& GetFlavors() const = 0;

    // The drag word: kNoFlavor until set; a new word replaces the old one.
    virtual void SetDragFlavor(PMFlavor flavor, uint32 flags) = 0;
    virtual PMFlavor GetDragFlavor() const = 0;
};
