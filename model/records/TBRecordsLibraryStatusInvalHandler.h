#pragma once
// Gathers the library-status changes of the undo step now open into a cookie the host keeps
// with the step (see TBRecordsLibraryStatusInvalCookie). One sits on each database whose
// projects' records change status, under kTBRecordsLibraryStatusInvalHandlerID; the host owns
// it once attached.

#include "base/UID.h"
#include "database/IInvalHandler.h"

class IDataBase;
class ITBRecord;
class TBRecordsLibraryStatusInvalCookie;

class TBRecordsLibraryStatusInvalHandler : public IInvalHandler {
public:
    TBRecordsLibraryStatusInvalHandler() = default;
    ~TBRecordsLibraryStatusInvalHandler() override;
    TBRecordsLibraryStatusInvalHandler(const TBRecordsLibraryStatusInvalHandler&) = delete;
    TBRecordsLibraryStatusInvalHandler& operator=(const TBRecordsLibraryStatusInvalHandler&) = delete;

    // The handler of the project's database, attached on first use.
    static TBRecordsLibraryStatusInvalHandler* Get(const UIDRef& project);

    // Records one change of the step open on the project's database; nothing is kept when the
    // host refuses to collect (no step open, undo support off).
    void AddChange(const UIDRef& project, ITBRecord* record, int16 oldFlags, int16 newFlags);

    IInvalCookie* EndCollectingInvals() override;
    uint32 GetID() const override;
    void BeforeRevert_InvalAll() override {}
    // The open step was thrown away: its changes are undone at once.
    void AfterRevert_InvalAll() override;

private:
    bool16 fCollecting = kFalse;
    TBRecordsLibraryStatusInvalCookie* fCookie = nullptr;
};
