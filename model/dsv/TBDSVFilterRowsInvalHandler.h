#pragma once
// A view's rows and columns are not persistent: undoing or redoing a step that changed its
// filter, grouping, sort or columns puts the option back but not the rows or columns. This handler, one on each database
// whose views are filtered or grouped, gathers the views of the open step with what
// changed; the host keeps them with the step and the rows are rebuilt from the restored
// option after the step is undone or redone.

#include "TBDSVCommandUtils.h"
#include "base/UID.h"
#include "database/IInvalHandler.h"

#include <utility>
#include <vector>

class TBDSVFilterRowsInvalHandler : public IInvalHandler {
public:
    // The handler of the view's database, attached on first use; nil without a database.
    static TBDSVFilterRowsInvalHandler* Get(const UIDRef& view);

    // Nothing is kept when the host does not collect (no step open, undo support off).
    void AddView(const UIDRef& view,
                 TBDSVCommandUtils::Change change = TBDSVCommandUtils::Change::kFilter);

    using ViewChange = std::pair<UIDRef, TBDSVCommandUtils::Change>;

    IInvalCookie* EndCollectingInvals() override;
    uint32 GetID() const override;
    void BeforeRevert_InvalAll() override {}
    void AfterRevert_InvalAll() override;

private:
    bool16 fCollecting = kFalse;
    std::vector<ViewChange> fViews;
};
