#include "TBDSVViewListInvalHandler.h"

#include "TBID.h"
#include "database/DBUtils.h"
#include "objectmodel/InterfacePtr.h"
#include "session/ISession.h"
#include "session/ISubject.h"
#include "session/IWorkspace.h"

#include <algorithm>
#include <utility>

namespace {

using ViewListChanges = std::vector<TBDSVViewListInvalHandler::ViewChange>;

// Each view the step made is gone after its undo and back after its redo; a deleted one the
// other way round.
// The views that go are told while they still exist (so that their panels are found by
// their names), those that come back once they are there again: `going` picks which.
// Undone, the changes are taken in the reverse order of their making.
void ViewListTell(const ViewListChanges& views, bool undone, bool going)
{
    ISession* session = GetExecutionContextSession();
    InterfacePtr<IWorkspace> workspace(session ? session->QueryWorkspace() : nullptr);
    InterfacePtr<ISubject> subject(workspace, IID_ISUBJECT);
    if (!subject) return;
    const auto tell = [&](const TBDSVViewListInvalHandler::ViewChange& change) {
        // A view the step made goes when the step is undone; a deleted one when it is redone.
        if ((change.second == undone) != going) return;
        UIDRef told(change.first);
        subject->Change(going ? kTBDSVViewRemovedMessage : kTBDSVViewRestoredMessage, IID_ITBDSVBOSSLIST, &told);
    };
    if (undone)
        std::for_each(views.rbegin(), views.rend(), tell);
    else
        std::for_each(views.begin(), views.end(), tell);
}

class TBDSVViewListInvalCookie : public IInvalCookie {
public:
    explicit TBDSVViewListInvalCookie(ViewListChanges views) : fViews(std::move(views)) {}
    void Merge(IInvalCookie* later) override
    {
        auto* other = dynamic_cast<TBDSVViewListInvalCookie*>(later);
        if (other) fViews.insert(fViews.end(), other->fViews.begin(), other->fViews.end());
    }
    void InvalBeforeUndo() override { ViewListTell(fViews, true, true); }
    void InvalAfterUndo() override { ViewListTell(fViews, true, false); }
    void InvalBeforeRedo() override { ViewListTell(fViews, false, true); }
    void InvalAfterRedo() override { ViewListTell(fViews, false, false); }

private:
    ViewListChanges fViews;
};

}  // namespace

TBDSVViewListInvalHandler* TBDSVViewListInvalHandler::Get(const UIDRef& view)
{
    IDataBase* db = view.GetDataBase();
    if (!db) return nullptr;
    IInvalHandler* attached = DBUtils::GetInvalHandler(db, kTBDSVViewListInvalHandlerID);
    if (auto* handler = dynamic_cast<TBDSVViewListInvalHandler*>(attached)) return handler;
    if (attached) return nullptr;
    auto* handler = new TBDSVViewListInvalHandler;
    DBUtils::AttachInvalHandler(db, handler, kTBDSVViewListInvalHandlerID);
    return handler;
}

void TBDSVViewListInvalHandler::AddView(const UIDRef& view, bool made)
{
    if (!fCollecting) {
        fCollecting = DBUtils::StartCollectingInvals(view.GetDataBase(), this);
        if (!fCollecting) return;
        fViews.clear();
    }
    fViews.emplace_back(view, made);
}

IInvalCookie* TBDSVViewListInvalHandler::EndCollectingInvals()
{
    fCollecting = kFalse;
    ViewListChanges views = std::exchange(fViews, {});
    return views.empty() ? nullptr : new TBDSVViewListInvalCookie(std::move(views));
}

uint32 TBDSVViewListInvalHandler::GetID() const
{
    return kTBDSVViewListInvalHandlerID;
}

void TBDSVViewListInvalHandler::BeforeRevert_InvalAll()
{
    ViewListTell(fViews, true, true);
}

void TBDSVViewListInvalHandler::AfterRevert_InvalAll()
{
    fCollecting = kFalse;
    const ViewListChanges views = std::exchange(fViews, {});
    ViewListTell(views, true, false);
}
