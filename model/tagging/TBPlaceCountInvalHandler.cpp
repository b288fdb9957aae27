/*
 * Collects placed-count changes into one cookie per collecting period. The first change asks the
 * host to start collecting and makes the cookie, later ones add to it, and EndCollectingInvals
 * closes the period.
 */
#include "TBPlaceCountInvalHandler.h"

#include "TBID.h"
#include "TBPlaceCountInvalCookie.h"
#include "database/DBUtils.h"

#include <utility>

TBPlaceCountInvalHandler::~TBPlaceCountInvalHandler()
{
    delete fCookie;
}

void TBPlaceCountInvalHandler::AddPlaceCountInvalInfo(IDataBase* db, ITBProject* project, ITBRecord* record,
                                                      ITBField* field, const PMString& tabularKey, int16 increment)
{
    if (!fCollecting) {
        fCollecting = DBUtils::StartCollectingInvals(db, this);
        if (!fCollecting) return;
        delete fCookie;
        fCookie = new TBPlaceCountInvalCookie();
    }
    if (!fCookie) return;
    fCookie->AddNewCookieCrumb(project, record, field, tabularKey, increment);
    fCookie->AddNewCookieCrumb(project);
}

IInvalCookie* TBPlaceCountInvalHandler::EndCollectingInvals()
{
    fCollecting = kFalse;
    // The member is emptied as the cookie is taken out, so the destructor cannot delete one the
    // host now owns.
    TBPlaceCountInvalCookie* cookie = std::exchange(fCookie, nullptr);
    if (cookie && cookie->HasContent()) return cookie;
    delete cookie;
    return nullptr;
}

uint32 TBPlaceCountInvalHandler::GetID() const
{
    return kTBPlaceCountInvalHandlerID;
}
