#pragma once
// A view is persistent, its panel is not: undoing the step that made a view takes the view
// away and leaves its panel showing nothing, undoing its deletion brings it back without a
// panel. This handler on the workspace's database gathers the views that the open step
// made or deleted; around the step's undo and redo it tells the workspace which views go
// (before, while they are there) and which came back (after), and the panels follow.

#include "base/UID.h"
#include "database/IInvalHandler.h"

#include <utility>
#include <vector>

class TBDSVViewListInvalHandler : public IInvalHandler {
public:
    // The handler of the view's database, attached on first use; nil without a database.
    static TBDSVViewListInvalHandler* Get(const UIDRef& view);

    // Nothing is kept when the host does not collect (no step open, undo support off).
    void AddView(const UIDRef& view, bool made);

    // A view and whether the step made it (true) or deleted it (false).
    using ViewChange = std::pair<UIDRef, bool>;

    IInvalCookie* EndCollectingInvals() override;
    uint32 GetID() const override;
    // A sequence given up takes its views back as an undo does.
    void BeforeRevert_InvalAll() override;
    void AfterRevert_InvalAll() override;

private:
    bool16 fCollecting = kFalse;
    std::vector<ViewChange> fViews;
};
