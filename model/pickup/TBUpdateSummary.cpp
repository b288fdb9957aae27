/*
 * Passes the update either null or statistics that live only for this call, so it must accept null
 * and not keep the pointer.
 */
#include "TBUpdateSummary.h"

#include "TBUpdateDocumentStats.h"

#include "user/CAlert.h"

ErrorCode TBUpdateSummary::Run(bool16 showSummary, const std::function<ErrorCode(TBUpdateDocumentStats*)>& update)
{
    if (!showSummary) return update(nullptr);
    TBUpdateDocumentStats stats;
    const ErrorCode result = update(&stats);
    CAlert::InformationAlert(stats.GetDocumentMessage());
    return result;
}
