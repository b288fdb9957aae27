#pragma once
// A view's rows are not persistent: undoing or redoing a step that changed its filter puts
// the filter back but not the rows. This handler, one on each database whose views are
// filtered, gathers the views of the open step; the host keeps them with the step and the
// rows are rebuilt from the restored filter after the step is undone or redone.

#include "base/UID.h"
#include "database/IInvalHandler.h"

#include <vector>

class TBDSVFilterRowsInvalHandler : public IInvalHandler {
public:
    // The handler of the view's database, attached on first use; nil without a database.
    static TBDSVFilterRowsInvalHandler* Get(const UIDRef& view);

    // Nothing is kept when the host does not collect (no step open, undo support off).
    void AddView(const UIDRef& view);

    IInvalCookie* EndCollectingInvals() override;
    uint32 GetID() const override;
    void BeforeRevert_InvalAll() override {}
    void AfterRevert_InvalAll() override;

private:
    bool16 fCollecting = kFalse;
    std::vector<UIDRef> fViews;
};
