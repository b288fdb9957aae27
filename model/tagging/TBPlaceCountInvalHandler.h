#pragma once
// The invalidation handler that gathers the placed-count changes of one undo step into a
// cookie the host keeps with the step, so that undo and redo can restore the counts,
// which live in memory and not in any database. One sits on the workspace's database
// and one on each open document's, under kTBPlaceCountInvalHandlerID; the host owns it
// once attached.

#include "base/PMString.h"
#include "database/IInvalHandler.h"

class IDataBase;
class ITBField;
class ITBProject;
class ITBRecord;
class TBPlaceCountInvalCookie;

class TBPlaceCountInvalHandler : public IInvalHandler {
public:
    TBPlaceCountInvalHandler() = default;
    ~TBPlaceCountInvalHandler() override;
    TBPlaceCountInvalHandler(const TBPlaceCountInvalHandler&) = delete;
    TBPlaceCountInvalHandler& operator=(const TBPlaceCountInvalHandler&) = delete;

    // Records one count change of the step now open on `db`. When the host refuses to
    // collect (no step open, undo support off) the change is not recorded.
    void AddPlaceCountInvalInfo(IDataBase* db, ITBProject* project, ITBRecord* record, ITBField* field,
                                const PMString& tabularKey, int16 increment);

    // The step ends: hands the cookie over when it holds a change, else deletes it.
    IInvalCookie* EndCollectingInvals() override;
    uint32 GetID() const override;
    void BeforeRevert_InvalAll() override {}
    void AfterRevert_InvalAll() override {}

private:
    bool16 fCollecting = kFalse;
    TBPlaceCountInvalCookie* fCookie = nullptr;
};
