#pragma once
// The drag source of the combined data source dialog's data sources table: a drag of member
// rows promises the flavour 'TBDs' and carries nothing else (the drop reads the selection of
// the table it came from); its outline is a one-point frame around each selected row in view.

#include "drawing/CDragDropSource.h"
#include "drawing/DragDropTypes.h"

// The flavour of member data sources dragged from the data sources table.
constexpr PMFlavor kTBUIDataSourceDragFlavor = MakeFlavor("TBDs");

class TBUIExternalDataDragSource : public CDragDropSource {
public:
    explicit TBUIExternalDataDragSource(IPMUnknown* boss) : CDragDropSource(boss) {}

    bool16 WillDrag(const PMPoint&) const override { return kTrue; }
    void DoMakeDragOutline(const PMPoint& where, RectRegion& outline) const override;
    bool16 DoAddDragContent(IDragDropController* controller) override;
};
