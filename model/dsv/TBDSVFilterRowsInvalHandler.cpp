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

// The rows of each view rebuilt from its filter as it now is, and its observers told.
void FilterRowsRebuild(const std::vector<UIDRef>& views)
{
    for (const UIDRef& view : views) {
        InterfacePtr<ITBDSVFilter> filter(view, IID_ITBDSVFILTER);
        if (!filter) continue;
        TBDSVCommandUtils::RebuildRows(filter, TBDSVCommandUtils::Change::kFilter);
        InterfacePtr<ISubject> subject(view, IID_ISUBJECT);
        if (subject) subject->Change(kTBDSVFilterAppliedMessage, IID_ITBDSVFILTER, nullptr);
    }
}

class TBDSVFilterRowsInvalCookie : public IInvalCookie {
public:
    explicit TBDSVFilterRowsInvalCookie(std::vector<UIDRef> views) : fViews(std::move(views)) {}
    void Merge(IInvalCookie* later) override
    {
        auto* other = dynamic_cast<TBDSVFilterRowsInvalCookie*>(later);
        if (!other) return;
        for (const UIDRef& view : other->fViews)
            if (std::find(fViews.begin(), fViews.end(), view) == fViews.end()) fViews.push_back(view);
    }
    void InvalBeforeUndo() override {}
    void InvalAfterUndo() override { FilterRowsRebuild(fViews); }
    void InvalBeforeRedo() override {}
    void InvalAfterRedo() override { FilterRowsRebuild(fViews); }

private:
    std::vector<UIDRef> fViews;
};

}  // namespace

TBDSVFilterRowsInvalHandler* TBDSVFilterRowsInvalHandler::Get(const UIDRef& view)
{
    IDataBase* db = view.GetDataBase();
    if (!db) return nullptr;
    IInvalHandler* attached = DBUtils::GetInvalHandler(db, kTBDSVFilterRowsInvalHandlerID);
    if (auto* handler = dynamic_cast<TBDSVFilterRowsInvalHandler*>(attached)) return handler;
    if (attached) return nullptr;
    auto* handler = new TBDSVFilterRowsInvalHandler;
    DBUtils::AttachInvalHandler(db, handler, kTBDSVFilterRowsInvalHandlerID);
    return handler;
}

void TBDSVFilterRowsInvalHandler::AddView(const UIDRef& view)
{
    if (!fCollecting) {
        fCollecting = DBUtils::StartCollectingInvals(view.GetDataBase(), this);
        if (!fCollecting) return;
        fViews.clear();
    }
    if (std::find(fViews.begin(), fViews.end(), view) == fViews.end()) fViews.push_back(view);
}

IInvalCookie* TBDSVFilterRowsInvalHandler::EndCollectingInvals()
{
    fCollecting = kFalse;
    std::vector<UIDRef> views = std::exchange(fViews, {});
    return views.empty() ? nullptr : new TBDSVFilterRowsInvalCookie(std::move(views));
}

uint32 TBDSVFilterRowsInvalHandler::GetID() const
{
    return kTBDSVFilterRowsInvalHandlerID;
}

void TBDSVFilterRowsInvalHandler::AfterRevert_InvalAll()
{
    // The reverted filter is back: so are the rows it shows.
    FilterRowsRebuild(fViews);
}
