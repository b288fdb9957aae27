/*
 * Gathers flag changes into a cookie and hands it over when collecting ends. The first AddChange
 * asks the host to start collecting and makes the cookie, later ones append to it, and
 * EndCollectingInvals resets the state for the next round. A revert in between restores the old
 * flags and carries on with an empty cookie.
 */
#include "TBRecordsLibraryStatusInvalHandler.h"

#include "TBID.h"
#include "TBRecordsLibraryStatusInvalCookie.h"

#include "database/DBUtils.h"

#include <utility>

TBRecordsLibraryStatusInvalHandler::~TBRecordsLibraryStatusInvalHandler()
{
    delete fCookie;
}

TBRecordsLibraryStatusInvalHandler* TBRecordsLibraryStatusInvalHandler::Get(const UIDRef& project)
{
    IDataBase* db = project.GetDataBase();
    if (!db) return nullptr;
    IInvalHandler* attached = DBUtils::GetInvalHandler(db, kTBRecordsLibraryStatusInvalHandlerID);
    if (auto* handler = dynamic_cast<TBRecordsLibraryStatusInvalHandler*>(attached)) return handler;
    // Another kind of handler already sits under this ID: it is left in place and the caller gets
    // nil.
    if (attached) return nullptr;
    auto* handler = new TBRecordsLibraryStatusInvalHandler;
    DBUtils::AttachInvalHandler(db, handler, kTBRecordsLibraryStatusInvalHandlerID);
    return handler;
}

void TBRecordsLibraryStatusInvalHandler::AddChange(const UIDRef& project, ITBRecord* record, int16 oldFlags,
                                                   int16 newFlags)
{
    if (!fCollecting) {
        fCollecting = DBUtils::StartCollectingInvals(project.GetDataBase(), this);
        // fCollecting stays false, so the next change asks the host again.
        if (!fCollecting) return;
        delete fCookie;
        fCookie = new TBRecordsLibraryStatusInvalCookie;
    }
    fCookie->Add(project, record, oldFlags, newFlags);
}

IInvalCookie* TBRecordsLibraryStatusInvalHandler::EndCollectingInvals()
{
    fCollecting = kFalse;
    // Emptying the member passes ownership on: the destructor will not delete a cookie that was
    // returned.
    TBRecordsLibraryStatusInvalCookie* cookie = std::exchange(fCookie, nullptr);
    if (cookie && cookie->HasContent()) return cookie;
    delete cookie;
    return nullptr;
}

uint32 TBRecordsLibraryStatusInvalHandler::GetID() const
{
    return kTBRecordsLibraryStatusInvalHandlerID;
}

void TBRecordsLibraryStatusInvalHandler::AfterRevert_InvalAll()
{
    if (!fCookie) return;
    fCookie->RestoreOldFlags();
    // What was reverted is not part of the step any more.
    delete fCookie;
    // AddChange uses fCookie unchecked while fCollecting is set, so an empty one must stand in.
    fCookie = new TBRecordsLibraryStatusInvalCookie;
}
