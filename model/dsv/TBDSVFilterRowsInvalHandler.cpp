/*
 * Rebuilds the rows of changed views when the step that changed them is undone, redone or
 * reverted. AddView fills a pending list while a step is open, EndCollectingInvals moves that list
 * into a cookie, and the cookie replays it after undo and after redo. A revert works from the
 * pending list directly.
 */
#include "TBDSVFilterRowsInvalHandler.h"

#include "ITBDSVFilter.h"
#include "TBDSVCommandUtils.h"
#include "TBID.h"
#include "database/DBUtils.h"
#include "objectmodel/InterfacePtr.h"
#include "session/ISubject.h"

#include <algorithm>
#include <utility>

namespace {

using FilterRowsViews = std::vector<TBDSVFilterRowsInvalHandler::ViewChange>;

// The rows of each view rebuilt from its option as it now is; a filter's observers told.
void FilterRowsRebuild(const FilterRowsViews& views)
{
    for (const auto& [view, change] : views) {
        InterfacePtr<ITBDSVFilter> filter(view, IID_ITBDSVFILTER);
        if (!filter) continue;
        // The rows are rebuilt before the message goes out, so an observer that reads them finds
        // the new ones.
        TBDSVCommandUtils::RebuildRows(filter, change);
        if (change != TBDSVCommandUtils::Change::kFilter) continue;
        InterfacePtr<ISubject> subject(view, IID_ISUBJECT);
        if (subject) subject->Change(kTBDSVFilterAppliedMessage, IID_ITBDSVFILTER, nullptr);
    }
}

class TBDSVFilterRowsInvalCookie : public IInvalCookie {
public:
    explicit TBDSVFilterRowsInvalCookie(FilterRowsViews views) : fViews(std::move(views)) {}
    void Merge(IInvalCookie* later) override
    {
        auto* other = dynamic_cast<TBDSVFilterRowsInvalCookie*>(later);
        if (!other) return;
        // Entries are compared as whole pairs: a view listed with two different changes stays in
        // twice and is rebuilt once for each.
        for (const auto& view : other->fViews)
            if (std::find(fViews.begin(), fViews.end(), view) == fViews.end()) fViews.push_back(view);
    }
    void InvalBeforeUndo() override {}
    // The rebuild reads the view's option, so it has to wait until the undo has put that option
    // back.
    void InvalAfterUndo() override { FilterRowsRebuild(fViews); }
    void InvalBeforeRedo() override {}
    void InvalAfterRedo() override { FilterRowsRebuild(fViews); }

private:
    FilterRowsViews fViews;
};

}  // namespace

TBDSVFilterRowsInvalHandler* TBDSVFilterRowsInvalHandler::Get(const UIDRef& view)
{
    IDataBase* db = view.GetDataBase();
    if (!db) return nullptr;
    IInvalHandler* attached = DBUtils::GetInvalHandler(db, kTBDSVFilterRowsInvalHandlerID);
    if (auto* handler = dynamic_cast<TBDSVFilterRowsInvalHandler*>(attached)) return handler;
    // Another kind of handler already holds this ID. Nothing is attached in its place, so callers
    // must expect nil here too.
    if (attached) return nullptr;
    auto* handler = new TBDSVFilterRowsInvalHandler;
    DBUtils::AttachInvalHandler(db, handler, kTBDSVFilterRowsInvalHandlerID);
    return handler;
}

void TBDSVFilterRowsInvalHandler::AddView(const UIDRef& view, TBDSVCommandUtils::Change change)
{
    // The first view of a step starts the collecting and later ones just join the list. If the
    // host declines, the flag stays false and the next call asks again.
    if (!fCollecting) {
        fCollecting = DBUtils::StartCollectingInvals(view.GetDataBase(), this);
        if (!fCollecting) return;
        fViews.clear();
    }
    const ViewChange entry{view, change};
    if (std::find(fViews.begin(), fViews.end(), entry) == fViews.end()) fViews.push_back(entry);
}

IInvalCookie* TBDSVFilterRowsInvalHandler::EndCollectingInvals()
{
    fCollecting = kFalse;
    // The exchange leaves the member empty for the next step; a step without views yields no
    // cookie.
    FilterRowsViews views = std::exchange(fViews, {});
    return views.empty() ? nullptr : new TBDSVFilterRowsInvalCookie(std::move(views));
}

uint32 TBDSVFilterRowsInvalHandler::GetID() const
{
    return kTBDSVFilterRowsInvalHandlerID;
}

void TBDSVFilterRowsInvalHandler::AfterRevert_InvalAll()
{
    // The reverted filter is back: so are the rows it shows. Rows put in by hand are put
    // back by the hand that failed, as a drop of rows does.
    FilterRowsViews views;
    for (const ViewChange& view : fViews)
        if (view.second != TBDSVCommandUtils::Change::kCachedRows) views.push_back(view);
    FilterRowsRebuild(views);
}
