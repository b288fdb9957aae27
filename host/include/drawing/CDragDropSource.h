#pragma once
// The base of drag sources: drags from anywhere, with no outline, and gives nothing until
// a subclass says what (DoAddDragContent).

#include "drawing/IDragDropSource.h"
#include "objectmodel/CPMUnknown.h"

class CDragDropSource : public CPMUnknown<IDragDropSource> {
public:
    explicit CDragDropSource(IPMUnknown* boss) : CPMUnknown<IDragDropSource>(boss) {}

    bool16 WillDrag(const PMPoint&) const override { return kTrue; }
    void DoMakeDragOutline(const PMPoint&, RectRegion&) const override {}
    bool16 DoAddDragContent(IDragDropController*) override { return kFalse; }
    void DoDragEnd(bool16) override {}
};
