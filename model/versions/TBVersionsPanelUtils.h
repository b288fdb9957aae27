#pragma once
// The panel utilities of the versions panel: it has no view of its own and shows the
// temporary view that the front document's version data builds of the chosen versions and
// slots, with the project that version data is linked to. Holds nothing.

#include "ITBPanelUtils.h"

#include "objectmodel/CPMUnknown.h"

class ITBVersionData;

class TBVersionsPanelUtils : public CPMUnknown<ITBPanelUtils> {
public:
    explicit TBVersionsPanelUtils(IPMUnknown* boss) : CPMUnknown<ITBPanelUtils>(boss) {}

    ITBProject* QueryProject() const override;
    // Always the null reference: the temporary view is in no database.
    UIDRef GetDSVUIDRef() const override { return UIDRef::gNull; }
    ITBDSVFieldViewList* QueryDSVFieldViewList() const override;
    ITBDSVUtils* QueryDSVUtils() const override;
    ITBProjectUtils* QueryProjectUtils() const override;
    ITBTableController* QueryTableController() const override;

private:
    // The front document's version data (one reference), or nil.
    static ITBVersionData* QueryFrontVersionData();
};
